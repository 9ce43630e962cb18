#include <optional>

#include "common/testing/message_script.h"
#include "db/table.h"
#include "editing/editing_globals.h"
#include "editing_fixture.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace editingtest {
namespace {

using common::testing::expectMessage;

const QString kCheckQuestion = QStringLiteral(u"全ての確認日付を空にしてよろしいですか？");
const QString kChangeQuestion = QStringLiteral(u"全ての変更日付を空にしてよろしいですか？");
const QString kZeroQuestion = QStringLiteral(u"数量０の行を削除しますか？");

class AllLines : public EditingFixture {
  protected:
    QString count(const QString& where) { return scalar("select count(*) from M_2W where " + where); }
};

TEST_F(AllLines, ShiftF10SelectsEveryLineWalkingBackToTheFirstAndRecomputesNone) {
    addSubtree(1, 1, "A", 1, 4, 100);
    showSheet(3);
    placeCursor(3, 2, "NAME01");
    // A price the row recalculation would turn into an amount if a move recomputed the line.
    exec("UPDATE M_2W3 set KIN_02=999 where CNT=3");
    DM2->IBT_03->close();
    DM2->IBT_03->open();
    pressShifted(10);
    EXPECT_EQ(grid(3).selectedRows().count(), 4);
    EXPECT_EQ(DM2->IBT_03->recNo(), 1);
    EXPECT_EQ(scalar("select KIN_04 from M_2W3 where CNT=3"), "100");
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_TRUE(form->ToolBar3->visible());
}

TEST_F(AllLines, ShiftF10SelectsNothingWhileTheViewKeyIsDisabled) {
    addSubtree(1, 1, "A", 1, 4, 100);
    showSheet(3);
    form->SB09->setEnabled(false);
    pressShifted(10);
    EXPECT_EQ(grid(3).selectedRows().count(), 0);
    harness().pressKey(ui::Key::letter('A'), ui::Shift::Ctrl);
    EXPECT_EQ(grid(3).selectedRows().count(), 4);
}

TEST_F(AllLines, SelectingAllKeepsTheClipboardLevelSoAPasteOnAnotherSheetStillAsks) {
    addSubtree(1, 1, "A", 2, 2, 100);
    showSheet(1);
    expectMessage(harness().script(), QStringLiteral(u"貼り付け先の階層は、同じ階層にして下さい。"), 1);
    harness().pressKey(ui::Key::letter('C'), ui::Shift::Ctrl);
    showSheet(2);
    harness().pressKey(ui::Key::letter('A'), ui::Shift::Ctrl);
    EXPECT_EQ(gClipboardLevel, 1);
    expectMessage(harness().script(), QStringLiteral(u"実行しますか？"), 0);
    harness().pressKey(ui::Key::letter('V'), ui::Shift::Ctrl);
    EXPECT_EQ(sheetColumn(2, "NAME01"), (QStringList{"A-1", "A-2"}));
}

struct DateCase {
    const char* name;
    int level;  // page the key is pressed on; 0 the cover
    int key;    // Shift+F10 or Shift+F11
    int answer;
    const char* checked;  // lines of M_2W left with a check date, then with a change date
    const char* changed;
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class ClearDates : public AllLines, public ::testing::WithParamInterface<DateCase> {};

// Two summary lines, each with a breakdown line of one detail line; every line checked, the summary lines and
// the detail lines changed too.
TEST_P(ClearDates, EmptyOneDateOnEveryLineAndAWriteBackDoesNotBringItBack) {
    const DateCase& c = GetParam();
    addSubtree(1, 1, "A", 1, 1, 100);
    addSubtree(2, 2, "B", 1, 1, 100);
    exec("UPDATE M_2W set E_DATE02='2024-05-01'");
    exec("UPDATE M_2W set E_DATE03='2024-05-02' where M_KUBUN=0 or S_KUBUN>0");
    showSheet(c.level);
    expectMessage(harness().script(), c.key == 10 ? kCheckQuestion : kChangeQuestion, c.answer);
    pressShifted(c.key);
    if (c.level > 0) {
        EXPECT_EQ(DM2->sheetTable(c.level)->fieldByName("E_DATE03").isNull(), c.answer == 1);
        showSheet(0);  // the sheet is written back
    }
    EXPECT_EQ(count("E_DATE02 is not null"), c.checked);
    EXPECT_EQ(count("E_DATE03 is not null"), c.changed);
}

INSTANTIATE_TEST_SUITE_P(Keys, ClearDates,
                         ::testing::Values(DateCase{"check_dates_on_the_cover", 0, 10, 1, "0", "4"},
                                           DateCase{"check_dates_kept_on_no", 0, 10, 0, "6", "4"},
                                           DateCase{"change_dates_on_the_cover", 0, 11, 1, "6", "0"},
                                           DateCase{"change_dates_on_the_summary_page", 1, 11, 1, "6", "0"},
                                           DateCase{"change_dates_on_the_detail_page", 3, 11, 1, "6", "0"},
                                           DateCase{"change_dates_kept_on_no", 3, 11, 0, "6", "4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line of the zero-quantity rule: quantities, unit, amounts, account item; deleted on the detail sheet,
// and on the summary and breakdown sheets.
struct ZeroLine {
    const char* name;
    std::optional<double> j, m;
    const char* unit;
    std::optional<double> cost, amount;
    int kamoku;
    bool deletedBelow, deletedAbove;
};

const ZeroLine kZeroLines[] = {
    {"zeros", 0, 0, "m", 0, 0, 0, true, true},
    {"empty", {}, {}, "m", {}, {}, 0, true, true},
    {"within", 0.009, -0.009, "m", 0, {}, 0, true, true},
    {"edge_plus", 0, 0.01, "m", 0, 0, 0, false, false},
    {"edge_minus", -0.01, 0, "m", 0, 0, 0, false, false},
    {"no_unit", 0, 0, nullptr, 0, 0, 0, false, false},
    {"amount", 0, 0, "m", 0, 500, 0, false, false},
    {"cost", 0, 0, "m", 300, 0, 0, false, false},
    {"compound", 0, 0, "m", 0, 0, 777, true, true},
    {"priced_by_details", 0, 0, "m", 0, 0, 9998, true, false},
    {"priced_by_breakdown", 0, 0, "m", 0, 0, 9999, true, false},
    {"quantity", 2, 2, "m", 0, 0, 0, false, false},
};

class ZeroQuantity : public AllLines, public ::testing::WithParamInterface<int> {
  protected:
    // The sheet of the level shown, its lines replaced by the rule's lines.
    void sheetOfRuleLines(int level) {
        addSubtree(1, 1, "P", 1, 1, 100);
        showSheet(level);
        const QString sheet = QStringLiteral("M_2W%1").arg(level);
        exec("delete from " + sheet);
        int cnt = 0;
        for (const ZeroLine& z : kZeroLines) {
            cnt += 2;
            Line line{{"CNT", int64_t(cnt)},
                      {"L_KUBUN", int64_t(level == 1 ? cnt : 1)},
                      {"M_KUBUN", int64_t(level == 1   ? 0
                                          : level == 2 ? cnt
                                                       : 1)},
                      {"S_KUBUN", int64_t(level == 3 ? cnt : 0)},
                      {"NAME01", QString::fromLatin1(z.name)}};
            // Values not given stay null.
            const std::pair<const char*, std::optional<double>> numbers[] = {
                {"J_KAZU", z.j}, {"M_KAZU", z.m}, {"KIN_03", z.cost}, {"KIN_04", z.amount}};
            for (const auto& [column, value] : numbers)
                if (value) line.emplace_back(column, *value);
            if (z.unit) line.emplace_back("TAN", QString::fromLatin1(z.unit));
            if (z.kamoku) line.emplace_back("KAMOKU", int64_t(z.kamoku));
            addLine(sheet, line);
        }
        DM2->sheetTable(level)->close();
        DM2->sheetTable(level)->open();
    }
    ui::Edit* total(int level) {
        ui::Edit* totals[] = {nullptr, form->E_KIN_MITU1, form->E_KIN_MITU2, form->E_KIN_MITU3};
        return totals[level];
    }
};

TEST_P(ZeroQuantity, AltZeroDeletesTheLinesWithAUnitButNoQuantitiesAndAmounts) {
    const int level = GetParam();
    sheetOfRuleLines(level);
    const QString sum = scalar(QStringLiteral("select sum(KIN_04)+sum(KIN_03) from M_2W%1").arg(level));
    const QString shownTotal = total(level)->text();
    expectMessage(harness().script(), kZeroQuestion, 1);
    harness().pressKey(ui::Key::D0, ui::Shift::Alt);
    QStringList kept;
    for (const ZeroLine& z : kZeroLines)
        if (!(level == 3 ? z.deletedBelow : z.deletedAbove)) kept << QString::fromLatin1(z.name);
    EXPECT_EQ(sheetColumn(level, "NAME01"), kept);
    EXPECT_EQ(DM2->sheetTable(level)->recordCount(), kept.size());
    EXPECT_TRUE(grid(level).focused());
    EXPECT_EQ(scalar(QStringLiteral("select sum(KIN_04)+sum(KIN_03) from M_2W%1").arg(level)), sum);
    EXPECT_EQ(total(level)->text(), shownTotal);
}

INSTANTIATE_TEST_SUITE_P(Sheets, ZeroQuantity, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(AllLines, AZeroQuantityDeleteAnsweredNoChangesNothing) {
    addSubtree(1, 1, "A", 1, 2, 100);
    showSheet(3);
    exec("UPDATE M_2W3 set M_KAZU=0, J_KAZU=0, KIN_04=0");
    expectMessage(harness().script(), kZeroQuestion, 0);
    harness().pressKey(ui::Key::D0, ui::Shift::Alt);
    EXPECT_EQ(scalar("select count(*) from M_2W3"), "2");
}

TEST_F(AllLines, AQuantityTypedIntoAZeroLineKeepsItFromTheDelete) {
    addSubtree(1, 1, "A", 1, 2, 100);
    exec("UPDATE M_2W set M_KAZU=0, J_KAZU=0, KIN_04=0 where S_KUBUN>0");
    showSheet(3);
    placeCursor(3, 1, "M_KAZU");
    harness().typeText("3");
    expectMessage(harness().script(), kZeroQuestion, 1);
    harness().pressKey(ui::Key::D0, ui::Shift::Alt);
    EXPECT_EQ(sheetColumn(3, "NAME01"), QStringList{"A-1-1"});
    EXPECT_EQ(sheetColumn(3, "M_KAZU"), QStringList{"3"});
}

}  // namespace
}  // namespace editingtest
