#include "common/testing/message_script.h"
#include "db/table.h"
#include "editing_fixture.h"
#include "os/date_time.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "support/temp_database.h"
#include "ui/key.h"

namespace editingtest {
namespace {

using common::testing::expectMessage;

const QString kQuestion = QStringLiteral(u"行を削除しますか？");
const QString kRefused = QStringLiteral(u"確認チェック行・変更チェック行は削除できません。");

class RowDelete : public EditingFixture {
  protected:
    // Ctrl+Delete, answered yes.
    void deleteRows() {
        expectMessage(harness().script(), kQuestion, 1);
        harness().pressKey(ui::Key::Delete, ui::Shift::Ctrl);
    }
    QString count(const QString& where) { return scalar("select count(*) from M_2W where " + where); }
};

TEST_F(RowDelete, ABreakdownLineGoesFromTheWholeEstimateWithItsDetailLines) {
    addSubtree(1, 1, "A", 3, 2, 100);
    addSubtree(2, 2, "B", 1, 2, 100);
    showSheet(2);
    placeCursor(2, 2, "NAME01");
    deleteRows();
    EXPECT_EQ(sheetColumn(2, "NAME01"), (QStringList{"A-1", "A-3"}));
    EXPECT_EQ(count("L_KUBUN=1 and M_KUBUN=2"), "0");
    EXPECT_EQ(count("L_KUBUN=1 and M_KUBUN>0"), "6");
    EXPECT_EQ(count("L_KUBUN=1 and M_KUBUN=0"), "1");
    EXPECT_EQ(count("L_KUBUN=2"), "4");
    // The cursor stands on the line that followed; the summary line stays the breakdown's parent.
    EXPECT_EQ(DM2->IBT_02->fieldByName("NAME01").asString(), "A-3");
    EXPECT_EQ(DM2->IBT_01->fieldByName("NAME01").asString(), "A");
    EXPECT_EQ(gSkipRowRecalc, 0);
}

TEST_F(RowDelete, ASummaryLineGoesWithEverythingBelowItAndTheTotalsFollow) {
    addSubtree(1, 1, "A", 2, 2, 100);
    addSubtree(2, 2, "B", 1, 1, 50);
    showSheet(1);
    EXPECT_EQ(form->E_KIN_MITU1->text(), "450");
    placeCursor(1, 1, "NAME01");
    deleteRows();
    EXPECT_EQ(sheetColumn(1, "NAME01"), QStringList{"B"});
    EXPECT_EQ(count("L_KUBUN=1"), "0");
    EXPECT_EQ(count("L_KUBUN=2"), "3");
    EXPECT_EQ(form->E_KIN_MITU1->text(), "50");
}

struct NumberlessRow {
    const char* name;
    int level;
    const char* clear;  // the sheet's level number column cleared on two lines
};
void PrintTo(const NumberlessRow& r, std::ostream* os) { *os << r.name; }

class NumberlessLine : public RowDelete, public ::testing::WithParamInterface<NumberlessRow> {};

TEST_P(NumberlessLine, GoesAloneAndLeavesItsParentAndOtherLines) {
    const NumberlessRow& r = GetParam();
    addSubtree(1, 1, "A", 2, 1, 100);
    addSubtree(2, 2, "B", 1, 1, 100);
    addLine("M_2W", {{"CNT", int64_t(9)}, {"L_KUBUN", int64_t(0)}, {"NAME01", "stray"}});
    showSheet(r.level);
    const QString sheet = QStringLiteral("M_2W%1").arg(r.level);
    exec(QStringLiteral("UPDATE %1 set %2=null where CNT<=2").arg(sheet, r.clear));
    DM2->sheetTable(r.level)->close();
    DM2->sheetTable(r.level)->open();
    placeCursor(r.level, 1, "NAME01");
    deleteRows();
    EXPECT_EQ(scalar("select count(*) from " + sheet), "1");
    EXPECT_EQ(sheetColumn(r.level, "CNT"), QStringList{"2"});
    EXPECT_EQ(count("L_KUBUN=1 and M_KUBUN=0"), "1") << "the summary line of the breakdown stays";
    EXPECT_EQ(count("NAME01='stray'"), "1");
    EXPECT_EQ(count("M_KUBUN>0"), "6");
}

INSTANTIATE_TEST_SUITE_P(Sheets, NumberlessLine,
                         ::testing::Values(NumberlessRow{"summary_line_without_L_KUBUN", 1, "L_KUBUN"},
                                           NumberlessRow{"breakdown_line_without_M_KUBUN", 2, "M_KUBUN"}));

// The delete fails at its last step, the sheet rows of the line's number (a second row of the number that
// the engine refuses to delete): nothing of it stays done, in the sheet or in what is committed.
class FailedRowDelete : public RowDelete, public ::testing::WithParamInterface<int> {};

TEST_P(FailedRowDelete, RemovesNothing) {
    const int level = GetParam();
    const QString sheet = QStringLiteral("M_2W%1").arg(level);
    addSubtree(1, 1, "A", 2, 2, 100);
    addSubtree(2, 2, "B", 1, 1, 100);
    showSheet(level);
    addLine(sheet, {{"CNT", int64_t(50)}, {"L_KUBUN", int64_t(1)}, {"M_KUBUN", int64_t(level == 1 ? 0 : 1)},
                    {"NAME01", "REFUSED"}});
    exec("CREATE EXCEPTION E_INJECTED 'injected failure'");
    exec("CREATE TRIGGER " + sheet + "_INJECTED FOR " + sheet +
         " BEFORE DELETE AS BEGIN IF (OLD.NAME01 = 'REFUSED') THEN EXCEPTION E_INJECTED; END");
    DM2->sheetTable(level)->close();
    DM2->sheetTable(level)->open();
    const QStringList before = sheetColumn(level, "NAME01");
    const QString path = form->IBDatabase2->attachName();
    const QString lines = "select count(*) from M_2W where L_KUBUN=1";
    const QString sheetRows = "select count(*) from " + sheet;
    const QStringList committedLines = testsupport::committedColumn(path, lines);
    const QStringList committedRows = testsupport::committedColumn(path, sheetRows);
    placeCursor(level, 1, "NAME01");
    expectMessage(harness().script(), kQuestion, 1);
    harness().script().expectError("injected failure");
    harness().pressKey(ui::Key::Delete, ui::Shift::Ctrl);
    EXPECT_EQ(sheetColumn(level, "NAME01"), before);
    EXPECT_EQ(DM2->sheetTable(level)->recordCount(), before.size());
    EXPECT_EQ(testsupport::committedColumn(path, lines), committedLines);
    EXPECT_EQ(testsupport::committedColumn(path, sheetRows), committedRows);
}

INSTANTIATE_TEST_SUITE_P(SummaryAndBreakdown, FailedRowDelete, ::testing::Values(1, 2));

TEST_F(RowDelete, DatedLinesAreRefusedWithTheNotice) {
    addSubtree(1, 1, "A", 3, 0, 100);
    exec("UPDATE M_2W set E_DATE02='2024-05-01' where M_KUBUN=2");
    showSheet(2);
    placeCursor(2, 2, "NAME01");
    expectMessage(harness().script(), kQuestion, 1);
    expectMessage(harness().script(), kRefused, 1);
    harness().pressKey(ui::Key::Delete, ui::Shift::Ctrl);
    EXPECT_EQ(sheetColumn(2, "NAME01"), (QStringList{"A-1", "A-2", "A-3"}));
    EXPECT_EQ(count("M_KUBUN>0"), "3");
}

TEST_F(RowDelete, SelectedLinesGoFromTheBottomAndADatedOneStays) {
    addSubtree(1, 1, "A", 5, 1, 100);
    exec("UPDATE M_2W set E_DATE03='2024-05-01' where M_KUBUN=3 and S_KUBUN=0");
    showSheet(2);
    // A click in the № column starts the selection, Ctrl+clicks add to it; the cursor ends on A-4.
    harness().clickCell(grid(2), 1, 0);
    for (int row : {2, 3}) harness().clickCell(grid(2), row, 0, ui::Shift::Ctrl);
    ASSERT_EQ(grid(2).selectedRows().count(), 3);
    expectMessage(harness().script(), kQuestion, 1);
    expectMessage(harness().script(), kRefused, 1);
    harness().pressKey(ui::Key::Delete, ui::Shift::Ctrl);
    EXPECT_EQ(sheetColumn(2, "NAME01"), (QStringList{"A-1", "A-3", "A-5"}));
    EXPECT_EQ(count("M_KUBUN in (2,4)"), "0");
    EXPECT_EQ(count("M_KUBUN=3"), "2");
    // Two lines deleted: the cursor is aimed at the old record number 4 less 2 plus 1.
    EXPECT_EQ(DM2->IBT_02->recNo(), 3);
}

TEST_F(RowDelete, TheOnlyLineLeavesOneBlankLineAndClearsTheFlags) {
    addSubtree(1, 1, "A", 1, 1, 100);
    showSheet(3);
    deleteRows();
    db::Table& t = *DM2->IBT_03;
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("NAME01").asString(), "");
    EXPECT_EQ(form->E_KIN_MITU3->text(), "");
    EXPECT_EQ(gSkipRowRecalc, 0);
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(count("S_KUBUN>0"), "1") << "the detail write-back carries the deletion";
}

TEST_F(RowDelete, AnswerNoChangesNothing) {
    addSubtree(1, 1, "A", 2, 0, 100);
    showSheet(2);
    placeCursor(2, 1, "NAME01");
    expectMessage(harness().script(), kQuestion, 2);
    harness().pressKey(ui::Key::Delete, ui::Shift::Ctrl);
    EXPECT_EQ(sheetColumn(2, "NAME01"), (QStringList{"A-1", "A-2"}));
    EXPECT_EQ(DM2->IBT_02->recNo(), 1);
}

}  // namespace
}  // namespace editingtest

