// The local working tables the start-up creates: exact columns, keys and indexes from the catalogue,
// what a second start keeps and empties, the name-width rule, and a local database that cannot be used.
#include <gtest/gtest.h>
#include <ostream>

#include "db/error.h"
#include "schema/schema.h"
#include "support/startup_databases.h"

namespace {

using testsupport::describe;
using testsupport::run;
using testsupport::scalar;

// The 36 line columns with the table's column 9, name width and key column.
QStringList lineColumns(const QString& column9, int names, bool keyed = false) {
    const QString n = QStringLiteral(" VARCHAR(%1)").arg(names);
    return {keyed ? "CNT INTEGER NOT NULL" : "CNT INTEGER",
            "M_NO INTEGER",
            "L_KUBUN SMALLINT",
            "M_KUBUN SMALLINT",
            "S_KUBUN INTEGER",
            "BL_KUBUN SMALLINT",
            "BM_KUBUN SMALLINT",
            "BS_KUBUN INTEGER",
            column9,
            "NAME01" + n,
            "NAME02" + n,
            "NAME03" + n,
            "B_CD VARCHAR(20)",
            "TAN VARCHAR(12)",
            "J_KAZU DOUBLE PRECISION",
            "M_KAZU DOUBLE PRECISION",
            "KIN_01 DOUBLE PRECISION",
            "KIN_02 DOUBLE PRECISION",
            "KIN_03 DOUBLE PRECISION",
            "KIN_04 DOUBLE PRECISION",
            "KIN_05 DOUBLE PRECISION",
            "KIN_06 DOUBLE PRECISION",
            "G_MODE DOUBLE PRECISION",
            "KAMOKU SMALLINT",
            "S_CD INTEGER",
            "KEISAN_1 VARCHAR(255)",
            "KEISAN_2 VARCHAR(255)",
            "KU_S_KETA SMALLINT",
            "KU_TAX SMALLINT",
            "KU_TAX_K SMALLINT",
            "S_NAME VARCHAR(20)",
            "E_DATE01 DATE",
            "E_DATE02 DATE",
            "E_DATE03 DATE",
            "E_DATE04 DATE",
            "PC_NAME VARCHAR(40)"};
}

struct TableRow {
    const char* name;
    const char* table;
    QStringList columns;
    QStringList key;
    QStringList indexes;
    bool keptOnRestart;
};

void PrintTo(const TableRow& r, std::ostream* os) { *os << r.name; }

// A local database after the start-up's local steps, as at a first start.
class LocalStart : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    void start() {
        schema::createSettingsTables(q());
        schema::addLocalSettingsDate(q());
        schema::upgradeHeaderTables(q());
        schema::createWorkingTables(q());
    }
    schema::StartupQueries q() { return d.queries(); }
    db::Query& local() { return d.IBQ_touroku2; }
    testsupport::StartupDatabases d;
};

class LocalTables : public LocalStart, public ::testing::WithParamInterface<TableRow> {};

TEST_P(LocalTables, FirstStartCreatesTheTableWithItsExactColumnsAndKeys) {
    const TableRow& row = GetParam();
    EXPECT_EQ(describe(local(), row.table), row.columns);
    EXPECT_EQ(schema::primaryKey(local(), row.table), row.key);
    EXPECT_EQ(schema::indexNames(local(), row.table), row.indexes);
    EXPECT_EQ(scalar(local(), QStringLiteral("select count(*) from %1").arg(row.table)), "0");
}

TEST_P(LocalTables, ASecondStartKeepsTheEstimateAndEmptiesScratchAndSheetTables) {
    const TableRow& row = GetParam();
    const QString values = row.key.isEmpty() ? "(M_NO) values (7)" : "(CNT, M_NO) values (1, 7)";
    run(local(), {QStringLiteral("insert into %1 %2").arg(row.table, values)});
    start();
    EXPECT_EQ(scalar(local(), QStringLiteral("select count(*) from %1 where M_NO=7").arg(row.table)),
              row.keptOnRestart ? "1" : "0");
    EXPECT_EQ(describe(local(), row.table).mid(0, row.columns.size()), row.columns);
}

