#include "sheets/sheet_row_events.h"

#include "db/table.h"
#include "sheets/dm2.h"
#include "sheets/row_recalc.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"

namespace sheets {

namespace {

constexpr int kCompoundItem = 777;

// The error path of the row leave moves the cursor itself; that move must not leave the row again.
bool leaving = false;

}  // namespace

void leaveSheetRow(TDM2& dm, int level) {
    if (gSkipRowRecalc == 1 || leaving) return;
    db::Table& t = *dm.sheetTable(level);
    if (dm.screen().shownSheet() != level || gNoRecalc != 0 || !t.active() || t.isEmpty()) return;
    leaving = true;
    struct Left {
        ~Left() { leaving = false; }
    } left;
    // A line the database refuses (a character it cannot store, a text too long for its column) stays in
    // edit with what the user typed, and the move does not happen; the error display says why.
    t.edit();
    t.post();
    t.edit();
    try {
        recalcRow(dm);
        // The move that follows starts from a line in browse state.
        t.post();
        gNoRecalc = 1;
    } catch (...) {
        // The line was stored before the recalculation; the sheet is shown again from the table.
        try {
            t.close();
            gNoRecalc = 0;
            t.open();
            t.last();
        } catch (...) {
            // The next take-in or grid entry opens the table again; the first failure is the one reported.
        }
        while (t.controlsDisabled()) t.enableControls();
        throw;
    }
}

void enterParentRow(TDM2& dm, int parentLevel) {
    if (dm.screen().shownSheet() != parentLevel + 1) return;
    applyParentKind(dm, parentLevel + 1);
}

void applyParentKind(TDM2& dm, int childLevel) {
    const db::Table& parent = *dm.sheetTable(childLevel - 1);
    const bool compound = parent.active() && parent.fieldByName("KAMOKU").wholeNumber() == kCompoundItem;
    dm.screen().setLabourRateKey(compound);
    // The display formats apply at the next paint; the table stays open on its line.
    db::Table& child = *dm.sheetTable(childLevel);
    for (const char* q : {"J_KAZU", "M_KAZU"}) {
        db::Field& f = child.fieldByName(q);
        f.setDisplayFormat(compound ? QStringLiteral("#,##0.0000;-#,##0.0000;#")
                                    : QStringLiteral("#,##0.00;-#,##0.00;#"));
        f.setEditFormat(compound ? QStringLiteral("#.####") : QStringLiteral("#.##"));
    }
}

}  // namespace sheets
