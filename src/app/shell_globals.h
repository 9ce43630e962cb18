#pragma once

#include <QString>

// Program-wide values of the editor shell. One GUI thread uses them all.

// File name of the sibling program or document about to be started.
inline QString gLaunchTarget;
// 1: the customer searches list only customers with a code above 0; set by the start-up.
inline int gCustomerPositiveOnly = 0;
// 1 while the estimate on screen was just called up or registered; leaving the cover clears it.
inline int gEstimateSaved = 0;
// The guard of the cover calculation: it runs only while this is 0, and sets it to 1 part-way. Callers that
// want the calculation clear it just before the click.
inline int gCoverCalcHold = 0;
