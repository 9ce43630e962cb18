// Key-row commands of row and grid editing; F7, F8 and Shift+F12 are in line_material_keys.cpp.
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "exchange/estimate_line_picker.h"
#include "materials/material_transfer.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"

namespace {

// The sheet tables of the sheet shown opened again parents first (a table still open stays open), the
// parents moved to their noted record numbers (0: left where they are).
void reopenSheetTables(TDM2& dm, int level, int summaryRec, int breakdownRec) {
    const auto reopen = [](db::Table& table, int recNo) {
        if (!table.active()) table.open();
        if (recNo > 0) table.setRecNo(recNo);
    };
    reopen(*dm.IBT_01, summaryRec);
    if (level >= 2) reopen(*dm.IBT_02, breakdownRec);
    if (level == 3 && !dm.IBT_03->active()) dm.IBT_03->open();
}

}  // namespace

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
        reopenSheetTables(*DM2, level, summaryRec, breakdownRec);
        gNoRecalc = 0;
    }
    screen.showFunctionKeys();
}

void TForm1::SBS_08Click(ui::Component*) {
    if (!DM2) return;
    sheets::SheetScreen& screen = DM2->screen();
    screen.showFunctionKeys();
    if (!SB09->enabled()) return;
    const int level = screen.shownSheet();
    if (level == 0 || !bu_tensou) return;
    try {
        Button1->click();
    } catch (const std::exception& e) {
        // The transfer reads names, units and unit prices, which the recalculation leaves as they are.
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
    }
    db::Table& t = *DM2->sheetTable(level);
    if (!t.active() || t.isEmpty()) {
        db::Query& q = *DM2->IBQ_touroku2;
        q.close();
        sheets::resetHandOverTable(q);
        return;
    }
    const int summaryRec = DM2->IBT_01->recNo();
    const int breakdownRec = DM2->IBT_02->recNo();
    sheets::copySheetToHandOver(*DM2, level);
    // The work type of the line the sheet belongs to; on the summary sheet the current line's.
    const db::Table& parent = level == 3 ? *DM2->IBT_02 : *DM2->IBT_01;
    const auto code = [&](const char* field) {
        return QString::number(parent.active() ? parent.fieldByName(QString::fromLatin1(field)).wholeNumber() : 0);
    };
    bu_tensou->E_name1->setText(code("BL_KUBUN"));
    bu_tensou->E_name2->setText(code("BM_KUBUN"));
    bu_tensou->showModal();
    IBTransaction3->setActive(false);
    if (!IBDatabase2->connected()) IBDatabase2->connect();
    if (!IBTransaction2->active()) IBTransaction2->setActive(true);
    const int saved = gNoRecalc;
    gNoRecalc = 1;
    reopenSheetTables(*DM2, level, level >= 2 ? summaryRec : 0, level == 3 ? breakdownRec : 0);
    gNoRecalc = saved;
}
