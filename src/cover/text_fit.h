#pragma once

#include <QString>

namespace ui {
class Font;
}

namespace cover {

// The text on one line (line feeds, then carriage returns removed), cut from its end to the longest
// beginning that is at most limitPx wide in the font. A character is never split: a surrogate pair goes
// whole.
QString fitToWidth(QString text, const ui::Font& font, int limitPx);

}  // namespace cover
