#include <gtest/gtest.h>

#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "support/temp_database.h"

TEST(Smoke, CreateInsertSelect) {
    testsupport::TempDatabase t;
    t.exec(
        "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), AMT DOUBLE PRECISION, D DATE)");
    db::Query q(&t.db(), &t.tx());
    q.sql().add("INSERT INTO T (ID, NAME, AMT, D) VALUES (:id, :name, :amt, :d)");
    q.paramByName("id").setInteger(1);
    q.paramByName("name").setString("株式会社 山田建設");
    q.paramByName("amt").setFloat(1234.5);
    q.paramByName("d").setDate(text::DateTime::fromYmd(2019, 10, 1));
    q.execSQL();
    EXPECT_EQ(q.rowsAffected(), 1);
    q.sql().setText("COMMIT");
    q.execSQL();
    db::Table tb(&t.db(), &t.tx());
    tb.setTableName("t");
    tb.open();
    ASSERT_EQ(tb.recordCount(), 1);
    EXPECT_EQ(tb.fieldByName("NAME").asString(), "株式会社 山田建設");
    EXPECT_EQ(tb.fieldByName("AMT").asString(), "1234.5");
    EXPECT_EQ(tb.fieldByName("D").asString(), "2019/10/01");
    tb.edit();
    tb.fieldByName("NAME").setString("x");
    tb.post();
    tb.append();
    tb.fieldByName("ID").setInteger(2);
    tb.post();
    tb.close();
    tb.open();
    EXPECT_EQ(tb.recordCount(), 2);
    EXPECT_EQ(tb.fieldByName("NAME").asString(), "x");
}
