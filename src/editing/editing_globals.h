#pragma once

#include <array>

#include <QString>

// Program-wide values of row and grid editing. One GUI thread uses them all.

// Level of the lines in the clipboard table M_2X2: 1 summary, 2 breakdown, 3 detail.
inline int gClipboardLevel = 0;
// Record number the active sheet's cursor is put back on after a row command rebuilt its table.
inline int gSavedRecNo = 0;
// The expression that last gave the calculator an answer, per served column: M_KAZU, J_KAZU, KIN_02, KIN_01.
inline std::array<QString, 4> gLastCalcExpression;
// Calculator answers for quantities are cut to hundredths.
inline constexpr int gQuantityRoundUnit = -100;
