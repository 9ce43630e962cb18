// The editor's rate-change command: the dialog filled from the cover or the sheet line, the cover totals
// and the sheets brought up to date after it, whatever closed it.
#include <gtest/gtest.h>

#include "common/testing/message_script.h"
#include "db/table.h"
#include "editor/globals.h"
#include "rate_change_fixture.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace {

using namespace Qt::StringLiterals;

class RateCommand : public RateChangeFixture {
  protected:
    void SetUp() override {
        RateChangeFixture::SetUp();
        line(1, 1, 0, 0, u"'躯体工事'"_s, "1", "1000", "1000", "700", "700", "9999");
        line(2, 1, 1, 0, u"'型枠'"_s, "1", "1000", "1000", "700", "700", "9998");
        line(3, 1, 1, 1, u"'合板'"_s, "10", "100", "1000", "70", "700");
        line(4, 2, 0, 0, u"'仕上工事'"_s, "1", "1200000", "1200000", "0", "0");
        line(5, 3, 0, 0, u"'値引'"_s, "0", "5000", "5000", "0", "0");
        line(6, 4, 0, 0, u"'小計'"_s, "null", "null", "1206000", "null", "700", "null", "-999");
    }
    db::Table& summary() { return *DM2->IBT_01; }
    db::Table& breakdown() { return *DM2->IBT_02; }
    QString field(db::Table& t, const char* name) { return t.fieldByName(QString::fromUtf8(name)).displayText(); }
};

TEST_F(RateCommand, OnTheCoverOffersTheWholeEstimateAndSumsTheSummaryLinesAfterACancel) {
    form().E_KIN_01->setText("12,345,678");
    form().E_KIN_05->setText("9,000,000");
    form().E_ARARI->setText("x");
    inDialog([&](TForm_kakeritu& d) {
        for (ui::Edit* e : {d.KIN_MITU_1, d.KIN_MITU_2, d.KIN_MITU_3, d.E_KIN_01}) EXPECT_EQ(e->text(), "12,345,678");
        for (ui::Edit* e : {d.KIN_JITU_1, d.KIN_JITU_2, d.KIN_JITU_3, d.E_KIN_05}) EXPECT_EQ(e->text(), "9,000,000");
        EXPECT_EQ(d.Label1->caption(), u"全工種を再計算します。"_s);
        EXPECT_EQ(gNoRecalc, 1);
        harness().click(*d.BitBtn1);
    });
    pressShiftF9();
    // Summary lines with a quantity: the line of 0 quantities and the subtotal row drop out.
    EXPECT_EQ(form().E_KIN_01->text(), "1,201,000");
    EXPECT_EQ(form().E_KIN_05->text(), "700");
    EXPECT_NE(form().E_ARARI->text(), "x") << "the cover calculation ran";
    EXPECT_EQ(gNoRecalc, 1) << "the key on the cover leaves the dialog's guard";
    EXPECT_EQ(focusedName(), "NEN01");
    EXPECT_EQ(gLastFocused, form().NEN01);
    EXPECT_TRUE(form().ToolBar3->visible());
    EXPECT_FALSE(form().ToolBar1->visible());
}

TEST_F(RateCommand, TheMenuItemRunsTheCommandInsideTheRecalculationGuard) {
    EXPECT_TRUE(form().N7->enabled());
    inDialog([&](TForm_kakeritu& d) {
        EXPECT_EQ(gNoRecalc, 1);
        harness().closeBox(d);
    });
    harness().pressKey(ui::Key::letter('K'), ui::Shift::Ctrl);
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(form().E_KIN_01->text(), "1,201,000");
}

TEST_F(RateCommand, FaceToFaceModeAndTheDetailPageOnlyBringTheMainToolbarBack) {
    form().E_KIN_01->setText("5");
    form().SB09->setEnabled(false);
    pressShiftF9();
    EXPECT_EQ(form().E_KIN_01->text(), "5");
    form().SB09->setEnabled(true);

    form().PageControl1->setActivePage(form().TabSheet4);
    form().ToolBar1->show();
    form().ToolBar3->hide();
    form().SBS_09->click();
    EXPECT_TRUE(form().ToolBar3->visible());
    EXPECT_FALSE(form().ToolBar1->visible());
    EXPECT_EQ(form().PageControl1->activePage(), form().TabSheet4);
    // No dialog was shown: the script expects none.
}

