// The order of a table's events, and what each editing step writes.
#include <gtest/gtest.h>

#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "support/event_trace.h"
#include "support/temp_database.h"

namespace {

class TableEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))");
        t.exec({"INSERT INTO R VALUES (1, 'a')", "INSERT INTO R VALUES (2, 'b')",
                "INSERT INTO R VALUES (3, 'c')"});
        table.setTableName("R");
    }
    testsupport::TempDatabase t;
    db::Table table{&t.db(), &t.tx()};
    testsupport::EventTrace trace{table};
};

TEST_F(TableEvents, OpenScrollsOntoTheFirstRow) {
    table.open();
    EXPECT_EQ(trace.text(), "beforeOpen afterOpen afterScroll");
    EXPECT_EQ(table.fieldByName("ID").asInteger(), 1);
    EXPECT_EQ(table.state(), db::DatasetState::Browse);
}

TEST_F(TableEvents, NextOnTheLastRowStillScrolls) {
    table.open();
    table.last();
    trace.clear();
    table.next();
    EXPECT_EQ(trace.text(), "beforeScroll afterScroll");
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.recNo(), 3);
}

TEST_F(TableEvents, SetRecNoBeyondTheEndScrollsButTheCurrentNumberDoesNothing) {
    table.open();
    trace.clear();
    table.setRecNo(10);
    EXPECT_EQ(trace.text(), "beforeScroll afterScroll");
    EXPECT_EQ(table.recNo(), 3);
    trace.clear();
    table.setRecNo(3);
    EXPECT_EQ(trace.text(), "");
}

TEST_F(TableEvents, NewRecordHandlerThatStoresByStatementAndReopensEndsInBrowseOnTheStoredRow) {
    table.open();
    db::Query q(&t.db(), &t.tx());
    table.onNewRecord = [&](db::Dataset& ds) {
        q.sql().setText("INSERT INTO R VALUES (4, 'new')");
        q.execSQL();
        q.sql().setText("COMMIT");
        q.execSQL();
        ds.close();
        ds.open();
        ds.last();
    };
    testsupport::EventTrace after(table);  // hooks wrap the handler
    table.append();
    EXPECT_EQ(after.text(),
              "beforeInsert beforeScroll onNewRecord beforeClose afterClose beforeOpen afterOpen afterScroll "
              "beforeScroll afterScroll afterScroll");
    EXPECT_EQ(table.state(), db::DatasetState::Browse);
    EXPECT_EQ(table.fieldByName("NAME").asString(), "new");
    EXPECT_EQ(table.recordCount(), 4);
    table.first();  // nothing pending: the move posts nothing
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM R WHERE ID = 4"), "1");
}

TEST_F(TableEvents, EditOnAnEmptyTableInserts) {
    t.exec("DELETE FROM R");
    table.open();
    trace.clear();
    table.edit();
    EXPECT_EQ(trace.text(), "beforeInsert beforeScroll onNewRecord afterInsert afterScroll");
    EXPECT_EQ(table.state(), db::DatasetState::Insert);
}

TEST_F(TableEvents, CloseDuringEditWritesNothing) {
    table.open();
    table.edit();
    table.fieldByName("NAME").setString("changed");
    trace.clear();
    table.close();
    EXPECT_EQ(trace.text(), "beforeClose afterClose");
    EXPECT_EQ(t.scalar("SELECT NAME FROM R WHERE ID = 1"), "a");
}

TEST_F(TableEvents, MoveWithAModifiedRowPostsBeforeScrolling) {
    table.open();
    table.edit();
    table.fieldByName("NAME").setString("changed");
    trace.clear();
    table.next();
    EXPECT_EQ(trace.text(), "beforePost afterPost beforeScroll afterScroll");
    EXPECT_EQ(t.scalar("SELECT NAME FROM R WHERE ID = 1"), "changed");
}

TEST_F(TableEvents, MoveFromAnUntouchedAppendedRowCancelsIt) {
    table.open();
    table.append();
    trace.clear();
    table.prior();
    EXPECT_EQ(trace.text(), "beforeCancel afterCancel beforeScroll afterScroll");
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM R"), "3");
}

TEST_F(TableEvents, DeleteMovesToTheNextRow) {
    table.open();
    table.setRecNo(2);
    trace.clear();
    table.deleteRecord();
    EXPECT_EQ(trace.text(), "beforeDelete afterDelete afterScroll");
    EXPECT_EQ(table.fieldByName("ID").asInteger(), 3);
    table.deleteRecord();
    EXPECT_EQ(table.fieldByName("ID").asInteger(), 1);
    EXPECT_EQ(t.column("SELECT ID FROM R"), QStringList{"1"});
}

TEST_F(TableEvents, InsertPutsTheRowBeforeTheCurrentOneAndKeepsItsPlaceAfterPost) {
    table.open();
    table.setRecNo(2);
    table.insert();
    EXPECT_EQ(table.recNo(), 2);
    table.fieldByName("ID").setInteger(10);
    table.fieldByName("NAME").setString("ins");
    table.post();
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_EQ(table.fieldByName("ID").asInteger(), 10);
    table.close();
    table.open();
    table.last();
    EXPECT_EQ(table.fieldByName("NAME").asString(), "ins");
}

TEST_F(TableEvents, CancelRestoresTheEditedRow) {
    table.open();
    table.edit();
    table.fieldByName("NAME").setString("changed");
    table.cancel();
    EXPECT_EQ(table.fieldByName("NAME").asString(), "a");
    EXPECT_EQ(table.state(), db::DatasetState::Browse);
}

TEST_F(TableEvents, FieldWriteOutsideEditRaises) {
    table.open();
    try {
        table.fieldByName("NAME").setString("x");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "Dataset not in edit or insert mode");
    }
}

TEST_F(TableEvents, DeclaredFieldMissingFromTheTableRaisesAtOpen) {
    table.addField("NOPE", db::FieldType::String);
    try {
        table.open();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "Field 'NOPE' not found");
    }
    EXPECT_FALSE(table.active());
}

TEST(TableWithoutKey, EditsAndDeletesRowsByTheirIdentity) {
    testsupport::TempDatabase t;
    t.exec("CREATE TABLE W (CNT INTEGER, NAME VARCHAR(10))");
    t.exec({"INSERT INTO W VALUES (1, 'same')", "INSERT INTO W VALUES (1, 'same')"});
    db::Table w(&t.db(), &t.tx());
    w.setTableName("w");
    w.open();
    w.next();
    w.edit();
    w.fieldByName("NAME").setString("second");
    w.post();
    w.append();
    w.fieldByName("CNT").setInteger(2);
    w.post();
    w.edit();
    w.fieldByName("NAME").setString("third");
    w.post();
    w.first();
    w.deleteRecord();
    EXPECT_EQ(t.column("SELECT NAME FROM W ORDER BY CNT, NAME"), (QStringList{"second", "third"}));
}

}  // namespace
