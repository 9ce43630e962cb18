#pragma once

#include "editor/globals.h"

// Program-wide values of the estimate sheets. One GUI thread uses them all.

// Sheet level last shown: 1 summary, 2 breakdown, 3 detail, 0 on the cover. The next page's show handler
// writes that sheet back.
inline int gActiveSheet = 0;
// 1: the sheet tables compute their amounts whatever page is shown.
inline int gForceSheetCalc = 0;
// Sheet take-ins since the start-up.
inline int gTakeInCount = 0;
// Work-type codes the material picker opens at.
inline int gContextLargeCode = 0;
inline int gContextMiddleCode = 0;
// 1: leaving a sheet line neither saves nor recomputes it (the row commands set it).
inline int gSkipRowRecalc = 0;
// 1: the last subtotal command inserted at the end of its sheet.
inline int gAppendAtEnd = 0;

// RoundFraction unit (mode -1) of the cost price in the amounts: the digits of the supplier picked last,
// whole yen until one is picked. The stored prices are cut by gCalcOptA (KIN_02) and gCalcOptB (KIN_01) of
// the shell.
inline int gSupplierRounding = 0;
