// The cover's date edits: End for today, months and days corrected as they are typed, the year edit's
// highlight reset; the tax-rate table from its caption.
#include <gtest/gtest.h>
#include <ostream>

#include <QDate>

#include "common/dates.h"
#include "cover_fixture.h"
#include "editor/globals.h"
#include "sheets/sheet_globals.h"
#include "ui/qt_print.h"

namespace {

using ui::Key;

class CoverDates : public CoverFixture {
  protected:
    void SetUp() override {
        CoverFixture::SetUp();
        // Not on the year edit: leaving it would bring a year written by the test into form.
        form().E_KOUJI_NAME->setFocus();
    }
    void setDate(const QString& y, const QString& m, const QString& d) {
        form().NEN01->setText(y);
        form().TUKI01->setText(m);
        form().HI01->setText(d);
    }
    QStringList date() { return {form().NEN01->text(), form().TUKI01->text(), form().HI01->text()}; }
};

TEST_F(CoverDates, EndInAnyDateEditSetsTodayAndGoesToTheDay) {
    const QDate today = QDate::currentDate();
    const QStringList expected = {QString::number(today.year()), QString::number(today.month()),
                                  QString::number(today.day())};
    for (ui::Edit* e : {form().NEN01, form().TUKI01, form().HI01}) {
        setDate("2001", "2", "3");
        harness().click(*e);
        press(Key::End);
        EXPECT_EQ(date(), expected) << e->name().toStdString();
        EXPECT_EQ(focusedName(), "HI01");
    }
}

struct TypedRow {
    const char* name;
    const char* year;
    const char* month;
    const char* day;
    bool intoMonth;  // typed into the month edit, else into the day edit
    const char* typed;
    QStringList after;
};
void PrintTo(const TypedRow& r, std::ostream* os) { *os << r.name; }

class TypedDate : public CoverDates, public ::testing::WithParamInterface<TypedRow> {};

TEST_P(TypedDate, IsCorrectedAsItIsTyped) {
    const TypedRow& r = GetParam();
    setDate(r.year, r.month, r.day);
    typeInto(r.intoMonth ? *form().TUKI01 : *form().HI01, r.typed);
    EXPECT_EQ(date(), r.after);
}

const QString kMonth = QString::number(CurrentMonth());
const QString kDay = QString::number(CurrentDay());

INSTANTIATE_TEST_SUITE_P(
    Typing, TypedDate,
    ::testing::Values(
        TypedRow{"month_13_is_this_month", "2024", "1", "5", true, "13", {"2024", kMonth, "5"}},
        TypedRow{"april_clips_day_31", "2024", "1", "31", true, "4", {"2024", "4", "30"}},
        TypedRow{"february_of_a_leap_year", "2024", "1", "31", true, "2", {"2024", "2", "29"}},
        TypedRow{"february_of_a_common_year", "2023", "1", "31", true, "2", {"2023", "2", "28"}},
        TypedRow{"era_year_not_yet_left_no_check", "H30", "1", "31", true, "4", {"H30", "4", "31"}},
        TypedRow{"day_beyond_the_month_is_today", "2023", "2", "1", false, "30", {"2023", "2", kDay}},
        TypedRow{"day_within_the_month_stays", "2024", "4", "1", false, "30", {"2024", "4", "30"}},
        TypedRow{"no_month_no_check", "2024", "", "1", false, "45", {"2024", "", "45"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoverDates, ThisMonthReplacingATypedMonthIsSelectedForTheNextDigit) {
    typeInto(*form().TUKI01, "13");
    EXPECT_EQ(form().TUKI01->selStart(), 0);
    EXPECT_EQ(form().TUKI01->selLength(), kMonth.size());
}

TEST_F(CoverDates, TheYearEditResetsTheHighlightsAndIsNormalisedWhenLeft) {
    gFocusHold = 1;
    form().E_KIN_04->setColor(ui::colors::FocusPink);
    harness().click(*form().NEN01);
    EXPECT_EQ(gFocusHold, 0);
    EXPECT_EQ(form().E_KIN_04->color(), ui::colors::White);
    EXPECT_EQ(form().StatusBar1->simpleText(), form().NEN01->hint());
    form().NEN01->setText("S63");
    gFocusHold = 1;
    form().E_K_NO->setColor(ui::colors::FocusPink);
    harness().click(*form().TUKI01);
    EXPECT_EQ(gFocusHold, 0);
    EXPECT_EQ(form().E_K_NO->color(), ui::colors::White);
    EXPECT_EQ(form().NEN01->text(), "1988");
    EXPECT_EQ(form().TUKI01->color(), ui::colors::FocusPink);
}

TEST_F(CoverDates, ADoubleClickOnTheTaxRoundingCaptionShowsTheRateTableCentred) {
    ui::Form* table = harness().createForm<ui::Form>("FROM_TAX_RATE");
    form().E_ZEI_RITU->setText("8");
    harness().script().expectForm("FROM_TAX_RATE",
                                  [](ui::Form& f) { f.setModalResult(ui::ModalResult::Cancel); });
    harness().doubleClick(*form().Label1);
    EXPECT_EQ(table->position(), ui::Position::OwnerFormCenter);
    EXPECT_EQ(form().E_ZEI_RITU->text(), "8");
}

}  // namespace
