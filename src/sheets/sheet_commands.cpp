// The hidden sheet commands of the editor and the totals' change handlers.
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/row_recalc.h"
#include "sheets/sheet_totals.h"
#include "sheets/take_in.h"
#include "sheets/write_back.h"

namespace {

void showProfit(ui::Edit* estimate, ui::Edit* cost, ui::Edit* profit, ui::Edit* rate) {
    const sheets::ProfitTexts t = sheets::profitTexts(estimate->text(), cost->text());
    profit->setText(t.profit);
    rate->setText(t.rate);
}

}  // namespace

void TForm1::SpeedButton9Click(ui::Component*) { sheets::takeInSummary(*DM2); }
void TForm1::SpeedButton16Click(ui::Component*) { sheets::takeInBreakdown(*DM2); }
void TForm1::SpeedButton18Click(ui::Component*) { sheets::takeInDetail(*DM2); }
void TForm1::SpeedButton12Click(ui::Component*) { sheets::writeBackSummary(*DM2); }
void TForm1::SpeedButton15Click(ui::Component*) { sheets::writeBackBreakdown(*DM2); }
void TForm1::SpeedButton17Click(ui::Component*) { sheets::writeBackDetail(*DM2); }
void TForm1::Button1Click(ui::Component*) { sheets::recalcRow(*DM2); }

void TForm1::E_KIN_MITU1Change(ui::Component*) {
    if (E_KIN_01) E_KIN_01->setText(E_KIN_MITU1->text());
    if (E_KIN_05) E_KIN_05->setText(E_KIN_JITU1->text());
    showProfit(E_KIN_MITU1, E_KIN_JITU1, E_KIN_ARARI1, E_KIN_RITU1);
    if (SB_KEISAN_1) SB_KEISAN_1->click();
}

void TForm1::E_KIN_MITU2Change(ui::Component*) {
    showProfit(E_KIN_MITU2, E_KIN_JITU2, E_KIN_ARARI2, E_KIN_RITU2);
}

void TForm1::E_KIN_MITU3Change(ui::Component*) {
    showProfit(E_KIN_MITU3, E_KIN_JITU3, E_KIN_ARARI3, E_KIN_RITU3);
}
