#pragma once

#include <optional>

#include <QString>
#include <QStringView>

// Reads a number text: commas, double quotes and half-width blanks are dropped, "▲" is a minus sign, the rest
// must be an optional sign, digits with at most one "." and an optional exponent (`text::readNumber`).
// Anything else gives 0. Locale-free and allocation-free: it runs in every per-line loop.
double TextToNumber(QStringView text);

// The largest quantity, unit price and amount of an estimate line, typed or taken from a file: at most 15
// digits before the point, what a double keeps to the last yen and what the displays and transfer files
// carry. The one limit: the sheets refuse a line past it where the value enters, the files' readers and the
// transfer writer by it, and the cover says so of a total past it.
inline constexpr double kLargestFileNumber = 999999999999999.0;
// Within the limit, either sign; false for a value that is not finite.
bool withinLargestNumber(double v);
// The limit as the user reads it: "999,999,999,999,999".
QString largestNumberText();

// A number field of a file being read in (a material list, a transfer file, a lines file): full-width
// digits, signs, points, commas and blanks read as their half-width forms, then the text as TextToNumber
// reads it, an empty one (or one of blanks, commas and quotes only) as 0. Nothing when the text does not
// read as a number or its value is beyond kLargestFileNumber (a value too large for a double among them).
std::optional<double> FileNumber(QStringView field);
// A whole-number field of such a file (a code): read as FileNumber reads it, so "1,234" is 1234; nothing
// unless the value is whole and within 32 bits.
std::optional<int> FileWholeNumber(const QString& field);

// Rounds by mode to a unit. Modes: -1 toward zero, 1 away from zero, 2 half away from zero, 0 unchanged (any
// other mode also returns the value unchanged). Units: n > 0 multiples of n, 0 whole numbers, -n multiples
// of 1/n.
double RoundFraction(double value, int mode, int unit);
