#pragma once

class TDM2;

namespace sheets {

// The subtotal key (Shift+F7, Ctrl+S) on the sheet page shown: above the cursor's line a subtotal row is
// inserted that closes the lines above it up to the previous subtotal row with a new group number and their
// sums; on a subtotal row that row is removed and made anew; at the end of the sheet the last group is
// closed. The sheet table is rebuilt in one atomic scope, so an error leaves it as it was.
void subtotalRow(TDM2& dm);

// NAME01 and NAME02 of a subtotal row.
extern const char* const kSubtotalName1;
extern const char* const kSubtotalName2;

}  // namespace sheets