namespace editingtest {
namespace {

struct AfterRow {
    const char* name;
    int command;  // 0 delete, 1 cut, 2 copy
};
void PrintTo(const AfterRow& r, std::ostream* os) { *os << r.name; }

class AfterARowCommand : public RowDelete, public ::testing::WithParamInterface<AfterRow> {};

TEST_P(AfterARowCommand, ALineChangedNextIsRecomputedWhenItIsLeft) {
    addSubtree(1, 1, "A", 1, 4, 100);
    showSheet(3);
    placeCursor(3, 4, "NAME01");
    switch (GetParam().command) {
        case 0:
            deleteRows();
            break;
        case 1:
            expectMessage(harness().script(), QStringLiteral(u"行を切り取りますか？"), 1);
            expectMessage(harness().script(), QStringLiteral(u"同じ階層"), 1);
            harness().pressKey(ui::Key::letter('X'), ui::Shift::Ctrl);
            break;
        default:
            expectMessage(harness().script(), QStringLiteral(u"同じ階層"), 1);
            harness().pressKey(ui::Key::letter('C'), ui::Shift::Ctrl);
            break;
    }
    EXPECT_EQ(gSkipRowRecalc, 0);
    placeCursor(3, 1, "M_KAZU");
    harness().typeText("3");
    harness().pressKey(ui::Key::Down);
    EXPECT_EQ(scalar("select KIN_04 from M_2W3 where CNT=1"), "300");
    EXPECT_EQ(form->E_KIN_MITU3->text(), GetParam().command == 2 ? "600" : "500");
}

INSTANTIATE_TEST_SUITE_P(Commands, AfterARowCommand,
                         ::testing::Values(AfterRow{"after_a_delete", 0}, AfterRow{"after_a_cut", 1},
                                           AfterRow{"after_a_copy", 2}));

}  // namespace
}  // namespace editingtest
