#pragma once

#include <QString>

#include "ui/font.h"

namespace ui {
class Edit;
}

// The boxes that show an amount (the cover's money block, the totals under the sheet grids, the current
// line's figures): each is wide enough for every figure up to the largest amount of a line, and a figure past
// it says so instead of showing part of its digits.

// The width a box needs to show "-999,999,999,999,999" whole in the font, its frame included.
int wholeAmountWidth(const ui::Font& font);
// What such a box shows in place of a figure past the largest amount of a line: "金額が大きすぎます".
QString tooLargeAmountText();
// While the box does not have the focus, a figure past the largest amount of a line shows
// tooLargeAmountText() in its place. The box keeps the figure as its text: the calculation, the save, the
// register and the files read it, and with the focus the box shows it.
void sayWhenAmountTooLarge(ui::Edit& box);
