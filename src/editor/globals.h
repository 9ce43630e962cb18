#pragma once

#include <QString>

#include "os/process.h"

namespace ui {
class Control;
}

// Program-wide values of the editor frame and its shell. One GUI thread uses them all.

// Key handling of the editor (1 = on): Enter, and Up and Down, move the focus between fields.
inline int gEnterMoves = 1;
inline int gArrowsMoveFocus = 1;
// 1 while the sheet grid's cursor stands in NAME01 of a line whose NAME01 is empty, so F2 reaches the grid.
inline int gEmptyNameCell = 0;

// The print program this editor started; the only process it ever asks to close.
inline os::ChildProcess gPrintProcess;

// Set by the start-up.
inline QString gProgramKey;  // the executable's name without extension, upper-cased
inline QString gPcName;      // written into PC_NAME
inline QString gCurrentDir;  // the working folder; file work changes back to it
inline QString gUserFirm;    // the user firm's name
inline int gHousingMode = 1;
inline int gWindowsVersion = 7;
inline int gSessionHandedOver = 0;  // 1: the work went to the finishing-table program
inline int gMaterialKeysOn = 0;
inline int gDeleteAllowed = 0;
inline int gViewOnly = 0;
inline int gCalcOptA = 0;
inline int gCalcOptB = 0;
// True once the start-up has opened both databases and run its schema and tax-rate steps. While it is
// false the close saves nothing: no cover over M_1, no line snapshot, no sibling program started.
inline bool gStartupComplete = false;
// The consumption-tax rate in percent valid today.
inline double gCurrentTaxRate = 10;

// The control the active-field handler treats as left at the next focus change.
inline ui::Control* gLastFocused = nullptr;
// 1 after the maintenance dialog started the update program; the editor then closes.
inline int gUpdateLaunched = 0;

// File name of the sibling program or document about to be started.
inline QString gLaunchTarget;
// 1: the customer searches list only customers with a code above 0; set by the start-up.
inline int gCustomerPositiveOnly = 0;
// 1 while the estimate on screen was just called up or registered; leaving the cover clears it.
inline int gEstimateSaved = 0;
// The guard of the cover calculation: it runs only while this is 0, and sets it to 1 part-way. Callers that
// want the calculation clear it just before the click.
inline int gCoverCalcHold = 0;
// 1: the row recalculation returns at once. Callers that want a line recomputed clear it just before.
inline int gNoRecalc = 0;
// 1: the sheet write-backs return at once (a sheet emptied by a refusal is not written back).
inline int gFocusHold = 0;
