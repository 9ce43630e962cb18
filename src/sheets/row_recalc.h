#pragma once

#include <QString>

class TDM2;

namespace sheets {

// The row recalculation (the hidden button "横計算"): the current line of the sheet page shown gets its
// prices and quantities cut, its amounts computed, its texts fitted to their printed widths and its level
// codes, is stored by one UPDATE and "COMMIT", and the page's totals follow. Runs only while gNoRecalc is 0;
// past its entry tests it always leaves gNoRecalc at 1.
void recalcRow(TDM2& dm);

// Line breaks removed (unless kept), then the text cut from its end until it fits the width in pixels of
// the font "ＭＳ 明朝" at 16 pixels.
QString fitToWidth(const QString& text, int widthPx, bool keepBreaks = false);

}  // namespace sheets
