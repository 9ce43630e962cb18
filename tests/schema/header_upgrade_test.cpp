// Column upgrades of the header tables in both databases: every missing column is added on its own, so a
// partly upgraded table is completed; the widening of the stored line names is decided on its own.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

#include "db/error.h"
#include "schema/schema.h"
#include "support/startup_databases.h"

namespace {

using testsupport::describe;
using testsupport::run;
using testsupport::scalar;

// The 55 header columns less the ones named, created with the program's statement.
QStringList headerWithout(const QString& table, const QStringList& left) {
    std::vector<schema::Column> cols;
    for (const schema::Column& c : schema::headerColumns())
        if (!left.contains(c.name)) cols.push_back(c);
    return schema::createLines(table, cols);
}

QStringList memos(int first, int last) {
    QStringList m;
    for (int i = first; i <= last; ++i) m << QStringLiteral("MEMO%1").arg(i, 2, 10, QChar('0'));
    return m;
}

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

QStringList fullHeader(bool withMNo2) {
    QStringList names;
    for (const schema::Column& c : schema::headerColumns()) names << c.name;
    if (withMNo2) names << "M_NO2";
    return sorted(names);
}

QStringList columnNames(db::Query& q, const QString& table) {
    QStringList names;
    for (const schema::CatalogColumn& c : schema::catalogColumns(q, table)) names << c.name;
    return sorted(names);
}

struct UpgradeRow {
    const char* name;
    bool shared;  // the table lies in the shared database
    const char* table;
    QStringList missing;
    QStringList expectedAdded;
};

void PrintTo(const UpgradeRow& r, std::ostream* os) { *os << r.name; }

class HeaderUpgrades : public ::testing::TestWithParam<UpgradeRow> {};

// The upgrade of the row's table, with the catalogue's reads handed out again or not.
void upgradeAndCheck(const UpgradeRow& row, bool catalogReadsHeld) {
    testsupport::StartupDatabases d(false);
    db::Query& q = row.shared ? d.IBQ_touroku : d.IBQ_touroku2;
    schema::execAndCommit(q, headerWithout(row.table, row.missing));
    if (row.shared) d.refreshShared();
    run(q, {QStringLiteral("insert into %1 (M_NO, NAME01) values (5, 'kept')").arg(row.table)});

    {
        std::optional<schema::CatalogReads> reads;
        if (catalogReadsHeld) reads.emplace();
        schema::upgradeHeaderTables(d.queries());
    }
    // The program's own transaction sees the new columns at once.
    run(q, {QStringLiteral("update %1 set MEMO01='m', CD_SITEN=1 where M_NO=5").arg(row.table)});

    const bool mNo2 = !row.shared && QString(row.table) == "DAT_MITUMORI_H";
    EXPECT_EQ(columnNames(q, row.table), fullHeader(mNo2));
    const QStringList all = describe(q, row.table);
    const QStringList added = all.mid(static_cast<int>(all.size()) - row.expectedAdded.size());
    EXPECT_EQ(added, row.expectedAdded);
    EXPECT_EQ(scalar(q, QStringLiteral("select NAME01 from %1 where M_NO=5").arg(row.table)), "kept");
}

TEST_P(HeaderUpgrades, EveryMissingColumnIsAddedAndCommitted) { upgradeAndCheck(GetParam(), false); }

// As the start-up runs them: each table's columns read once until a statement changes its database.
TEST_P(HeaderUpgrades, EveryMissingColumnIsAddedWithTheCatalogueReadsHandedOutAgain) {
    upgradeAndCheck(GetParam(), true);
}

QStringList memoTypes(int first, int last) {
    QStringList m;
    for (const QString& name : memos(first, last)) m << name + " VARCHAR(80)";
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, HeaderUpgrades,
    ::testing::Values(
        UpgradeRow{"local_header_with_memo01_to_22", false, "DAT_MITUMORI_H", memos(23, 26),
                   QStringList{"M_NO2 INTEGER"} + memoTypes(23, 26)},
        UpgradeRow{"local_header_without_branch_or_memos", false, "DAT_MITUMORI_H",
                   QStringList{"CD_SITEN"} + memos(1, 26),
                   QStringList{"M_NO2 INTEGER", "CD_SITEN SMALLINT"} + memoTypes(1, 26)},
        UpgradeRow{
            "local_header_with_gaps_in_its_memos", false, "DAT_MITUMORI_H",
            QStringList{"MEMO03", "MEMO23", "MEMO26"},
            QStringList{"M_NO2 INTEGER", "MEMO03 VARCHAR(80)", "MEMO23 VARCHAR(80)", "MEMO26 VARCHAR(80)"}},
        UpgradeRow{"cover_without_memos", false, "M_1", memos(1, 26), memoTypes(1, 26)},
        UpgradeRow{"cover_with_memo01_to_22", false, "M_1", memos(23, 26), memoTypes(23, 26)},
        UpgradeRow{"shared_header_without_memos", true, "DAT_MITUMORI_H", memos(1, 26),
                   memoTypes(23, 26) + memoTypes(1, 22)},
        UpgradeRow{
            "shared_header_without_branch", true, "DAT_MITUMORI_H", {"CD_SITEN"}, {"CD_SITEN SMALLINT"}},
        UpgradeRow{"shared_header_missing_one_early_memo",
                   true,
                   "DAT_MITUMORI_H",
                   {"MEMO05"},
                   {"MEMO05 VARCHAR(80)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderUpgrades, CompleteTablesAndMissingTablesAreLeftAsTheyAre) {
    testsupport::StartupDatabases d;  // the shared schema is complete
    const QStringList before = describe(d.IBQ_touroku, "DAT_MITUMORI_H");
    schema::upgradeHeaderTables(d.queries());  // the local database has no table yet
    d.refreshShared();
    EXPECT_EQ(describe(d.IBQ_touroku, "DAT_MITUMORI_H"), before);
    EXPECT_FALSE(schema::tableExists(d.IBQ_touroku2, "DAT_MITUMORI_H"));
    EXPECT_FALSE(schema::tableExists(d.IBQ_touroku2, "M_1"));
}

TEST(HeaderUpgrades, AnOlderSharedHeaderTableGetsTheNewestFirstIndex) {
    testsupport::StartupDatabases d(false);
    schema::execAndCommit(d.IBQ_touroku, headerWithout("DAT_MITUMORI_H", {}));
    d.refreshShared();
    schema::upgradeHeaderTables(d.queries());
    EXPECT_EQ(schema::indexNames(d.IBQ_touroku, "DAT_MITUMORI_H"), QStringList({"DAT_MITUMORI_H_NO_DESC"}));
    // Present already: nothing more.
    schema::upgradeHeaderTables(d.queries());
    EXPECT_EQ(schema::indexNames(d.IBQ_touroku, "DAT_MITUMORI_H"), QStringList({"DAT_MITUMORI_H_NO_DESC"}));
}

// Masters made by an older setup, without the indexes of the search orders: the start-up adds each one, and
// a second start adds nothing.
TEST(HeaderUpgrades, OlderMastersGetTheIndexesOfTheSearchOrders) {
    testsupport::StartupDatabases d(false);
    schema::execAndCommit(d.IBQ_touroku,
                          {"CREATE TABLE MAS_TOKUI (T_CD INTEGER NOT NULL, T_KEY VARCHAR(100),",
                           "T_NAME01 VARCHAR(100), T_ADD_1 VARCHAR(100), T_TEL VARCHAR(14))"});
    schema::execAndCommit(
        d.IBQ_touroku,
        {"CREATE TABLE MAS_SIIRE (T_CD INTEGER NOT NULL, T_KEY VARCHAR(100),",
         "T_NAME01 VARCHAR(100), T_TEL VARCHAR(14), T_FAX VARCHAR(14),", "KU_KOUSYU SMALLINT)"});
    d.refreshShared();
    const QStringList customers = {"MAS_TOKUI_ORDER_ADD",   "MAS_TOKUI_ORDER_CD",   "MAS_TOKUI_ORDER_KEY",
                                   "MAS_TOKUI_ORDER_KEY_D", "MAS_TOKUI_ORDER_NAME", "MAS_TOKUI_ORDER_TEL"};
    QStringList suppliers;
    for (const char* c : {"CD", "FAX", "KEY", "KOUSYU", "NAME", "TEL"})
        suppliers << QStringLiteral("MAS_SIIRE_ORDER_%1").arg(c)
                  << QStringLiteral("MAS_SIIRE_ORDER_%1_D").arg(c);
    for (int start = 0; start < 2; ++start) {
        schema::upgradeHeaderTables(d.queries());
        EXPECT_EQ(schema::indexNames(d.IBQ_touroku, "MAS_TOKUI"), customers) << start;
        EXPECT_EQ(schema::indexNames(d.IBQ_touroku, "MAS_SIIRE"), suppliers) << start;
    }
}

struct WidthRow {
    const char* name;
    int before;
    int after;
};

void PrintTo(const WidthRow& r, std::ostream* os) { *os << r.name; }

class StoredLineNames : public ::testing::TestWithParam<WidthRow> {};

// The shared lines table's NAME01 and NAME02 reach at least 50 characters whatever state the header's memo
// columns are in, and a wider column is never narrowed.
TEST_P(StoredLineNames, AreWidenedToFiftyOnlyWhenNarrower) {
    testsupport::StartupDatabases d(false);
    db::Query& q = d.IBQ_touroku;
    schema::execAndCommit(q, headerWithout("DAT_MITUMORI_H", {}));
    QStringList lines = schema::createLines("DAT_MITUMORI_M", schema::lineColumns(schema::LineTable::M2W));
    for (QString& l : lines)
        if (l.startsWith("NAME01") || l.startsWith("NAME02"))
            l.replace("VARCHAR(80)", QStringLiteral("VARCHAR(%1)").arg(GetParam().before));
    schema::execAndCommit(q, lines);
    d.refreshShared();

    schema::upgradeHeaderTables(d.queries());

    const QStringList cols = describe(q, "DAT_MITUMORI_M");
    const QString want = QStringLiteral(" VARCHAR(%1)").arg(GetParam().after);
    EXPECT_EQ(cols.mid(9, 2), QStringList({"NAME01" + want, "NAME02" + want}));
}

INSTANTIATE_TEST_SUITE_P(Widths, StoredLineNames,
                         ::testing::Values(WidthRow{"forty_becomes_fifty", 40, 50},
                                           WidthRow{"fifty_stays", 50, 50},
                                           WidthRow{"eighty_is_not_narrowed", 80, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

// A column another workstation added after this one's view of the catalogue began is taken as there; any
// other refusal is reported once the other columns were added.
TEST(AddMissingColumns, AColumnAddedMeanwhileIsNoFailureAndOtherRefusalsAreReported) {
    testsupport::StartupDatabases d(false);
    db::Query& q = d.IBQ_touroku;
    schema::execAndCommit(q, {"CREATE TABLE T (A INTEGER)"});
    d.refreshShared();
    EXPECT_EQ(scalar(q, "select count(*) from T"), "0");
    testsupport::StartupDatabases::runOn(d.shared.path(), {"ALTER TABLE T ADD B SMALLINT"});
    EXPECT_EQ(schema::addMissingColumns(q, "T", {{"B", "SMALLINT"}, {"C", "INTEGER"}}), QStringList{"C"});
    try {
        schema::addMissingColumns(q, "T", {{"D", "NO_SUCH_TYPE"}, {"E", "DATE"}});
        ADD_FAILURE() << "a column of an unknown type was taken";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("NO_SUCH_TYPE")) << e.message().toStdString();
    }
    d.refreshShared();
    EXPECT_EQ(describe(q, "T"), QStringList({"A INTEGER", "B SMALLINT", "C INTEGER", "E DATE"}));
}

TEST(CatalogReads, AReadIsHandedOutAgainUntilAStatementRunsOnItsDatabase) {
    testsupport::StartupDatabases d(false);
    db::Query& local = d.IBQ_touroku2;
    schema::execAndCommit(local, {"CREATE TABLE T (A INTEGER)"});
    const schema::CatalogReads reads;
    EXPECT_EQ(columnNames(local, "T"), QStringList{"A"});
    schema::execSchema(local, {"ALTER TABLE T ADD B INTEGER"});
    EXPECT_EQ(columnNames(local, "T"), QStringList({"A", "B"}));
    // A refused statement forgets the reads as well: the column another connection added meanwhile is seen.
    run(d.IBQuery2, {"ALTER TABLE T ADD C INTEGER"});
    EXPECT_THROW(schema::execSchema(local, {"ALTER TABLE T ADD C INTEGER"}), db::Error);
    EXPECT_EQ(columnNames(local, "T"), QStringList({"A", "B", "C"}));
}

}  // namespace