QStringList settingsColumns() {
    return {"CD SMALLINT",       "NAME VARCHAR(255)", "JOUHOU VARCHAR(20)",
            "HELP_CHK SMALLINT", "E_DATE01 DATE",     "E_DATE02 DATE"};
}

INSTANTIATE_TEST_SUITE_P(
    Tables, LocalTables,
    ::testing::Values(
        TableRow{"cover_M_1", "M_1", testsupport::headerColumnTexts(), {}, {}, true},
        TableRow{"local_headers", "DAT_MITUMORI_H", testsupport::headerColumnTexts(), {}, {}, true},
        TableRow{"local_line_copies",
                 "DAT_MITUMORI_M",
                 lineColumns("S_KETA SMALLINT", 80),
                 {},
                 {"DAT_MITUMORI_M_NO"},
                 true},
        TableRow{"working_lines_M_2W",
                 "M_2W",
                 lineColumns("S_KETA SMALLINT", 80),
                 {},
                 {"M_2W_EMPTY", "M_2W_KETA", "M_2W_LEVEL", "M_2W_LOWER_LEVELS", "M_2W_TAX"},
                 true},
        TableRow{"scratch_M_2X", "M_2X", lineColumns("KETA INTEGER", 80), {}, {}, false},
        TableRow{"clipboard_M_2X2", "M_2X2", lineColumns("S_KETA SMALLINT", 80), {}, {}, false},
        TableRow{"hand_over_BUSAI_SEL", "BUSAI_SEL", lineColumns("KETA INTEGER", 80), {}, {}, false},
        TableRow{
            "summary_sheet_M_2W1", "M_2W1", lineColumns("S_KETA SMALLINT", 80, true), {"CNT"}, {}, false},
        TableRow{
            "breakdown_sheet_M_2W2", "M_2W2", lineColumns("S_KETA SMALLINT", 80, true), {"CNT"}, {}, false},
        TableRow{
            "detail_sheet_M_2W3", "M_2W3", lineColumns("S_KETA SMALLINT", 80, true), {"CNT"}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalStart, TheLocalHeaderTableGetsMNo2AtTheStartAfterItsCreation) {
    EXPECT_EQ(describe(local(), "DAT_MITUMORI_H"), testsupport::headerColumnTexts());
    start();
    EXPECT_EQ(describe(local(), "DAT_MITUMORI_H"), testsupport::headerColumnTexts() << "M_NO2 INTEGER");
    EXPECT_EQ(describe(local(), "M_1"), testsupport::headerColumnTexts());
}

TEST_F(LocalStart, TheSettingsTableHasItsSixColumnsAndNoKey) {
    EXPECT_EQ(describe(local(), "LOOK_KIHON"), settingsColumns());
    EXPECT_TRUE(schema::primaryKey(local(), "LOOK_KIHON").isEmpty());
}

TEST_F(LocalStart, ASheetTableRefusesARepeatedOrMissingCnt) {
    run(local(), {"insert into M_2W1 (CNT, NAME01) values (1, 'a')"});
    EXPECT_THROW(run(local(), {"insert into M_2W1 (CNT, NAME01) values (1, 'b')"}), db::Error);
    EXPECT_THROW(run(local(), {"insert into M_2W1 (NAME01) values ('c')"}), db::Error);
    EXPECT_EQ(scalar(local(), "select count(*) from M_2W1"), "1");
    // The line tables have no key.
    run(local(), {"insert into M_2W (CNT) values (1)", "insert into M_2W (CNT) values (1)"});
    EXPECT_EQ(scalar(local(), "select count(*) from M_2W"), "2");
}

TEST_F(LocalStart, WholeRowCopiesBetweenLineTablesKeepLongNames) {
    const QString name80(80, QChar(u'あ'));
    db::Query& q = local();
    q.sql().setText("insert into M_2W3 (CNT, NAME01, NAME02, NAME03) values (1, :N, :N, :N)");
    q.paramByName("N").setString(name80);
    q.execSQL();
    run(q, {"insert into M_2X select * from M_2W3", "insert into M_2W select * from M_2X",
            "insert into DAT_MITUMORI_M select * from M_2W", "insert into M_2X2 select * from DAT_MITUMORI_M",
            "insert into M_2W1 select * from M_2X2"});
    EXPECT_EQ(scalar(q, "select NAME03 from M_2W1"), name80);
    EXPECT_EQ(scalar(q, "select NAME01 from DAT_MITUMORI_M"), name80);
}

// M_2X and M_2X2 are the connection's own: their rows last across commits to the end of the connection, no
// other connection sees them, and nothing of them is in the database file.
TEST_F(LocalStart, ThePrivateScratchTablesKeepTheirRowsForTheConnectionAlone) {
    for (const char* table : {"M_2X", "M_2X2"}) {
        EXPECT_TRUE(schema::isTemporaryTable(local(), table)) << table;
        run(local(), {QStringLiteral("insert into %1 (CNT, M_NO) values (1, 7)").arg(table)});
        EXPECT_EQ(scalar(local(), QStringLiteral("select count(*) from %1").arg(table)), "1") << table;
        EXPECT_EQ(testsupport::committedColumn(d.local.path(), QStringLiteral("select count(*) from %1").arg(table)),
                  QStringList{"0"})
            << table;
    }
    for (const char* table : {"M_2W", "M_2W1", "BUSAI_SEL", "DAT_MITUMORI_M"})
        EXPECT_FALSE(schema::isTemporaryTable(local(), table)) << table;
}

// A working database made while M_2X and M_2X2 were tables of the file.
class OlderScratchTables : public LocalStart {
  protected:
    void SetUp() override {
        for (const char* table : {"M_2X", "M_2X2"}) {
            const schema::LineTable t = QLatin1String(table) == "M_2X" ? schema::LineTable::M2X : schema::LineTable::M2X2;
            schema::execAndCommit(local(), schema::createLines(table, schema::lineColumns(t)));
            run(local(), {QStringLiteral("insert into %1 (CNT, M_NO) values (1, 7)").arg(table)});
        }
        start();
    }
};

TEST_F(OlderScratchTables, AreMadeAnewAsTheConnectionsOwnAtTheStart) {
    for (const char* table : {"M_2X", "M_2X2"}) {
        EXPECT_TRUE(schema::isTemporaryTable(local(), table)) << table;
        EXPECT_EQ(scalar(local(), QStringLiteral("select count(*) from %1").arg(table)), "0") << table;
    }
    EXPECT_EQ(describe(local(), "M_2X"), lineColumns("KETA INTEGER", 80));
    EXPECT_EQ(describe(local(), "M_2X2"), lineColumns("S_KETA SMALLINT", 80));
    run(local(), {"insert into M_2W (CNT, NAME01) values (1, 'a')", "insert into M_2X select * from M_2W",
                  "insert into M_2X2 select * from M_2X"});
    EXPECT_EQ(scalar(local(), "select NAME01 from M_2X2"), "a");
}

TEST(OlderScratchTable, InUseByAnotherConnectionStaysAndIsEmptied) {
    testsupport::StartupDatabases d;
    db::Query& q = d.IBQ_touroku2;
    schema::execAndCommit(q, schema::createLines("M_2X", schema::lineColumns(schema::LineTable::M2X)));
    run(q, {"insert into M_2X (CNT, M_NO) values (1, 7)"});
    // Another connection in a transaction that has read the table.
    db::Database other;
    other.setDatabaseName(d.local.path());
    other.setParams(testsupport::embeddedParams());
    other.connect();
    db::Transaction tx(&other);
    db::Query read(&other, &tx);
    EXPECT_EQ(testsupport::scalar(read, "select count(*) from M_2X"), "1");
    schema::createWorkingTables(d.queries());
    EXPECT_FALSE(schema::isTemporaryTable(q, "M_2X"));
    EXPECT_EQ(scalar(q, "select count(*) from M_2X"), "0");
    tx.commit();
    other.disconnect();
}

TEST(NameWidthRule, OlderNarrowLineTablesAreWidenedAndKeepTheirRows) {
    testsupport::StartupDatabases d;
    db::Query& q = d.IBQ_touroku2;
    auto narrow = [](const char* table, int n1, int n3) {
        QStringList lines = schema::createLines(table, schema::lineColumns(schema::LineTable::M2W));
        for (QString& l : lines) {
            if (l.startsWith("NAME01") || l.startsWith("NAME02"))
                l.replace("VARCHAR(80)", QStringLiteral("VARCHAR(%1)").arg(n1));
            if (l.startsWith("NAME03")) l.replace("VARCHAR(80)", QStringLiteral("VARCHAR(%1)").arg(n3));
        }
        return lines;
    };
    schema::execAndCommit(q, narrow("M_2W", 40, 40));
    schema::execAndCommit(q, narrow("DAT_MITUMORI_M", 40, 20));
    run(q, {"insert into M_2W (CNT, NAME03) values (1, 'kept')"});
    schema::createWorkingTables(d.queries());
    for (const char* table : {"M_2W", "DAT_MITUMORI_M"}) {
        const QStringList cols = describe(q, table);
        EXPECT_EQ(cols.mid(9, 3),
                  QStringList({"NAME01 VARCHAR(80)", "NAME02 VARCHAR(80)", "NAME03 VARCHAR(80)"}))
            << table;
    }
    const QString name30(30, QChar(u'名'));
    q.sql().setText("update M_2W set NAME03=:N");
    q.paramByName("N").setString(name30);
    q.execSQL();
    run(q, {"insert into DAT_MITUMORI_M select * from M_2W"});
    EXPECT_EQ(scalar(q, "select NAME03 from DAT_MITUMORI_M"), name30);
}

TEST(LocalDatabaseUnusable, TheFailedEmptyingOfTheScratchTableEndsTheStep) {
    testsupport::StartupDatabases d;
    d.local.db().disconnect();
    EXPECT_THROW(schema::createWorkingTables(d.queries()), db::Error);
}

TEST(CreatingStatements, AreWrittenLineByLineWithTabsAsTheProgramWritesThem) {
    const QStringList header = schema::createLines("M_1", schema::headerColumns());
    ASSERT_EQ(header.size(), 56);
    EXPECT_EQ(header[0], "CREATE TABLE M_1");
    EXPECT_EQ(header[1], "(M_NO\tINTEGER,");
    EXPECT_EQ(header[41], "KIN_01\tDouble precision,");
    EXPECT_EQ(header[55], "PC_NAME\tVARCHAR(40))");
    const QStringList sheet = schema::sheetCreateLines("M_2W2");
    ASSERT_EQ(sheet.size(), 38);
    EXPECT_EQ(sheet[0], "CREATE TABLE M_2W2");
    EXPECT_EQ(sheet[1], "(CNT\tINTEGER,");
    EXPECT_EQ(sheet[3], "L_kubun\tSMALLINT,");
    EXPECT_EQ(sheet[36], "PC_NAME\tVARCHAR(40),");
    EXPECT_EQ(sheet[37], "PRIMARY KEY (CNT))");
    const QStringList scratch = schema::createLines("M_2X", schema::lineColumns(schema::LineTable::M2X));
    EXPECT_EQ(scratch[9], "KETA\tINTEGER,");
    EXPECT_EQ(scratch[36], "PC_NAME\tVARCHAR(40))");
    EXPECT_EQ(schema::memoStatement("M_1", 1), "ALTER Table M_1 ADD MEMO01\tVARCHAR(80)");
}

}  // namespace
