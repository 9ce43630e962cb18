// Row insert and row delete on the sheet shown.
#include "common/message_form.h"
#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editing/editing_globals.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"

namespace {

using sheets::sqlInt;

const QString kDatedLineRefused = QStringLiteral(u"確認チェック行・変更チェック行は削除できません。");

// The lines below a deleted summary or breakdown line go from M_2W with it; a line without its level number
// has none, and nothing but the line itself is removed.
void deleteLinesBelow(db::Query& q, int level, int large, int middle) {
    if (level == 1 && large > 0) {
        sheets::runSql(q, {"delete from M_2W", "where L_KUBUN=" + sqlInt(large)});
        sheets::commitOn(q);
    } else if (level == 2 && middle > 0) {
        sheets::runSql(
            q, {"delete from M_2W", "where L_KUBUN=" + sqlInt(large), "and M_KUBUN=" + sqlInt(middle)});
        sheets::commitOn(q);
    }
}

// The sheet rows that share the deleted line's level number, or the line alone by its CNT.
void deleteSheetRows(db::Query& q, int level, int number, int cnt) {
    const QString where = number > 0 ? "where " + sheets::levelColumn(level) + "=" + sqlInt(number)
                                     : "where CNT=" + sqlInt(cnt);
    sheets::runSql(q, {"delete from " + sheets::sheetTableName(level), where});
    sheets::commitOn(q);
}

}  // namespace

void TForm1::SB04Click(ui::Component*) {
    if (PageControl1->activePage() == TabSheet1) {
        // The cover edit left runs the cover edits' exit handler.
        for (ui::Edit* e : {E_TOKUISAKI_NAME, NEN01})
            if (e->canFocus()) e->setFocus();
        if (gProgramKey.contains(QLatin1String("QZN"))) E_MITU_NO->setReadOnly(false);
        New1Click(nullptr);
        DM2->screen().showFunctionKeys();
        return;
    }
    const int level = DM2->screen().shownSheet();
    ui::DbGrid* grid = sheetGrid(level);
    if (!grid) return;
    gNoRecalc = 1;
    gActiveSheet = level;
    db::Table& t = *DM2->sheetTable(level);
    gNoRecalc = 0;
    try {
        Button1->click();
    } catch (...) {
        // The line stays in edit with what the user typed, and nothing is inserted; the error display says why.
        gNoRecalc = 1;
        throw;
    }
    gNoRecalc = 1;
    const int place = t.fieldByName("CNT").wholeNumber();
    gSavedRecNo = t.recNo();
    // The new line comes in at the cursor, the lines from there on move down one.
    grid->expectRowsInserted(gSavedRecNo - 1, 1);
    sheets::insertEmptyLine(*DM2, level, place, gSavedRecNo);
    gNoRecalc = 0;
    grid->setSelectedIndex(1);
    t.enableControls();
}

void TForm1::N25Click(ui::Component*) {
    gNoRecalc = 1;
    SB04->click();
    gNoRecalc = 0;
}

void TForm1::SBS_04Click(ui::Component*) {
    DM2->screen().showFunctionKeys();
    Delete1->click();
    DM2->screen().showFunctionKeys();
}

void TForm1::Delete1Click(ui::Component*) {
    if (showMessageBox(1, QStringLiteral(u"行を削除しますか？")) != ui::ModalResult::Ok) return;
    const int large = DM2->IBT_01->fieldByName("L_KUBUN").wholeNumber();
    const int middle = DM2->IBT_02->fieldByName("M_KUBUN").wholeNumber();
    const int level = DM2->screen().shownSheet();
    ui::DbGrid* grid = sheetGrid(level);
    if (!grid) return;
    db::Table& t = *DM2->sheetTable(level);
    if (editing::refusedAsDated(t, kDatedLineRefused)) return;
    if (grid->selectedRows().count() < 2 && !editing::storeOrDropBeforeDelete(*grid, t)) return;
    grid->setSelectedIndex(0);
    gSavedRecNo = t.recNo();
    const editing::RowCommandScope command;
    ui::BookmarkList& selection = grid->selectedRows();

    if (selection.count() < 2) {
        gNoRecalc = 1;
        db::Transaction& local = *DM2->IBQ_touroku2->transaction();
        DM2->IBQ_touroku2_3->transaction()->setActive(false);
        const int cnt = t.fieldByName("CNT").wholeNumber();
        const int summaryRecNo = DM2->IBT_01->active() ? DM2->IBT_01->recNo() : 0;
        // The line, the lines below it in M_2W and the sheet rows of its number go together or not at all:
        // one atomic scope on the sheet table's own transaction.
        db::Query& q = *DM2->IBQ_touroku2;
        try {
            db::AtomicScope scope(local);
            try {
                t.deleteRecord();
            } catch (const db::Error&) {
                // The statements below remove the line.
            }
            if (level == 1) {
                deleteLinesBelow(q, level, large, middle);
                deleteSheetRows(q, level, large, cnt);
            } else if (level == 2) {
                deleteLinesBelow(q, level, large, middle);
                deleteSheetRows(q, level, middle, cnt);
            }
            scope.commit();
        } catch (...) {
            // Nothing was deleted: the sheet shows its line again, and the error display says why.
            sheets::reopenAt(t, gSavedRecNo);
            throw;
        }
        if (level == 1 || level == 2) local.setActive(false);
        if (level == 2) sheets::reopenAt(*DM2->IBT_01, summaryRecNo);
    } else {
        gNoRecalc = 1;
        db::Query& q = *DM2->IBQ_FB2;
        while (selection.count() > 0) {
            t.gotoBookmark(selection.at(selection.count() - 1));
            selection.remove(selection.count() - 1);
            if (editing::refusedAsDated(t, kDatedLineRefused)) continue;
            const int rowLarge = t.fieldByName("L_KUBUN").wholeNumber();
            const int rowMiddle = t.fieldByName("M_KUBUN").wholeNumber();
            t.deleteRecord();
            if (level != 3) {
                q.transaction()->setActive(false);
                deleteLinesBelow(q, level, rowLarge, rowMiddle);
            }
            --gSavedRecNo;
        }
        ++gSavedRecNo;
    }

    t.close();
    t.open();
    sheets::showSheetTotals(*DM2, level, "sum(KIN_03)", "sum(KIN_04)",
                            "where KU_S_KETA >-999 or KU_S_KETA is null");
    grid->setSelectedIndex(0);
    const bool emptied = t.isEmpty();
    if (emptied) SB04->click();
    t.close();
    t.enableControls();
    t.open();
    grid->setSelectedIndex(0);
    t.setRecNo(gSavedRecNo);
    grid->setSelectedIndex(1);
    if (emptied) gNoRecalc = 0;
}
