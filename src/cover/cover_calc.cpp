// The cover's money block: the forward calculation from the estimate amount and the discount, the backward
// one from a typed total, and the handlers of the amount fields, the tax rate and the tax rounding box.
#include "common/number_text.h"
#include "cover/cover_amounts.h"
#include "cover/cover_globals.h"
#include "cover/kept_read.h"
#include "db/query.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "ui/key.h"

namespace {

// A typed text that does not read counts as 0 here: the calculation also runs from code (a call-up, the sheets'
// totals) and must not stop there; the edit itself refuses the text on Enter and when it is left.
double valueOf(const ui::Edit* e) { return TextToNumber(e->text()); }

}  // namespace

int TForm1::coverRoundingFromBox() {
    const std::optional<int> code = cover::taxRoundingOf(ComboBox3->text());
    if (code == cover::kTaxInUnitPrices)
        E_ZEI_RITU->setText(QStringLiteral("0"));
    else if (code)
        gTaxRounding = *code;
    return code.value_or(gTaxRounding);
}

double TForm1::coverNonTaxableSum() {
    db::Query& q = *DM2->IBQ_FB2;
    static cover::KeptRead kept;
    static double keptSum = 0;
    if (kept.holds(q)) return gNonTaxableSum = keptSum;
    kept.forget();
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral(
        "select sum(KIN_04) as KIN_02,sum(KIN_03) as KIN_01,count(S_kubun) as S_kubun from m_2w"));
    // The lines are found through the tax code's index alone: a test of KU_S_KETA that its index could
    // answer ("KU_S_KETA>=0 or KU_S_KETA is null") made the engine read every line through that index.
    q.sql().add("where COALESCE(KU_S_KETA,0)>=0 AND (KAMOKU<=9998 or KAMOKU is null) and " +
                sheets::quantityCountsSql(0) + " and KU_TAX>0");
    q.open();
    gNonTaxableSum = TextToNumber(q.fieldByName(QStringLiteral("KIN_02")).asString());
    kept.keep(q);
    q.close();
    keptSum = gNonTaxableSum;
    return gNonTaxableSum;
}

void TForm1::SB_KEISAN_1Click(ui::Component*) {
    // Other subsystems' tests build the editor without its data module: nothing to look the lines up in.
    if (gCoverCalcHold != 0 || !DM2) return;
    coverRoundingFromBox();
    cover::ForwardInputs in;
    in.estimate = valueOf(E_KIN_01);
    in.discount = valueOf(E_KIN_02);
    // Written first: its change handler runs the calculation once more, inside this one, to its end.
    E_KIN_00->setText(cover::amountText(in.estimate - in.discount));
    // The customer build taxes the whole revised total.
    if (!gProgramKey.contains(QStringLiteral(u"北湊"))) in.nonTaxable = coverNonTaxableSum();
    in.rate = valueOf(E_ZEI_RITU);
    in.budget = valueOf(E_KIN_05);
    in.rounding = gTaxRounding;
    const cover::CoverFigures f = cover::forwardFigures(in);
    E_KAZEI_KIN->setText(f.taxable);
    E_KIN_03->setText(f.tax);
    E_KIN_04->setText(f.total);
    gCoverCalcHold = 1;
    E_ARARI->setText(f.profit);
    E_RIEKIRITU->setText(f.profitRate);
}

void TForm1::SB_KEISAN_2Click(ui::Component*) {
    if (gCoverCalcHold != 0 || !DM2) return;
    const int rounding = coverRoundingFromBox();
    const double estimate = valueOf(E_KIN_01);
    if (estimate <= 0) {
        gCoverCalcHold = 1;
        return;
    }
    cover::BackwardInputs in;
    in.estimate = estimate;
    in.nonTaxable = coverNonTaxableSum();
    in.total = valueOf(E_KIN_04);
    in.rate = valueOf(E_ZEI_RITU);
    in.rounding = rounding;
    E_KIN_02->setText(cover::backwardDiscount(in));
    // A changed revised total runs the forward calculation here, which rewrites the total.
    E_KIN_00->setText(cover::amountText(valueOf(E_KIN_01) - valueOf(E_KIN_02)));
    const double revised = valueOf(E_KIN_00);
    E_KIN_03->setText(cover::amountText(valueOf(E_KIN_04) - revised));
    E_ARARI->setText(cover::amountText(revised - valueOf(E_KIN_05)));
    if (revised > 0) E_RIEKIRITU->setText(cover::percentText(valueOf(E_ARARI) / revised * 100));
    gCoverCalcHold = 1;
}

void TForm1::E_KIN_01Change(ui::Component*) {
    gCoverCalcHold = 0;
    SB_KEISAN_1->click();
}

void TForm1::E_ZEI_RITUChange(ui::Component*) {
    gCoverCalcHold = 0;
    SB_KEISAN_1->click();
}

void TForm1::E_KIN_00Change(ui::Component*) { SB_KEISAN_1->click(); }

void TForm1::E_KIN_02Exit(ui::Component*) {
    gCoverCalcHold = 0;
    SB_KEISAN_1->click();
    gEnterMoves = 1;
}

void TForm1::E_KIN_02KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    gCoverCalcHold = 0;
    SB_KEISAN_1->click();
    E_TOKUISAKI_NAME->setFocus();
}

void TForm1::E_KIN_04KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    gCoverCalcHold = 0;
    SB_KEISAN_2->click();
    Find_jump(true);
    gCoverCalcHold = 0;
    SB_KEISAN_1->click();
}

void TForm1::E_KIN_04KeyUp(ui::Component*, int&, ui::Shift) {
    // A text that does not read stays as typed, to be refused when the total is used or left.
    if (!E_KIN_04->holdsNumber()) return;
    E_KIN_04->setText(cover::amountText(valueOf(E_KIN_04)));
    E_KIN_04->setSelStart(static_cast<int>(E_KIN_04->text().size()));
    E_KIN_04->setSelLength(0);
}

void TForm1::E_ZEI_RITUEnter(ui::Component*) {
    E_ZEI_RITU->setText(text::formatFloat(QStringLiteral("#,###.##"), valueOf(E_ZEI_RITU)));
}

void TForm1::E_ZEI_RITUExit(ui::Component*) { E_ZEI_RITU->setText(cover::percentText(valueOf(E_ZEI_RITU))); }

void TForm1::ComboBox3Change(ui::Component*) {
    gCoverCalcHold = 0;
    // Any pick puts today's rate back in place of the estimate's.
    E_ZEI_RITU->setText(text::floatToStr(gCurrentTaxRate));
    coverRoundingFromBox();
    SB_KEISAN_1->click();
}
