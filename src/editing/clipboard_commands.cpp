// Cut, copy and paste of sheet lines through the clipboard table M_2X2, and the selection of every line.
#include "common/message_form.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editing/clipboard.h"
#include "editing/editing_globals.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"

namespace {

const QString kSameLevel = QStringLiteral(u"貼り付け先の階層は、同じ階層にして下さい。");
const QString kDatedLineRefused = QStringLiteral(u"確認チェック行・変更チェック行は切り取りできません。");

void backToWorkingFolder() {
    if (!gCurrentDir.isEmpty()) os::setCurrentDir(gCurrentDir);
}

}  // namespace

void TForm1::Cut1Click(ui::Component*) {
    if (showMessageBox(1, QStringLiteral(u"行を切り取りますか？\n\r貼り付け先は同じ階層にしてください？")) !=
        ui::ModalResult::Ok)
        return;
    gNoRecalc = 1;
    const int level = DM2->screen().shownSheet();
    ui::DbGrid* grid = sheetGrid(level);
    if (!grid) return;
    db::Table& t = *DM2->sheetTable(level);
    // Refused before the clipboard is touched: it keeps what was cut or copied last.
    if (editing::refusedAsDated(t, kDatedLineRefused)) return;
    editing::postPendingEdit(t);
    editing::ensureSourceTable(*DM2);
    const int recNo = t.recNo();
    const editing::RowCommandScope command;
    try {
        db::AtomicScope scope(*DM2->IBQ_touroku2->transaction());
        editing::clearClipboard(*DM2);
        ui::BookmarkList& selection = grid->selectedRows();
        if (selection.count() < 2) {
            const int cnt = t.fieldByName("CNT").wholeNumber();
            editing::clipLine(*DM2, level, cnt, 1, true);
            sheets::removeSheetLine(*DM2, level, cnt);
        } else {
            const int n = selection.count();
            for (int i = 0; selection.count() > 0; ++i) {
                t.gotoBookmark(selection.at(selection.count() - 1));
                selection.remove(selection.count() - 1);
                if (editing::refusedAsDated(t, kDatedLineRefused)) continue;
                const int cnt = t.fieldByName("CNT").wholeNumber();
                editing::clipLine(*DM2, level, cnt, n - i, true);
                sheets::removeSheetLine(*DM2, level, cnt);
            }
        }
        t.close();
        sheets::renumberSheet(*DM2, level);
        scope.commit();
        gClipboardLevel = level;
    } catch (...) {
        sheets::reopenAfterFailure(t, recNo);
        throw;
    }
    gNoRecalc = 1;
    t.open();
    t.setRecNo(recNo);
    gNoRecalc = 0;
    showMessageBox(0, kSameLevel);
}

void TForm1::Copy1Click(ui::Component*) {
    gNoRecalc = 1;
    showMessageBox(0, kSameLevel);
    backToWorkingFolder();
    const int level = DM2->screen().shownSheet();
    ui::DbGrid* grid = sheetGrid(level);
    if (!grid) return;
    db::Table& t = *DM2->sheetTable(level);
    editing::postPendingEdit(t);
    editing::ensureSourceTable(*DM2);
    {
        db::AtomicScope scope(*DM2->IBQ_touroku2->transaction());
        editing::clearClipboard(*DM2);
        const int recNo = t.recNo();
        gNoRecalc = 1;
        const editing::RowCommandScope command;
        ui::BookmarkList& selection = grid->selectedRows();
        if (selection.count() < 2) {
            editing::clipLine(*DM2, level, t.fieldByName("CNT").wholeNumber(), 1, false);
        } else {
            const int n = selection.count();
            for (int i = 0; selection.count() > 0; ++i) {
                t.gotoBookmark(selection.at(selection.count() - 1));
                selection.remove(selection.count() - 1);
                editing::clipLine(*DM2, level, t.fieldByName("CNT").wholeNumber(), n - i, false);
            }
        }
        scope.commit();
        gClipboardLevel = level;
        t.close();
        t.open();
        gNoRecalc = 0;
        t.setRecNo(recNo);
    }
}

void TForm1::N6Click(ui::Component*) {
    gNoRecalc = 1;
    backToWorkingFolder();
    if (editing::clipboardEmpty(*DM2)) return;
    const int level = DM2->screen().shownSheet();
    if ((level == 1 && gClipboardLevel != 1) || (level == 2 && gClipboardLevel != 2)) {
        if (showMessageBox(1, kSameLevel + QStringLiteral(u"\n\r実行しますか？")) != ui::ModalResult::Ok)
            return;
    }
    if (!sheetGrid(gActiveSheet) || level == 0) return;
    db::Table& t = *DM2->sheetTable(level);
    // The blank line opened for the paste and the paste itself go together: a failed paste leaves the sheet
    // as it was, without a blank line.
    const int recNoBefore = t.recNo();
    try {
        db::AtomicScope scope(*DM2->IBQ_touroku2->transaction());
        for (const char* field : {"NAME01", "NAME02", "TAN", "J_KAZU", "M_KAZU", "NAME03", "B_CD"}) {
            if (!t.fieldByName(field).asString().isEmpty()) {
                SB04->click();
                break;
            }
        }
        const int recNo = t.recNo();
        const int position = t.eof() ? 9999 : t.fieldByName("CNT").wholeNumber();
        editing::pasteClipboard(*DM2, level, gClipboardLevel, position, recNo);
        scope.commit();
    } catch (...) {
        sheets::reopenAt(t, recNoBefore);
        throw;
    }
    gNoRecalc = 0;
    Button1->click();
    gSkipRowRecalc = 0;
    gNoRecalc = 0;
}

void TForm1::N13Click(ui::Component*) {
    const int level = DM2->screen().shownSheet();
    ui::DbGrid* grid = sheetGrid(level);
    if (!grid) return;
    // The clipboard's level is what a cut or copy put into it; selecting lines does not change it.
    grid->setOption(ui::GridOption::MultiSelect, true);
    db::Dataset& t = *DM2->sheetTable(level);
    for (t.first(); !t.eof(); t.next()) grid->selectedRows().setCurrentRowSelected(true);
}
