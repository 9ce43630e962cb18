// 前行コピー: the line above the cursor copied right below itself, with its lines below.
#include "db/query.h"
#include "db/table.h"
#include "editing/editing_globals.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"

namespace {

// The CNT of the line above the one with the CNT; false when there is none.
bool lineAbove(TDM2& dm, int level, int cnt, int& above) {
    db::Query& q = *dm.IBQ_CHK;
    sheets::openSql(q, {"select max(CNT) as CNT from " + sheets::sheetTableName(level) + " where CNT<" +
                        sheets::sqlInt(cnt)});
    const bool found = !q.fieldByName("CNT").isNull();
    above = q.fieldByName("CNT").wholeNumber();
    q.close();
    return found;
}

}  // namespace

void TForm1::SBS_05Click(ui::Component*) {
    if (!DM2) return;
    TDM2& dm = *DM2;
    dm.screen().showFunctionKeys();
    const int level = dm.screen().shownSheet();
    if (level == 0) return;
    db::Table& t = *dm.sheetTable(level);
    if (t.isEmpty() || t.recNo() <= 1) return;
    gSavedRecNo = t.recNo();
    const int current = t.fieldByName("CNT").wholeNumber();
    try {
        // What the grid holds of the line is stored, and the move off it recomputes it.
        editing::storeLine(t);
        t.prior();
        t.next();
        int source = 0;
        if (!lineAbove(dm, level, current, source)) return;
        sheets::copyLineBelow(dm, level, source, gSavedRecNo);
    } catch (...) {
        // Lines are recomputed again after a failed copy; the failure itself goes on to the error display.
        gNoRecalc = 0;
        throw;
    }
    gNoRecalc = 0;
    dm.screen().showFunctionKeys();
    // The copy stands at the cursor's place; the move there recomputes the first line and the totals.
    t.setRecNo(gSavedRecNo);
}
