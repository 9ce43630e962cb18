#pragma once

#include <QString>
#include <QStringList>

class TForm1;

namespace exchange {

// Lines of the cover block: the short form (number .. view key) and the long one (memo lines 3 to 26 added).
inline constexpr int kCoverLinesShort = 28;
inline constexpr int kCoverLinesLong = 52;

// True when a transfer file of this path is in the long form: ".MIZ" anywhere in it, in these letters.
bool isLongFormPath(const QString& path);

// The cover as the program writes it to text: one line per control, its text as shown (the view key's
// caption for line 27), 28 lines, or 52 with the long form. A line break inside a text becomes a blank, so
// every block has its fixed number of lines. The transfer writer puts it at the head of its file; the
// register writes the short form as "..\local\TENSOU_H.DFM".
QStringList CoverTextBlock(const TForm1& form, bool longForm = false);

// Writes the block's lines into the same controls, in block order, as each one's text; 28 lines fill the
// short form's controls, 52 the long form's. Every edit's change handler runs as the text changes.
void setCoverFromTextBlock(TForm1& form, const QStringList& lines);

}  // namespace exchange
