// Commands on all lines at once: select all, clearing every check or change date, deleting the lines with a
// unit but no quantities and amounts.
#include "common/message_form.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"

namespace {

const QString kSelectAll = QStringLiteral(u"全選択");

// Every line of the grid's sheet selected, walked from the last to the first, which ends current; no line is
// recomputed on the way.
void selectEveryLine(ui::DbGrid& grid) {
    db::Dataset* t = grid.dataset();
    if (!t || !t->active() || t->isEmpty()) return;
    t->last();
    grid.setOption(ui::GridOption::MultiSelect, true);
    grid.selectedRows().setCurrentRowSelected(true);
    gNoRecalc = 1;
    while (!t->bof()) {
        grid.selectedRows().setCurrentRowSelected(true);
        t->prior();
    }
    gNoRecalc = 0;
}

// After the question, the date column emptied on every line of M_2W and of the sheet tables, so a sheet
// written back later does not bring the dates back; the sheet shown is opened again on its line.
void clearDates(TDM2& dm, const QString& question, const QString& column) {
    if (showMessageBox(1, question) != ui::ModalResult::Ok) return;
    const int level = dm.screen().shownSheet();
    db::Table* shown = level > 0 ? dm.sheetTable(level) : nullptr;
    if (shown) editing::postPendingEdit(*shown);
    db::Query& q = *dm.IBQ_touroku2;
    {
        db::AtomicScope scope(*q.transaction());
        for (const char* table : {"M_2W", "M_2W1", "M_2W2", "M_2W3"})
            sheets::runSql(q,
                           QStringLiteral("UPDATE %1 set %2=null").arg(QString::fromLatin1(table), column));
        sheets::commitOn(q);
        scope.commit();
    }
    if (!shown || !shown->active()) return;
    const int saved = gNoRecalc;
    gNoRecalc = 1;
    sheets::reopenAt(*shown, shown->recNo());
    gNoRecalc = saved;
}

// The lines with a unit whose quantities lie strictly within ±0.01 (or are empty) and whose amounts are 0 or
// empty; the summary and breakdown sheets keep their lines priced from their children (9998, 9999).
void deleteZeroQuantityLines(TForm1& form, int level) {
    if (showMessageBox(1, QStringLiteral(u"数量０の行を削除しますか？")) != ui::ModalResult::Ok) return;
    TDM2& dm = *DM2;
    db::Table& t = *dm.sheetTable(level);
    // What the grid holds of the current line counts: a quantity just typed keeps its line.
    editing::postPendingEdit(t);
    QStringList lines{
        "DELETE FROM " + sheets::sheetTableName(level) +
        " WHERE ((J_KAZU<0.01 AND J_KAZU>-0.01) or J_KAZU is null) AND ((M_KAZU<0.01 AND "
        "M_KAZU>-0.01) or M_KAZU is null) AND (TAN IS not NULL) AND (KIN_03=0 or KIN_03 IS NULL) "
        "AND (KIN_04=0 or KIN_04 IS NULL)"};
    if (level != 3) lines << "and (KAMOKU<9998 or KAMOKU is null)";
    db::Query& q = *dm.IBQ_touroku2;
    sheets::runSql(q, lines);
    sheets::commitOn(q);
    ui::DbGrid* grid = form.sheetGrid(level);
    if (level == 3) {
        t.close();
        t.open();
        if (grid->canFocus()) grid->setFocus();
    } else {
        if (grid->canFocus()) grid->setFocus();
        t.close();
        t.open();
    }
}

}  // namespace

void TForm1::SBS_10Click(ui::Component*) {
    if (!DM2) return;
    DM2->screen().showFunctionKeys();
    if (!SB09->enabled()) return;
    const int level = DM2->screen().shownSheet();
    if (SBS_10->caption() == kSelectAll && level > 0) {
        selectEveryLine(*sheetGrid(level));
    } else if (PageControl1->activePage() == TabSheet1) {
        clearDates(*DM2, QStringLiteral(u"全ての確認日付を空にしてよろしいですか？"),
                   QStringLiteral("E_DATE02"));
    }
    DM2->screen().showFunctionKeys();
}

void TForm1::SBS_11Click(ui::Component*) {
    if (!DM2) return;
    DM2->screen().showFunctionKeys();
    clearDates(*DM2, QStringLiteral(u"全ての変更日付を空にしてよろしいですか？"), QStringLiteral("E_DATE03"));
    DM2->screen().showFunctionKeys();
}

void TForm1::SpeedButton11Click(ui::Component*) {
    if (DM2) deleteZeroQuantityLines(*this, 1);
}

void TForm1::SpeedButton10Click(ui::Component*) {
    if (DM2) deleteZeroQuantityLines(*this, 2);
}

void TForm1::SpeedButton6Click(ui::Component*) {
    if (DM2) deleteZeroQuantityLines(*this, 3);
}
