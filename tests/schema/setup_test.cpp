// The setup command: the work area's folders and the shared database made from db/schema.sql and
// db/demo.sql on first use, an existing area left alone, a failure reported clearly.
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "schema/schema.h"
#include "schema/schema_setup.h"
#include "support/startup_databases.h"

namespace {

using testsupport::describe;

// The shared database of an area, attached for reading.
struct Shared {
    explicit Shared(const QString& path) {
        d.setDatabaseName(path);
        d.setParams({"user_name=SYSDBA"});
        d.connect();
    }
    ~Shared() { d.disconnect(); }
    db::Database d;
    db::Transaction tx{&d};
    db::Query q{&d, &tx};
};

QStringList lineColumns() {
    QStringList c{"CNT INTEGER",        "M_NO INTEGER",       "L_KUBUN SMALLINT",   "M_KUBUN SMALLINT",
                  "S_KUBUN INTEGER",    "BL_KUBUN SMALLINT",  "BM_KUBUN SMALLINT",  "BS_KUBUN INTEGER",
                  "NAME01 VARCHAR(80)", "NAME02 VARCHAR(80)", "NAME03 VARCHAR(80)", "B_CD VARCHAR(20)",
                  "TAN VARCHAR(12)"};
    for (const char* n :
         {"J_KAZU", "M_KAZU", "KIN_01", "KIN_02", "KIN_03", "KIN_04", "KIN_05", "KIN_06", "G_MODE"})
        c << QString(n) + " DOUBLE PRECISION";
    c << "KAMOKU SMALLINT"
      << "S_CD INTEGER"
      << "KEISAN_1 VARCHAR(255)"
      << "KEISAN_2 VARCHAR(255)"
      << "KU_S_KETA SMALLINT"
      << "KU_TAX SMALLINT"
      << "KU_TAX_K SMALLINT"
      << "E_DATE01 DATE"
      << "E_DATE02 DATE"
      << "E_DATE03 DATE"
      << "E_DATE04 DATE"
      << "PC_NAME VARCHAR(40)";
    return c;
}

struct SharedTableRow {
    const char* name;
    const char* table;
    QStringList columns;
    QStringList indexes;
};

void PrintTo(const SharedTableRow& r, std::ostream* os) { *os << r.name; }

class NewArea : public ::testing::Test {
  protected:
    void SetUp() override {
        area = dir.filePath("area");
        report = schema::setupWorkArea(area, testsupport::sqlFolder());
    }
    QString shared() const { return QDir(area).filePath("TKMO.FDB"); }
    QTemporaryDir dir;
    QString area;
    schema::SetupReport report;
};

class SharedTables : public NewArea, public ::testing::WithParamInterface<SharedTableRow> {};

TEST_P(SharedTables, HaveTheirExactColumnsAndNoKey) {
    Shared s(shared());
    EXPECT_EQ(describe(s.q, GetParam().table), GetParam().columns);
    EXPECT_TRUE(schema::primaryKey(s.q, GetParam().table).isEmpty());
    EXPECT_EQ(schema::indexNames(s.q, GetParam().table), GetParam().indexes);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SharedTables,
    ::testing::Values(
        SharedTableRow{"settings",
                       "LOOK_KIHON",
                       {"CD SMALLINT", "NAME VARCHAR(255)", "JOUHOU VARCHAR(20)", "HELP_CHK SMALLINT",
                        "E_DATE01 DATE", "E_DATE02 DATE", "E_DATE0X DATE"},
                       {}},
        SharedTableRow{
            "tax_rates", "LOOK_TAX_RATE", {"E_DATE01 DATE", "E_DATE02 DATE", "RATE DOUBLE PRECISION"}, {}},
        SharedTableRow{"estimate_headers",
                       "DAT_MITUMORI_H",
                       testsupport::headerColumnTexts() << "KU_ROCK SMALLINT"
                                                    << "M_NO2 INTEGER",
                       {"DAT_MITUMORI_H_NO", "DAT_MITUMORI_H_NO_DATE_DESC", "DAT_MITUMORI_H_NO_DESC"}},
        SharedTableRow{"estimate_lines", "DAT_MITUMORI_M", lineColumns(),
                       {"DAT_MITUMORI_M_DELETED", "DAT_MITUMORI_M_NO"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewArea, MakesTheFoldersAndTheDatabaseWithDemoRows) {
    for (const char* folder : {"exe", "LOCAL", "LOCAL/mitumori", "BACK_UP"})
        EXPECT_TRUE(QFileInfo(QDir(area).filePath(folder)).isDir()) << folder;
    EXPECT_EQ(report.created, QStringList({"exe", "LOCAL", "LOCAL/mitumori", "BACK_UP", "TKMO.FDB"}));
    EXPECT_FALSE(QFileInfo::exists(shared() + ".new"));
    Shared s(shared());
    EXPECT_EQ(testsupport::scalar(s.q, "select NAME from LOOK_KIHON where CD=0"), "デモ工務店");
    EXPECT_EQ(testsupport::column(s.q, "select RATE from LOOK_TAX_RATE order by E_DATE01"),
              QStringList({"5", "8", "10"}));
    EXPECT_EQ(testsupport::scalar(s.q, "select MON$FORCED_WRITES from MON$DATABASE"), "1");
}

TEST_F(NewArea, ASecondRunLeavesTheAreaAndItsDatabaseAlone) {
    {
        Shared s(shared());
        testsupport::run(s.q, {"insert into LOOK_KIHON (CD, NAME) values (5, 'mine')"});
    }
    QDir(area).rmdir("BACK_UP");
    const schema::SetupReport again = schema::setupWorkArea(area, testsupport::sqlFolder());
    EXPECT_EQ(again.created, QStringList({"BACK_UP"}));
    Shared s(shared());
    EXPECT_EQ(testsupport::scalar(s.q, "select NAME from LOOK_KIHON where CD=5"), "mine");
}

TEST(Setup, AnAreaThatCannotBeWrittenIsReportedAndLeavesNothing) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString area = dir.filePath("file/area");
    try {
        schema::setupWorkArea(area, testsupport::sqlFolder());
        FAIL() << "no error";
    } catch (const schema::SetupError& e) {
        EXPECT_TRUE(QString(e.what()).contains(area)) << e.what();
    }
}

TEST(Setup, ABrokenScriptLeavesNoDatabaseBehind) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("sql");
    for (const char* name : {"schema.sql", "demo.sql"}) {
        QFile f(dir.filePath(QStringLiteral("sql/%1").arg(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(name) == "schema.sql" ? "CREATE TABLE T (X INTEGER);\n"
                                                 : "INSERT INTO NOPE VALUES (1);\n");
    }
    const QString area = dir.filePath("area");
    try {
        schema::setupWorkArea(area, dir.filePath("sql"));
        FAIL() << "no error";
    } catch (const schema::SetupError& e) {
        EXPECT_TRUE(QString(e.what()).contains("NOPE")) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(area).filePath("TKMO.FDB")));
    EXPECT_FALSE(QFileInfo::exists(QDir(area).filePath("TKMO.FDB.new")));
    // The next run starts afresh with good scripts.
    schema::setupWorkArea(area, testsupport::sqlFolder());
    EXPECT_TRUE(QFileInfo::exists(QDir(area).filePath("TKMO.FDB")));
}

TEST(SetupCommand, ReportsWhatItMadeAndExitsWithOneOnFailure) {
    QTemporaryDir dir;
    QProcess p;
    // From a folder that holds no SQL scripts: the tool uses the schema built into it.
    p.setWorkingDirectory(dir.path());
    p.start(TAKUMO_SETUP_TOOL, {"area"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardOutput()).contains("TKMO.FDB"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("area/TKMO.FDB")));

    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    p.start(TAKUMO_SETUP_TOOL, {dir.filePath("file/area")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(dir.filePath("file/area")));
}

}  // namespace
