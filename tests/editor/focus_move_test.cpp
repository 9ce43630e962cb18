// The editor's active-field handler on the cover: highlight, amounts, era years, months and days, the
// digits-only and right-aligned styles, the status-bar hint, and when it does nothing.
#include <gtest/gtest.h>
#include <ostream>

#include "common/dates.h"
#include "editor/globals.h"
#include "editor_fixture.h"
#include "sheets/sheet_globals.h"
#include "ui/qt_print.h"
#include "ui/screen.h"

namespace {

// The editor without its databases, focus_move installed as the start-up installs it.
class FocusMove : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        gLastFocused = nullptr;
        gFocusHold = 0;
        f = &editor();
        TForm1* form = f;
        harness().app().screen().setActiveControlHandler([form] { form->focus_move(); });
        // Start from a field without rules.
        f->E_KOUJI_NAME->setFocus();
    }
    void TearDown() override {
        gLastFocused = nullptr;
        gFocusHold = 0;
        EditorFixture::TearDown();
    }
    // Enters the edit, types the text and leaves it for a field without rules; the text left behind.
    QString leaveWith(ui::Edit& e, const QString& typed) {
        e.setFocus();
        e.setText(typed);
        f->E_KOUJI_NAME->setFocus();
        return e.text();
    }
    ui::Edit& field(const char* name) { return *ui::componentAs<ui::Edit>(f->findComponent(name)); }
    TForm1* f = nullptr;
};

struct LeaveRow {
    const char* name;
    const char* field;
    const char* typed;
    QString left;
};

void PrintTo(const LeaveRow& r, std::ostream* os) { *os << r.name; }

class FocusMoveLeaving : public FocusMove, public ::testing::WithParamInterface<LeaveRow> {};

TEST_P(FocusMoveLeaving, BringsTheTextIntoItsForm) {
    const LeaveRow& r = GetParam();
    EXPECT_EQ(leaveWith(field(r.field), QString::fromUtf8(r.typed)), r.left);
}

const QString kMonth = QString::number(CurrentMonth());

