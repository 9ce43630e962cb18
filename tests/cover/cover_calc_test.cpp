// The money block as a user meets it: amounts arriving from the sheets, a discount or a total typed, the
// rate and the rounding changed, the figures on screen.
#include <gtest/gtest.h>
#include <ostream>

#include "cover/cover_globals.h"
#include "cover_fixture.h"
#include "db/database.h"
#include "db/query.h"
#include "editor/globals.h"
#include "support/temp_database.h"
#include "ui/measure.h"
#include "ui/qt_print.h"

namespace {

using ui::Key;
using namespace Qt::StringLiterals;

// The frame and margins of an edit around its text, in pixels.
constexpr int kFrame = 8;

// An estimate of 1,000,000 with a budget of 600,000 carried to the cover, at 10 % cut toward zero.
class CoverCalc : public CoverFixture {
  protected:
    void SetUp() override {
        CoverFixture::SetUp();
        form().E_ZEI_RITU->setText("10");
        carry("1,000,000", "600,000");
    }
    // What the summary sheet's totals do: both amounts written, then the calculation run.
    void carry(const QString& estimate, const QString& budget) {
        gCoverCalcHold = 1;
        form().E_KIN_05->setText(budget);
        form().E_KIN_01->setText(estimate);
        gCoverCalcHold = 0;
        form().SB_KEISAN_1->click();
    }
    ui::ComboBox& rounding() { return *form().ComboBox3; }
};

TEST_F(CoverCalc, ATypedDiscountCountsOnEnterAndTheFocusGoesToTheCustomer) {
    EXPECT_EQ(figures(), QStringList({"1,000,000", "1,000,000", "100,000", "1,100,000", "400,000", "40.00"}));
    typeInto(*form().E_KIN_02, "50000");
    EXPECT_EQ(form().E_KIN_04->text(), "1,100,000");
    press(Key::Return);
    EXPECT_EQ(figures(), QStringList({"950,000", "950,000", "95,000", "1,045,000", "350,000", "36.84"}));
    EXPECT_EQ(form().E_KIN_02->text(), "50,000");
    EXPECT_EQ(focusedName(), "E_TOKUISAKI_NAME");
    EXPECT_EQ(gCoverCalcHold, 1);
}

TEST_F(CoverCalc, LeavingTheDiscountCountsItAndEnterMovesAgain) {
    typeInto(*form().E_KIN_02, "100000");
    EXPECT_EQ(gEnterMoves, 0);
    harness().click(*form().E_MITU_NO);
    EXPECT_EQ(form().E_KIN_04->text(), "990,000");
    EXPECT_EQ(gEnterMoves, 1);
}

// The amount boxes show every digit of an amount up to the largest of a line; a total past it (the sum of
// many large lines) says that it is too large rather than show part of its digits, while the box keeps the
// figure for the calculation, the save and the files. With the focus a box shows its figure.
TEST_F(CoverCalc, AnAmountBoxShowsEveryDigitOrSaysTheTotalIsTooLarge) {
    ui::Edit* const boxes[] = {form().E_KIN_01, form().E_KIN_02, form().E_KIN_00, form().E_KAZEI_KIN,
                               form().E_KIN_03, form().E_KIN_04, form().E_KIN_05, form().E_ARARI};
    const ui::Font font = form().E_KIN_01->font();
    for (ui::Edit* e : boxes)
        EXPECT_LE(ui::measure::width(u"-999,999,999,999,999"_s, font) + kFrame, e->width())
            << e->name().toStdString();

    // The total with its tax the largest amount, the gross profit below zero.
    carry(u"909,090,909,090,909"_s, u"999,999,999,999,999"_s);
    EXPECT_EQ(form().E_KIN_04->text(), u"999,999,999,999,999"_s);
    EXPECT_EQ(form().E_ARARI->text(), u"-90,909,090,909,090"_s);
    for (ui::Edit* e : boxes) EXPECT_EQ(e->shownText(), e->text()) << e->name().toStdString();

    carry(u"9,999,999,800,003,000"_s, u"600,000"_s);
    const QString tooLarge = u"金額が大きすぎます"_s;
    EXPECT_EQ(form().E_KIN_01->text(), u"9,999,999,800,003,000"_s);
    for (ui::Edit* e :
         {form().E_KIN_01, form().E_KIN_00, form().E_KAZEI_KIN, form().E_KIN_04, form().E_ARARI})
        EXPECT_EQ(e->shownText(), tooLarge) << e->name().toStdString();
    // The tax of it is within the largest: every digit.
    EXPECT_EQ(form().E_KIN_03->text(), u"999,999,980,000,300"_s);
    EXPECT_EQ(form().E_KIN_03->shownText(), form().E_KIN_03->text());
    EXPECT_EQ(form().E_KIN_05->shownText(), u"600,000"_s);

    // The total typed over: its figure shows while it has the focus.
    harness().click(*form().E_KIN_04);
    EXPECT_EQ(form().E_KIN_04->shownText(), form().E_KIN_04->text());
    harness().click(*form().E_MITU_NO);
    EXPECT_EQ(form().E_KIN_04->shownText(), tooLarge);
}

struct ExemptRow {
    const char* name;
    QStringList lines;  // columns;values of M_2W lines
    const char* taxable;
    const char* total;
};
void PrintTo(const ExemptRow& r, std::ostream* os) { *os << r.name; }

class ExemptLines : public CoverCalc, public ::testing::WithParamInterface<ExemptRow> {};

TEST_P(ExemptLines, AreLeftOutOfTheTaxableAmount) {
    int cnt = 0;
    for (const QString& line : GetParam().lines)
        addLine(++cnt, line.section(';', 0, 0), line.section(';', 1));
    carry("1,000,000", "");
    EXPECT_EQ(form().E_KAZEI_KIN->text(), GetParam().taxable);
    EXPECT_EQ(form().E_KIN_04->text(), GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExemptLines,
    ::testing::Values(
        ExemptRow{"exempt_line", {"KIN_04,KU_TAX,M_KAZU;30000,1,1"}, "970,000", "1,097,000"},
        ExemptRow{"exempt_by_cost_quantity_only",
                  {"KIN_04,KU_TAX,M_KAZU,J_KAZU;30000,1,0,2"},
                  "970,000",
                  "1,097,000"},
        ExemptRow{"lines_of_every_level",
                  {"L_KUBUN,KIN_04,KU_TAX,M_KAZU;1,20000,1,1",
                   "L_KUBUN,M_KUBUN,S_KUBUN,KIN_04,KU_TAX,M_KAZU;2,1,1,5000,1,3"},
                  "975,000",
                  "1,097,500"},
        ExemptRow{"exempt_four_decimal_line",
                  {"KIN_04,KU_TAX,M_KAZU,KU_S_KETA;30000,2,1,4"},
                  "970,000",
                  "1,097,000"},
        ExemptRow{"taxed_line", {"KIN_04,KU_TAX,M_KAZU;30000,0,1"}, "1,000,000", "1,100,000"},
        ExemptRow{"exempt_subtotal_row",
                  {"KIN_04,KU_TAX,M_KAZU,KU_S_KETA;30000,1,1,-999"},
                  "1,000,000",
                  "1,100,000"},
        ExemptRow{"exempt_without_quantities", {"KIN_04,KU_TAX,M_KAZU;30000,1,0"}, "1,000,000", "1,100,000"},
        ExemptRow{"exempt_above_account_9998",
                  {"KIN_04,KU_TAX,M_KAZU,KAMOKU;30000,1,1,9999"},
                  "1,000,000",
                  "1,100,000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The exempt sum read for one calculation serves the next ones while nothing changed the lines; a change
// made through any connection to the working database counts at the next calculation.
struct LineChange {
    const char* name;
    bool anotherConnection;  // else the editor's own
    const char* statement;
    const char* taxable;
    const char* total;
};
void PrintTo(const LineChange& c, std::ostream* os) { *os << c.name; }

class ChangedLines : public CoverCalc, public ::testing::WithParamInterface<LineChange> {};

TEST_P(ChangedLines, CountAtTheNextCalculation) {
    addLine(1, "KIN_04,KU_TAX,M_KAZU", "30000,1,1");
    carry("1,000,000", "");
    ASSERT_EQ(form().E_KAZEI_KIN->text(), "970,000");
    // Work on the shared database between the two leaves the lines as they are.
    runShared({"DELETE FROM LOOK_KIHON WHERE CD=10001"});
    if (GetParam().anotherConnection)
        testsupport::withDatabase(form().IBDatabase2->attachName(), [](db::Query& q) {
            q.sql().setText(QString::fromLatin1(GetParam().statement));
            q.execSQL();
        });
    else
        runLocal({QString::fromLatin1(GetParam().statement)});
    carry("1,000,000", "");
    EXPECT_EQ(form().E_KAZEI_KIN->text(), GetParam().taxable);
    EXPECT_EQ(form().E_KIN_04->text(), GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ChangedLines,
    ::testing::Values(
        LineChange{"an_amount_through_the_editors_connection", false, "UPDATE M_2W SET KIN_04=50000", "950,000",
                   "1,095,000"},
        LineChange{"an_amount_through_another_connection", true, "UPDATE M_2W SET KIN_04=50000", "950,000",
                   "1,095,000"},
        LineChange{"a_line_added_through_another_connection", true,
                   "INSERT INTO M_2W (CNT,KIN_04,KU_TAX,M_KAZU) VALUES (2,20000,1,1)", "950,000", "1,095,000"},
        LineChange{"the_exemption_taken_away_through_another_connection", true, "UPDATE M_2W SET KU_TAX=0",
                   "1,000,000", "1,100,000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoverCalc, TheCustomerBuildTaxesTheWholeRevisedTotal) {
    addLine(1, "KIN_04,KU_TAX,M_KAZU", "30000,1,1");
    gProgramKey = QStringLiteral(u"TAKUMO北湊");
    carry("1,000,000", "");
    EXPECT_EQ(form().E_KAZEI_KIN->text(), "1,000,000");
    EXPECT_EQ(form().E_KIN_04->text(), "1,100,000");
}

TEST_F(CoverCalc, TaxInUnitPricesZeroesTheRateAndKeepsItZero) {
    gCurrentTaxRate = 10;
    harness().pickItem(rounding(), 3);
    EXPECT_EQ(rounding().text(), QStringLiteral(u"単価内税"));
    EXPECT_EQ(form().E_ZEI_RITU->text(), "0");
    EXPECT_EQ(form().E_KIN_03->text(), "");
    EXPECT_EQ(form().E_KIN_04->text(), form().E_KIN_00->text());
    form().E_ZEI_RITU->setText("8");
    EXPECT_EQ(form().E_ZEI_RITU->text(), "0");
    EXPECT_EQ(form().E_KIN_04->text(), "1,000,000");
}

TEST_F(CoverCalc, PickingARoundingPutsTodaysRateBackAndCountsWithIt) {
    form().E_ZEI_RITU->setText("8.00");
    addLine(1, "KIN_04,KU_TAX,M_KAZU", "12345,1,1");  // taxable 987,655: tax 98,765.5 at 10 %
    carry("1,000,000", "");
    EXPECT_EQ(form().E_KIN_03->text(), "79,012");
    harness().pickItem(rounding(), 2);
    EXPECT_EQ(form().E_ZEI_RITU->text(), "10");
    EXPECT_EQ(gTaxRounding, 2);
    EXPECT_EQ(form().E_KIN_03->text(), "98,766");
    harness().pickItem(rounding(), 0);
    EXPECT_EQ(gTaxRounding, -1);
    EXPECT_EQ(form().E_KIN_03->text(), "98,765");
}

TEST_F(CoverCalc, WhileHeldTheCalculationChangesNothing) {
    const QStringList before = figures();
    form().E_KIN_02->setText("50,000");
    gCoverCalcHold = 1;
    form().SB_KEISAN_1->click();
    form().SB_KEISAN_2->click();
    EXPECT_EQ(figures(), before);
}

TEST_F(CoverCalc, TheRateShowsBareWhileEnteredAndWithTwoDecimalsWhenLeft) {
    form().E_ZEI_RITU->setText("10.00");
    harness().click(*form().E_ZEI_RITU);
    EXPECT_EQ(form().E_ZEI_RITU->text(), "10");
    typeInto(*form().E_ZEI_RITU, "8");
    EXPECT_EQ(form().E_KIN_03->text(), "80,000");
    harness().click(*form().E_KOUJI_NAME);
    EXPECT_EQ(form().E_ZEI_RITU->text(), "8.00");
    EXPECT_EQ(form().E_KIN_04->text(), "1,080,000");
}

TEST_F(CoverCalc, AnEmptyEstimateLeavesEveryFigureEmpty) {
    carry("", "");
    EXPECT_EQ(figures(), QStringList({"", "", "", "", "", ""}));
}

TEST_F(CoverCalc, TypingATotalGroupsItAtEveryKeyAndTakesWholeYenOnly) {
    typeInto(*form().E_KIN_04, "1234");
    EXPECT_EQ(form().E_KIN_04->text(), "1,234");
    harness().typeText("5.");
    EXPECT_EQ(form().E_KIN_04->text(), "12,345");
    EXPECT_EQ(form().E_KIN_04->selStart(), 6);
}

struct TotalRow {
    const char* name;
    int rounding;  // item of ComboBox3
    const char* typed;
    const char* discount;
    const char* total;  // shown at the end
};
void PrintTo(const TotalRow& r, std::ostream* os) { *os << r.name; }

class TypedTotal : public CoverCalc, public ::testing::WithParamInterface<TotalRow> {};

TEST_P(TypedTotal, GivesTheDiscountAndTheForwardFigures) {
    rounding().setItemIndex(GetParam().rounding);
    typeInto(*form().E_KIN_04, GetParam().typed);
    press(Key::Return);
    EXPECT_EQ(form().E_KIN_02->text(), GetParam().discount);
    EXPECT_EQ(form().E_KIN_04->text(), GetParam().total);
    EXPECT_EQ(focusedName(), "NEN01");
}

INSTANTIATE_TEST_SUITE_P(
    Totals, TypedTotal,
    ::testing::Values(TotalRow{"cut_stays_as_typed", 0, "1045000", "50,000", "1,045,000"},
                      TotalRow{"half_a_yen_off", 2, "1045000", "50,001", "1,044,999"},
                      TotalRow{"above_the_estimate", 0, "1210000", "-100,000", "1,210,000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoverCalc, ATypedTotalWithoutAnEstimateComputesNothing) {
    carry("", "");
    typeInto(*form().E_KIN_04, "500000");
    press(Key::Return);
    EXPECT_EQ(form().E_KIN_02->text(), "");
    EXPECT_EQ(form().E_KIN_04->text(), "");
}

// Letters in an amount or the rate, then Enter or Tab: refused with a sentence naming the field, the letters
// kept and the focus on the field for the user to correct them; nothing is counted from them.
TEST_F(CoverCalc, LettersInATypedAmountOrTheRateAreRefusedByNameAndKept) {
    struct Row {
        ui::Edit* TForm1::*edit;
        const char16_t* label;
        int key;
    };
    const Row rows[] = {{&TForm1::E_KIN_02, u"値引金額", Key::Return}, {&TForm1::E_KIN_02, u"値引金額", Key::Tab},
                        {&TForm1::E_KIN_04, u"合計金額", Key::Return}, {&TForm1::E_KIN_04, u"合計金額", Key::Tab},
                        {&TForm1::E_ZEI_RITU, u"消費税率", Key::Return}, {&TForm1::E_ZEI_RITU, u"消費税率", Key::Tab}};
    for (const Row& r : rows) {
        ui::Edit& e = *(form().*r.edit);
        SCOPED_TRACE(e.name().toStdString() + " " + std::to_string(r.key));
        const QString before = e.text();
        const QString refusal =
            QStringLiteral(u"「%1」に入力された文字は数値として読めません。数値を入力してください。").arg(QString::fromUtf16(r.label));
        typeInto(e, "12a");
        const QStringList figuresBefore = figures();
        harness().script().expectError(refusal);
        press(r.key);
        harness().script().verifyDone();
        EXPECT_EQ(e.text(), "12a");
        EXPECT_EQ(focusedName(), e.name());
        EXPECT_EQ(figures(), figuresBefore);
        // Corrected, the field is left as before.
        e.setText(before);
        harness().click(*form().E_TOKUISAKI_NAME);
        EXPECT_EQ(focusedName(), "E_TOKUISAKI_NAME");
    }
    // The calculation that code runs (the sheets' totals, a call-up) counts such a text as 0 and goes on.
    form().E_KIN_02->setText("12a");
    EXPECT_NO_THROW(carry("2,000,000", "600,000"));
    EXPECT_EQ(form().E_KIN_00->text(), "2,000,000");
}

}  // namespace
