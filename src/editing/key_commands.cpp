// Key-row commands of row and grid editing.
#include "app/form1.h"
#include "db/table.h"
#include "db/transaction.h"
#include "exchange/estimate_line_picker.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"

void TForm1::SB07Click(ui::Component*) {}

void TForm1::SB08Click(ui::Component*) {
    // F8 reaches the key whatever its state; the face-to-face mode disables it.
    if (!SB08->enabled()) return;
    if (PageControl1->activePage() == TabSheet1) {
        if (SB08->caption() == QStringLiteral(u"過去単価")) takePastPrices();
        return;
    }
}

void TForm1::SBS_06Click(ui::Component*) {
    if (!DM2) return;
    sheets::SheetScreen& screen = DM2->screen();
    if (PageControl1->activePage() == TabSheet1) {
        screen.showFunctionKeys();
        return;
    }
    db::Query& q = *DM2->IBQ_touroku2;
    sheets::runSql(q, QStringLiteral("delete from M_2X"));
    sheets::commitOn(q);
    screen.showFunctionKeys();
    if (!SB09->enabled()) return;
    const int level = screen.shownSheet();
    if (level == 0 || !Form_mitu_sel) return;
    db::Table& t = *DM2->sheetTable(level);
    const int summaryRec = DM2->IBT_01->recNo();
    const int breakdownRec = DM2->IBT_02->active() ? DM2->IBT_02->recNo() : 0;
    if (!t.active()) {
        screen.showFunctionKeys();
        return;
    }
    gAppendAtEnd = t.isEmpty() || t.eof() ? 1 : 0;
    if (Form_mitu_sel->showModal() == ui::ModalResult::Ok) {
        gNoRecalc = 1;
        Button2->click();
        gNoRecalc = 0;
    } else {
        // Nothing taken: the sheet tables open again on their lines.
        gNoRecalc = 1;
        if (!IBTransaction2->active()) IBTransaction2->setActive(true);
        const auto reopen = [](db::Table& table, int recNo) {
            if (!table.active()) table.open();
            if (recNo > 0) table.setRecNo(recNo);
        };
        reopen(*DM2->IBT_01, summaryRec);
        if (level >= 2) reopen(*DM2->IBT_02, breakdownRec);
        if (level == 3 && !DM2->IBT_03->active()) DM2->IBT_03->open();
        gNoRecalc = 0;
    }
    screen.showFunctionKeys();
}

void TForm1::SBS_08Click(ui::Component*) {}

void TForm1::SBS_12Click(ui::Component*) {}
