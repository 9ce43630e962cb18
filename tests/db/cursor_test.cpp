// Cursor positions, Bof/Eof and record numbers of tables and queries.
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "support/temp_database.h"

namespace {

struct Step {
    const char* op;
    bool bof, eof;
    int recNo;
};

struct CursorRow {
    const char* name;
    int rows;
    std::vector<Step> steps;  // the first step is "open"
};

void PrintTo(const CursorRow& r, std::ostream* os) { *os << r.name; }

class CursorTest : public ::testing::TestWithParam<CursorRow> {};

void apply(db::Dataset& ds, const QString& op) {
    if (op == "open")
        ds.open();
    else if (op == "next")
        ds.next();
    else if (op == "prior")
        ds.prior();
    else if (op == "first")
        ds.first();
    else if (op == "last")
        ds.last();
    else if (op.startsWith("recNo="))
        ds.setRecNo(op.mid(6).toInt());
    else
        FAIL() << "unknown step " << op.toStdString();
}

TEST_P(CursorTest, BofEofAndRecNoAfterEachStep) {
    const CursorRow& row = GetParam();
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))");
    QStringList inserts;
    for (int i = 1; i <= row.rows; ++i) inserts << QStringLiteral("INSERT INTO R VALUES (%1, 'n%1')").arg(i);
    if (!inserts.isEmpty()) t.exec(inserts);

    db::Table table(&t.db(), &t.tx());
    table.setTableName("R");
    db::Query query(&t.db(), &t.tx());
    query.sql().setText("SELECT ID, NAME FROM R ORDER BY ID");
    for (db::Dataset* ds : std::vector<db::Dataset*>{&table, &query}) {
        SCOPED_TRACE(ds == &table ? "table" : "query");
        for (const Step& s : row.steps) {
            apply(*ds, s.op);
            EXPECT_EQ(ds->bof(), s.bof) << s.op;
            EXPECT_EQ(ds->eof(), s.eof) << s.op;
            EXPECT_EQ(ds->recNo(), s.recNo) << s.op;
            if (ds->recNo() > 0) {
                EXPECT_EQ(ds->fieldByName("ID").asInteger(), ds->recNo()) << s.op;
            }
            EXPECT_EQ(ds->isEmpty(), s.bof && s.eof) << s.op;
        }
        ds->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CursorTest,
                         ::testing::Values(CursorRow{"no_rows",
                                                     0,
                                                     {{"open", true, true, 0},
                                                      {"next", true, true, 0},
                                                      {"prior", true, true, 0},
                                                      {"first", true, true, 0},
                                                      {"last", true, true, 0},
                                                      {"recNo=3", true, true, 0}}},
                                           CursorRow{"one_row",
                                                     1,
                                                     {{"open", true, false, 1},
                                                      {"next", false, true, 1},
                                                      {"next", false, true, 1},
                                                      {"prior", true, false, 1},
                                                      {"last", false, true, 1},
                                                      {"first", true, false, 1}}},
                                           CursorRow{"three_rows_walked_both_ways",
                                                     3,
                                                     {{"open", true, false, 1},
                                                      {"next", false, false, 2},
                                                      {"next", false, false, 3},
                                                      {"next", false, true, 3},
                                                      {"prior", false, false, 2},
                                                      {"prior", false, false, 1},
                                                      {"prior", true, false, 1},
                                                      {"last", false, true, 3},
                                                      {"first", true, false, 1}}},
                                           CursorRow{"three_rows_set_by_number",
                                                     3,
                                                     {{"open", true, false, 1},
                                                      {"recNo=99", false, false, 3},
                                                      {"recNo=0", false, false, 1},
                                                      {"recNo=2", false, false, 2}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClosedDataset, ReadsEmptyAndRefusesMoves) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))");
    db::Table table(&t.db(), &t.tx());
    table.setTableName("R");
    db::Field& name = table.addField("NAME", db::FieldType::String, 10);
    EXPECT_FALSE(table.active());
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.recNo(), 0);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_TRUE(name.isNull());
    EXPECT_EQ(name.asString(), "");
    EXPECT_EQ(table.findField("ID"), nullptr);
    for (auto op : std::vector<std::function<void()>>{[&] { table.next(); }, [&] { table.edit(); },
                                                      [&] { table.post(); }, [&] { table.first(); }}) {
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), "Dataset not open");
        }
    }
}

TEST(QueryFetch, FetchesRowsOnDemand) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY)");
    QStringList inserts;
    for (int i = 1; i <= 50; ++i) inserts << QStringLiteral("INSERT INTO R VALUES (%1)").arg(i);
    t.exec(inserts);
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("SELECT ID FROM R ORDER BY ID");
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    q.moveBy(9);
    EXPECT_EQ(q.recordCount(), 10);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 10);
    q.last();
    EXPECT_EQ(q.recordCount(), 50);
    EXPECT_TRUE(q.eof());
}

TEST(QueryFetch, OpenRefusesAStatementWithoutRows) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY)");
    db::Query q(&t.db(), &t.tx());
    bool before = false;
    q.beforeOpen = [&](db::Dataset&) { before = true; };
    q.sql().setText("INSERT INTO R VALUES (1)");
    try {
        q.open();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "The statement does not return rows");
    }
    EXPECT_TRUE(before);
    EXPECT_FALSE(q.active());
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM R"), "0");
}

TEST(QueryFetch, EmptyAggregateReadsEmptyText) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, AMT DOUBLE PRECISION)");
    db::Query q(&t.db(), &t.tx());
    q.sql().setText("SELECT MAX(AMT) AS M, SUM(AMT) AS S FROM R");
    q.open();
    EXPECT_EQ(q.fieldByName("M").asString(), "");
    EXPECT_EQ(q.fieldByName("S").asString(), "");
    q.close();
    q.sql().setText("SELECT ID FROM R");
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.fieldByName("ID").isNull());
}

class RowsOfThree : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY)");
        t.exec({"INSERT INTO R VALUES (1)", "INSERT INTO R VALUES (2)", "INSERT INTO R VALUES (3)"});
        table.setTableName("R");
        table.open();
    }
    testsupport::TempDatabase t;
    db::Table table{&t.db(), &t.tx()};
};

TEST_F(RowsOfThree, BookmarksSurviveMovesFollowRowOrderAndDieWithClose) {
    table.setRecNo(3);
    db::Bookmark third = table.bookmark();
    table.first();
    db::Bookmark first = table.bookmark();
    EXPECT_LT(table.compareBookmarks(first, third), 0);
    EXPECT_GT(table.compareBookmarks(third, first), 0);
    int scrolls = 0;
    table.afterScroll = [&](db::Dataset&) { ++scrolls; };
    table.gotoBookmark(third);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(table.fieldByName("ID").asInteger(), 3);
    EXPECT_EQ(table.bookmarkRecNo(third), 3);
    table.close();
    table.open();
    EXPECT_FALSE(table.bookmarkValid(third));
    EXPECT_THROW(table.gotoBookmark(third), db::Error);
}

TEST_F(RowsOfThree, ReadingAnotherRowMovesNothingAndRefusesMoves) {
    int scrolls = 0;
    table.beforeScroll = [&](db::Dataset&) { ++scrolls; };
    {
        db::Dataset::ReadRow drawing(table, 2);
        EXPECT_EQ(table.fieldByName("ID").asInteger(), 2);
        EXPECT_EQ(table.bookmarkRecNo(table.bookmark()), 2);
        EXPECT_THROW(table.next(), db::Error);
    }
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(table.fieldByName("ID").asInteger(), 1);
}

}  // namespace
