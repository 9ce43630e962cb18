#pragma once

class TDM2;

// The row events of the sheet tables, besides the new-row event of sheet_rows.h.
namespace sheets {

// Before the cursor leaves a line of the sheet shown that was changed (gNoRecalc 0): the line is posted and
// recomputed by the row recalculation, and gNoRecalc set to 1. Does nothing while gSkipRowRecalc is 1, on a
// sheet whose page is not shown, or on a closed or empty table.
void leaveSheetRow(TDM2& dm, int level);

// After the cursor of a parent table (summary 1, breakdown 2) came to a line, while the page of its child
// sheet is shown: the child sheet's quantities and Shift+F1 follow whether the line is a compound item.
void enterParentRow(TDM2& dm, int parentLevel);

// The child sheet's quantity formats ("#,##0.0000" under a compound item, KAMOKU 777, of the open parent
// table, else "#,##0.00") and the caption of Shift+F1.
void applyParentKind(TDM2& dm, int childLevel);

}  // namespace sheets