INSTANTIATE_TEST_SUITE_P(
    Texts, FocusMoveLeaving,
    ::testing::Values(
        LeaveRow{"showa_50", "NEN01", "S50", "1975"}, LeaveRow{"showa_small_s63", "NEN01", "s63", "1988"},
        LeaveRow{"heisei_31", "NEN01", "H31", "2019"}, LeaveRow{"heisei_small_h1", "NEN01", "h1", "1989"},
        LeaveRow{"showa_letter_alone", "NEN01", "S", "1925"},
        LeaveRow{"two_digits_21", "NEN01", "21", "2021"}, LeaveRow{"one_digit_5", "NEN01", "5", "2005"},
        LeaveRow{"two_digits_98", "NEN01", "98", "2098"}, LeaveRow{"ninety_nine_stays", "NEN01", "99", "99"},
        LeaveRow{"four_digits_stay", "NEN01", "2021", "2021"},
        LeaveRow{"negative_year_stays", "NEN01", "-5", "-5"},
        LeaveRow{"letters_read_as_zero", "NEN01", "abc", "2000"},
        LeaveRow{"empty_year_stays", "NEN01", "", ""},
        LeaveRow{"month_13_is_this_month", "TUKI01", "13", kMonth},
        LeaveRow{"month_0_empties", "TUKI01", "0", ""}, LeaveRow{"month_letters_empty", "TUKI01", "abc", ""},
        LeaveRow{"month_full_width_digits_empty", "TUKI01", "１２", ""},
        LeaveRow{"month_07_stays", "TUKI01", "07", "07"},
        LeaveRow{"month_minus_3_stays", "TUKI01", "-3", "-3"}, LeaveRow{"day_0_empties", "HI01", "0", ""},
        LeaveRow{"day_letters_empty", "HI01", "abc", ""}, LeaveRow{"day_45_stays", "HI01", "45", "45"},
        LeaveRow{"amount_grouped", "E_KIN_01", "1234567", "1,234,567"},
        LeaveRow{"amount_zero_empties", "E_KIN_01", "0", ""},
        LeaveRow{"amount_empty_stays", "E_KIN_01", "", ""},
        LeaveRow{"amount_with_triangle_is_negative", "E_KIN_01", "▲500", "-500"},
        LeaveRow{"amount_rounded_to_two_decimals", "E_KIN_01", "1,234.567", "1,234.57"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusMove, EnteringAnAmountShowsItBareRightAlignedAndSelected) {
    f->E_KIN_01->setText("1,234,567");
    f->E_KIN_01->setFocus();
    EXPECT_EQ(f->E_KIN_01->text(), "1234567");
    EXPECT_EQ(f->E_KIN_01->alignment(), ui::Alignment::Right);
    EXPECT_EQ(f->E_KIN_01->selStart(), 0);
    EXPECT_EQ(f->E_KIN_01->selLength(), 7);
}

TEST_F(FocusMove, EnteringAYearAppliesTheYearRuleAndMonthsAndDaysTakeDigitsOnly) {
    f->NEN01->setText("S50");
    f->NEN01->setFocus();
    EXPECT_EQ(f->NEN01->text(), "1975");
    f->TUKI01->setFocus();
    EXPECT_TRUE(f->TUKI01->digitsOnly());
    f->HI01->setFocus();
    EXPECT_TRUE(f->HI01->digitsOnly());
    f->E_KUBUN11->setFocus();
    EXPECT_TRUE(f->E_KUBUN11->digitsOnly());
    EXPECT_EQ(f->E_KUBUN11->alignment(), ui::Alignment::Right);
    f->NEN01->setText("2021");
    f->NEN01->setFocus();
    EXPECT_EQ(f->NEN01->text(), "2021");
}

TEST_F(FocusMove, TheFieldWithTheFocusIsHighlightedAndOnlyWindowColouredOnesChange) {
    f->E_TOKUISAKI_NAME->setFocus();
    EXPECT_EQ(f->E_TOKUISAKI_NAME->color(), ui::colors::FocusPink);
    f->E_KOUJI_NAME->setFocus();
    EXPECT_EQ(f->E_TOKUISAKI_NAME->color(), ui::colors::Window);
    EXPECT_EQ(f->E_KOUJI_NAME->color(), ui::colors::FocusPink);

    f->E_KOUJI_BASYO->setColor(ui::colors::White);
    f->E_KOUJI_BASYO->setFocus();
    EXPECT_EQ(f->E_KOUJI_BASYO->color(), ui::colors::FocusPink);

    const ui::Color yellow = ui::Color::rgb(255, 255, 0);
    f->E_EIGYOU->setColor(yellow);
    f->E_EIGYOU->setFocus();
    EXPECT_EQ(f->E_EIGYOU->color(), yellow);
    f->E_SEKISAN->setFocus();
    EXPECT_EQ(f->E_EIGYOU->color(), yellow);
}

TEST_F(FocusMove, TheStatusBarShowsTheHintOfTheLastPlainEditHandled) {
    f->NEN01->setFocus();
    EXPECT_EQ(f->StatusBar1->simpleText(), f->NEN01->hint());
    EXPECT_FALSE(f->NEN01->hint().isEmpty());
    f->CheckBox1->setFocus();
    EXPECT_EQ(f->StatusBar1->simpleText(), f->NEN01->hint());
    EXPECT_EQ(gLastFocused, f->CheckBox1);
}

TEST_F(FocusMove, WithTheFocusHoldOrOnASheetPageNothingChanges) {
    // Not the year field: leaving it clears the hold.
    f->TUKI01->setFocus();
    f->TUKI01->setText("0");
    const ui::Color amountColour = f->E_KIN_01->color();
    gFocusHold = 1;
    f->E_KIN_01->setFocus();
    EXPECT_EQ(f->TUKI01->text(), "0");
    EXPECT_EQ(f->TUKI01->color(), ui::colors::FocusPink);
    EXPECT_EQ(f->E_KIN_01->color(), amountColour);
    EXPECT_EQ(gLastFocused, f->TUKI01);

    gFocusHold = 0;
    f->PageControl1->setActivePage(f->TabSheet2);
    f->NEN01->setText("H31");
    f->StatusBar1->setSimpleText("kept");
    gLastFocused = f->NEN01;
    f->focus_move();
    EXPECT_EQ(f->NEN01->text(), "H31");
    EXPECT_EQ(gLastFocused, f->NEN01);
    EXPECT_EQ(f->StatusBar1->simpleText(), "kept");
}

}  // namespace
