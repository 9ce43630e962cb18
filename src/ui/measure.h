#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "ui/font.h"

namespace ui::measure {

// Width of one line of text. Fixed-pitch families: half the pixel height per CP932 byte.
int width(const QString& text, const Font& font);
// Height of one line.
int lineHeight(const Font& font);
// Splits at CR LF, LF CR, LF or CR alone (each one break).
QStringList splitLines(const QString& text);
// The lines a word-wrapping multi-line edit of the given outer width shows.
QStringList wrap(const QString& text, const Font& font, int widthPx);
// The same lines for a text area of the given width (no edit frame): each line of the text broken where it is
// wider, after its last blank where it has one.
QStringList wrapToWidth(const QString& text, const Font& font, int areaPx);
// The first of those lines; it costs in proportion to what it keeps, not to the length of the text.
QString firstLine(const QString& text, const Font& font, int widthPx);
// The text on one line (line feeds, then carriage returns removed), cut from its end to the longest
// beginning that is at most limitPx wide in the font. A character is never split: a surrogate pair goes
// whole.
QString fitToWidth(QString text, const Font& font, int limitPx);

// The characters measured by width() so far in the process, every thread together: what a cut of a text
// costs.
int64_t measuredCharacters();

}  // namespace ui::measure
