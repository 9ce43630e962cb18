#include "common/testing/message_script.h"
#include "db/table.h"
#include "editing_fixture.h"
#include "os/date_time.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace editingtest {
namespace {

using ui::Key;

class GridKeys : public EditingFixture {
  protected:
    void SetUp() override {
        EditingFixture::SetUp();
        addSubtree(1, 1, "A", 2, 2, 100);
        addSubtree(2, 2, "B", 1, 1, 100);
    }
    db::Table& table(int level) { return *DM2->sheetTable(level); }
};

TEST_F(GridKeys, SpaceStampsAndClearsTheCheckDateAndTheDateLocksTheLine) {
    showSheet(3);
    placeCursor(3, 1, "E_DATE02");
    harness().pressKey(Key::Space);
    EXPECT_EQ(table(3).fieldByName("E_DATE02").asDateTime().value(), text::DateTime::today().value());
    EXPECT_TRUE(grid(3).readOnly());
    harness().pressKey(Key::Space);
    EXPECT_TRUE(table(3).fieldByName("E_DATE02").isNull());
    EXPECT_FALSE(grid(3).readOnly());
}

TEST_F(GridKeys, SpaceLeavesTheDatesOfParentPricedLinesAlone) {
    showSheet(2);
    placeCursor(2, 1, "E_DATE03");
    ASSERT_EQ(table(2).fieldByName("KAMOKU").wholeNumber(), 9998);
    harness().pressKey(Key::Space);
    EXPECT_TRUE(table(2).fieldByName("E_DATE03").isNull());
}

TEST_F(GridKeys, ParentPricedLinesLockTheirPricesButNotLeftAndRight) {
    showSheet(2);
    placeCursor(2, 1, "KIN_02");
    harness().pressKey(Key::Tab);
    EXPECT_TRUE(grid(2).readOnly());
    harness().pressKey(Key::Right);
    EXPECT_FALSE(grid(2).readOnly());
}

TEST_F(GridKeys, DeleteClearsTheAccountItemButNotTheParentMarks) {
    showSheet(2);
    exec("UPDATE M_2W2 set KAMOKU=777 where CNT=2");
    table(2).close();
    table(2).open();
    placeCursor(2, 2, QStringLiteral(u"科目"));
    harness().pressKey(Key::Delete);
    EXPECT_EQ(scalar("select KAMOKU from M_2W2 where CNT=2"), "0");
    placeCursor(2, 1, QStringLiteral(u"科目"));
    harness().pressKey(Key::Delete);
    EXPECT_EQ(scalar("select KAMOKU from M_2W2 where CNT=1"), "9998");
}

TEST_F(GridKeys, DeleteOnTheSupplierClearsItInTheLinesBelow) {
    exec("UPDATE M_2W set S_CD=12, S_NAME='Supplier'");
    grid(2).columns().add().setFieldName("S_CD");
    showSheet(2);
    placeCursor(2, 1, "S_CD");
    harness().pressKey(Key::Delete);
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_CD is not null"), "0");
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and M_KUBUN=2 and S_CD=12"), "3");
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=2 and S_CD=12"), "3");
}

TEST_F(GridKeys, TabStoresAndRecomputesAQuantityCell) {
    showSheet(3);
    placeCursor(3, 1, "M_KAZU");
    harness().typeText("4");
    harness().pressKey(Key::Tab);
    EXPECT_EQ(scalar("select KIN_04 from M_2W3 where CNT=1"), "400");
    EXPECT_EQ(form->E_KIN_MITU3->text(), "500");
}

TEST_F(GridKeys, ClicksInTheLineNumberColumnSelectAndAnotherColumnDropsTheSelection) {
    showSheet(2);
    harness().clickCell(grid(2), 0, 0);
    harness().clickCell(grid(2), 1, 0, ui::Shift::Ctrl);
    EXPECT_TRUE(grid(2).option(ui::GridOption::MultiSelect));
    EXPECT_EQ(grid(2).selectedRows().count(), 2);
    EXPECT_EQ(gNoRecalc, 1);
    harness().clickCell(grid(2), 0, 1);
    EXPECT_FALSE(grid(2).option(ui::GridOption::MultiSelect));
    EXPECT_EQ(grid(2).selectedRows().count(), 0);
    EXPECT_EQ(gEmptyNameCell, 1);
}

TEST_F(GridKeys, UnderASubtotalRowTheBreakdownSheetClosesWithTheNotice) {
    showSheet(2);
    exec("UPDATE M_2W1 set KU_S_KETA=-999 where CNT=1");
    table(1).close();
    table(1).open();
    common::testing::expectMessage(harness().script(), QStringLiteral(u"小計行の下には明細を作れません。"),
                                   1);
    harness().pressKey(Key::Down);
    EXPECT_FALSE(table(2).active());
}

TEST_F(GridKeys, SelectAllMarksEveryLineAndLeavesTheCursorOnTheLast) {
    showSheet(3);
    harness().pressKey(Key::letter('A'), ui::Shift::Ctrl);
    EXPECT_EQ(grid(3).selectedRows().count(), 2);
    EXPECT_EQ(table(3).recNo(), 2);
}

}  // namespace
}  // namespace editingtest
