// The synthetic estimate: its shape, level mix and parent sums.
#include "estimate_generator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "schema/schema.h"

namespace {

class GeneratedArea : public ::testing::Test {
  protected:
    void SetUp() override {
        path = benchdata::makeWorkArea(dir.path(), 1000);
        d.setDatabaseName(path);
        d.connect();
    }
    QString scalar(const QString& sql) {
        db::Query q(&d, &tx);
        q.sql().setText(sql);
        q.open();
        return q.field(0).asString();
    }
    QTemporaryDir dir;
    QString path;
    db::Database d;
    db::Transaction tx{&d};
};

TEST_F(GeneratedArea, HasTheWorkAreaFoldersAndTheLineTable) {
    for (const char* sub : {"exe", "LOCAL", "LOCAL/mitumori", "BACK_UP"})
        EXPECT_TRUE(QDir(dir.filePath(sub)).exists());
    EXPECT_EQ(path, dir.filePath("LOCAL/TAKUMO_M.fdb"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'M_2W'"), "36");
    EXPECT_EQ(scalar("SELECT f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON "
                     "f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE WHERE r.RDB$RELATION_NAME = 'M_2W' AND "
                     "r.RDB$FIELD_NAME = 'NAME03'"),
              QString::number(schema::kLineNameWidth));  // the program's own table
}

TEST_F(GeneratedArea, HoldsOneSummaryPerHundredAndOneBreakdownPerTenLines) {
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT CNT) || '/' || MIN(CNT) || '/' || MAX(CNT) FROM M_2W"),
              "1000/1/1000");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M_2W WHERE L_KUBUN > 0 AND M_KUBUN = 0 AND S_KUBUN = 0"), "10");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M_2W WHERE M_KUBUN > 0 AND S_KUBUN = 0"), "100");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M_2W WHERE S_KUBUN > 0"), "890");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M_2W WHERE E_DATE04 IS NOT NULL"), "0");  // no line deleted
}

TEST_F(GeneratedArea, ParentsCarryTheSumsOfTheirChildren) {
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM M_2W b WHERE b.M_KUBUN > 0 AND b.S_KUBUN = 0 AND b.KIN_04 <> "
               "(SELECT SUM(c.KIN_04) FROM M_2W c WHERE c.L_KUBUN = b.L_KUBUN AND c.M_KUBUN = b.M_KUBUN "
               "AND c.S_KUBUN > 0 AND c.KU_S_KETA >= 0)"),
        "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M_2W s WHERE s.M_KUBUN = 0 AND s.KIN_04 <> "
                     "(SELECT SUM(c.KIN_04) FROM M_2W c WHERE c.L_KUBUN = s.L_KUBUN AND c.M_KUBUN > 0 AND "
                     "c.S_KUBUN = 0)"),
              "0");
}

TEST_F(GeneratedArea, HoldsSubtotalRowsOverTheirGroupsAndDatedLines) {
    // Under every fifth breakdown line, the last detail line closes the group of the lines above it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M_2W WHERE KU_S_KETA = -999"), "20");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M_2W s WHERE s.KU_S_KETA = -999 AND s.KIN_04 <> "
                     "(SELECT SUM(c.KIN_04) FROM M_2W c WHERE c.L_KUBUN = s.L_KUBUN AND c.M_KUBUN = s.M_KUBUN "
                     "AND c.S_KUBUN > 0 AND c.KU_S_KETA >= 0 AND c.G_MODE = s.G_MODE)"),
              "0");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM M_2W WHERE E_DATE03 IS NOT NULL AND J_KAZU <> M_KAZU"), "0");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM M_2W WHERE E_DATE02 IS NOT NULL"), "0");
}

TEST_F(GeneratedArea, BareEngineWritesTheSameRows) {
    d.disconnect();
    benchdata::bareEngineInsertMs(path, benchdata::estimateLines(1000));
    d.connect();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT DISTINCT * FROM M_2W)"), "1000");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M_2W"), "2000");
}

}  // namespace