// A line priced on its own, repriced while the dialog is open, keeps its new price when the sheets are
// taken in again; the line typed on the sheet before the command reached M_2W first.
TEST_F(RateCommand, OnTheSummaryPageOffersTheCurrentLineAndTakesTheSheetsInAnew) {
    form().PageControl1->setActivePage(form().TabSheet2);
    summary().setRecNo(2);
    ASSERT_EQ(field(summary(), "L_KUBUN"), "2");
    summary().edit();
    summary().fieldByName("NAME02").setString(u"内装"_s);
    summary().post();
    harness().trace().clear();
    inDialog([&](TForm_kakeritu& d) {
        EXPECT_EQ(d.KIN_MITU_1->text(), "1,200,000");
        EXPECT_EQ(d.E_KIN_01->text(), "1,200,000");
        EXPECT_EQ(d.KIN_JITU_3->text(), "");
        EXPECT_EQ(d.E_KIN_05->text(), "");
        EXPECT_EQ(d.Label1->caption(), u"仕上工事を再計算します。"_s);
        EXPECT_EQ(localRows("select NAME02 from M_2W where L_KUBUN=2 and M_KUBUN=0").at(0).at("NAME02"), u"内装"_s);
        runLocal({"UPDATE M_2W set KIN_02=1500000,KIN_04=1500000 where L_KUBUN=2"});
        harness().click(*d.BitBtn1);
    });
    pressShiftF9();
    EXPECT_EQ(form().PageControl1->activePage(), form().TabSheet2);
    EXPECT_EQ(summary().recNo(), 2);
    EXPECT_EQ(field(summary(), "見積金額"), "1,500,000");
    EXPECT_EQ(figures(2, 0, 0), "1500000/1500000 0/0");
    EXPECT_EQ(form().E_KIN_01->text(), "1,501,000");
    EXPECT_EQ(gActiveSheet, sheets::kSummary);
    EXPECT_EQ(gNoRecalc, 0);
    // Written back once before the dialog; after it the breakdown lines in and back once.
    EXPECT_EQ(clicks("SpeedButton12"), 1);
    EXPECT_EQ(clicks("SpeedButton16"), 1);
    EXPECT_EQ(clicks("SpeedButton15"), 1);
}

TEST_F(RateCommand, OnTheBreakdownPageOffersTheCurrentLineAndReturnsToIt) {
    form().PageControl1->setActivePage(form().TabSheet2);
    form().PageControl1->setActivePage(form().TabSheet3);
    ASSERT_EQ(field(breakdown(), "NAME01"), u"型枠"_s);
    harness().trace().clear();
    inDialog([&](TForm_kakeritu& d) {
        EXPECT_EQ(d.KIN_MITU_2->text(), "1,000");
        EXPECT_EQ(d.KIN_JITU_1->text(), "700");
        EXPECT_EQ(d.Label1->caption(), u"型枠を再計算します。"_s);
        runLocal({"UPDATE M_2W set KIN_02=110,KIN_04=1100 where S_KUBUN=1"});
        harness().click(*d.BitBtn1);
    });
    pressShiftF9();
    EXPECT_EQ(form().PageControl1->activePage(), form().TabSheet3);
    EXPECT_EQ(field(breakdown(), "NAME01"), u"型枠"_s);
    EXPECT_EQ(field(breakdown(), "見積金額"), "1,100") << "rolled up from the repriced detail line";
    EXPECT_EQ(figures(1, 1, 1), "110/1100 70/700");
    EXPECT_EQ(gActiveSheet, sheets::kBreakdown);
    EXPECT_EQ(clicks("SpeedButton15"), 1);
    EXPECT_EQ(clicks("SpeedButton18"), 1);
    EXPECT_EQ(clicks("SpeedButton17"), 1);
}

TEST_F(RateCommand, ASecondShowingOffersWhatTheFirstLeft) {
    form().E_KIN_01->setText("1,000");
    inDialog([&](TForm_kakeritu& d) {
        d.E_RITU_1->setText("80");
        d.RadioGroup1->setItemIndex(2);
        d.RadioGroup2->setItemIndex(0);
        hover(*d.SB_1);
        leave(*d.SB_1);
        EXPECT_EQ(d.E_KIN_02->text(), "800");
        harness().click(*d.BitBtn1);
    });
    pressShiftF9();
    inDialog([&](TForm_kakeritu& d) {
        EXPECT_EQ(d.E_RITU_1->text(), "80");
        EXPECT_EQ(d.E_RITU_5->text(), "25");
        EXPECT_EQ(d.RadioGroup1->itemIndex(), 2);
        EXPECT_EQ(d.RadioGroup2->itemIndex(), 0);
        EXPECT_EQ(d.E_KIN_02->text(), "800");
        EXPECT_EQ(d.E_KIN_01->text(), "1,201,000") << "the amounts are the cover's of this showing";
        harness().click(*d.BitBtn1);
    });
    pressShiftF9();
}

TEST_F(RateCommand, AFailingTotalsStatementIsShownOnce) {
    form().E_KIN_01->setText("7");
    // The index on the empty-line expression names J_KAZU: it goes first, so the column can be renamed.
    runLocal({"DROP INDEX M_2W_EMPTY", "ALTER TABLE M_2W ALTER COLUMN J_KAZU TO J_KAZU_GONE"});
    cancelDialog();
    harness().script().expectError(u"見積金額を集計できませんでした。"_s);
    pressShiftF9();
    EXPECT_EQ(form().E_KIN_01->text(), "7");
}

}  // namespace
