#include "db/error.h"
#include "db/table.h"
#include "sheet_fixture.h"
#include "sheets/sheet_globals.h"

namespace {

using sheettest::lineAt;
using sheettest::Row;
using sheettest::SheetFixture;

TEST_F(SheetFixture, AppendToAnEmptySummarySheetStoresTheFirstLine) {
    dm.IBT_01->open();
    dm.IBT_01->append();
    const auto r = rows("select CNT,L_KUBUN,M_KUBUN,S_KUBUN from M_2W1");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (Row{{"CNT", "1"}, {"L_KUBUN", "1"}, {"M_KUBUN", "0"}, {"S_KUBUN", "0"}}));
    EXPECT_EQ(dm.IBT_01->state(), db::DatasetState::Browse);
    EXPECT_EQ(dm.IBT_01->recNo(), 1);
    EXPECT_EQ(gNoRecalc, 0);
}

TEST_F(SheetFixture, NewBreakdownLineTakesANumberAboveTheSheetAndM2W) {
    addLine("M_2W1", lineAt(1, 3, 0, 0, "parent",
                            {{"KAMOKU", int64_t(777)}, {"BM_KUBUN", int64_t(3)}, {"BS_KUBUN", int64_t(12)}}));
    for (int i = 1; i <= 5; ++i) addLine("M_2W2", lineAt(i, 3, i == 5 ? 7 : i, 0, "line"));
    addLine("M_2W", lineAt(1, 3, 9, 1, "detail of a breakdown line that is gone"));
    dm.IBT_01->open();
    dm.IBT_02->open();
    dm.IBT_02->append();
    const Row r = rows("select CNT,L_KUBUN,M_KUBUN,S_KUBUN,KU_S_KETA from M_2W2 where CNT=6").at(0);
    EXPECT_EQ(r,
              (Row{{"CNT", "6"}, {"L_KUBUN", "3"}, {"M_KUBUN", "10"}, {"S_KUBUN", "0"}, {"KU_S_KETA", "4"}}));
    EXPECT_EQ(dm.IBT_02->recNo(), 6);
}

TEST_F(SheetFixture, NewDetailLineTakesItsParentsNumbers) {
    addLine("M_2W1", lineAt(1, 2, 0, 0, "summary"));
    addLine("M_2W2", lineAt(1, 2, 4, 0, "breakdown", {{"KAMOKU", int64_t(777)}, {"BM_KUBUN", int64_t(1)}}));
    addLine("M_2W3", lineAt(1, 2, 4, 3, "detail"));
    for (db::Table* t : {dm.IBT_01, dm.IBT_02, dm.IBT_03}) t->open();
    dm.IBT_03->append();
    const Row r = rows("select L_KUBUN,M_KUBUN,S_KUBUN,KU_S_KETA from M_2W3 where CNT=2").at(0);
    EXPECT_EQ(r, (Row{{"L_KUBUN", "2"}, {"M_KUBUN", "4"}, {"S_KUBUN", "4"}, {"KU_S_KETA", ""}}));
}

TEST_F(SheetFixture, ANewLineTheDatabaseRefusesIsReportedAndTheSheetStaysAsItWas) {
    addLine("M_2W1", lineAt(1, 1, 0, 0, "kept"));
    exec("CREATE EXCEPTION NO_LINE 'no new line'");
    exec("CREATE TRIGGER REFUSE_LINE FOR M_2W1 BEFORE INSERT AS BEGIN EXCEPTION NO_LINE; END");
    dm.IBT_01->open();
    EXPECT_THROW(dm.IBT_01->append(), db::Error);
    EXPECT_TRUE(dm.IBT_01->active());
    EXPECT_EQ(dm.IBT_01->state(), db::DatasetState::Browse);
    EXPECT_EQ(dm.IBT_01->recordCount(), 1);
    EXPECT_EQ(dm.IBT_01->fieldByName("NAME01").asString(), "kept");
    EXPECT_EQ(gNoRecalc, 0);
}

}  // namespace
