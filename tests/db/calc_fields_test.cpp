// Calculated and lookup fields.
#include <gtest/gtest.h>
#include <vector>

#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "support/temp_database.h"

namespace {

class CalcFields : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec(
            "CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, FLAG SMALLINT, AMT DOUBLE PRECISION, CODE "
            "INTEGER)");
        t.exec({"INSERT INTO C VALUES (1, 1, 1000, 10)", "INSERT INTO C VALUES (2, 0, 2000, 20)",
                "INSERT INTO C VALUES (3, 1, 3000, 99)"});
        c.setTableName("C");
        c.addCalculatedField("TAX", db::FieldType::Currency, 0, "#,##0");
        c.addCalculatedField("LABEL", db::FieldType::String, 10);
        c.onCalcFields = [this](db::Dataset& ds) {
            ++calls;
            seen.push_back({ds.recNo(), static_cast<int>(ds.fieldByName("ID").asInteger())});
            EXPECT_EQ(ds.state(), db::DatasetState::CalcFields);
            if (ds.fieldByName("FLAG").asInteger() == 1)
                ds.fieldByName("TAX").setFloat(ds.fieldByName("AMT").asFloat() * 0.1);
        };
    }
    testsupport::TempDatabase t;
    db::Table c{&t.db(), &t.tx()};
    int calls = 0;
    std::vector<std::pair<int, int>> seen;  // (recNo, ID) inside each call
};

TEST_F(CalcFields, RunForEveryRowAtOpenOnTheRowBeingCalculated) {
    c.open();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(c.fieldByName("TAX").displayText(), "100");
    EXPECT_TRUE(c.fieldByName("LABEL").isNull());  // the handler never sets it
    c.next();
    EXPECT_TRUE(c.fieldByName("TAX").isNull());
    EXPECT_EQ(c.fieldByName("TAX").asString(), "");
    c.next();
    EXPECT_EQ(c.fieldByName("TAX").asString(), "300");
    EXPECT_EQ(calls, 3);  // moves do not calculate
}

TEST_F(CalcFields, FieldWriteRecalculatesAndClearsFirst) {
    c.open();
    c.setRecNo(2);
    c.edit();
    c.fieldByName("FLAG").setInteger(1);
    EXPECT_EQ(c.fieldByName("TAX").asString(), "200");
    c.fieldByName("FLAG").setInteger(0);
    EXPECT_TRUE(c.fieldByName("TAX").isNull());
    int before = calls;
    c.post();
    EXPECT_EQ(calls, before + 1);
}

TEST_F(CalcFields, WritingADataFieldInsideTheHandlerRaisesFromOpen) {
    c.onCalcFields = [](db::Dataset& ds) { ds.fieldByName("AMT").setFloat(1); };
    try {
        c.open();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "Cannot modify a data field while calculating fields");
    }
    EXPECT_FALSE(c.active());
}

TEST_F(CalcFields, MovingTheCursorInsideTheHandlerRaises) {
    c.onCalcFields = [](db::Dataset& ds) { ds.next(); };
    EXPECT_THROW(c.open(), db::Error);
}

TEST(LookupFields, ReadTheResultOfTheMatchingRowOrNull) {
    testsupport::TempDatabase t;
    t.exec({"CREATE TABLE K (CODE INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))",
            "CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, CODE INTEGER)"});
    t.exec({"INSERT INTO K VALUES (10, '本社')", "INSERT INTO K VALUES (20, '支店')",
            "INSERT INTO L VALUES (1, 20)", "INSERT INTO L VALUES (2, 30)"});
    db::Table k(&t.db(), &t.tx());
    k.setTableName("K");
    k.open();
    db::Query l(&t.db(), &t.tx());
    l.sql().setText("SELECT ID, CODE FROM L ORDER BY ID");
    l.addLookupField("KNAME", "CODE", k, "CODE", "NAME");
    l.open();
    EXPECT_EQ(l.fieldByName("KNAME").asString(), "支店");
    l.next();
    EXPECT_TRUE(l.fieldByName("KNAME").isNull());
}

}  // namespace
