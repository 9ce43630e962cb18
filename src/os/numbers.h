#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringView>

// Number texts, independent of the process locale.
namespace text {

// The value rounded to 15 significant digits, shortest form: "3500", "1234.5", "0.3", "1E-6", "1.5E20",
// "-0" -> "0", "NAN", "INF", "-INF". Fixed notation for 0.00001 <= |v| < 1e15.
QString floatToStr(double v);

// The shortest text that reads back as the same double, every digit that tells it apart from its
// neighbours: fixed notation ("12345678901234.56", "0.0001"), below 0.0001 the exponent form ("1e-300");
// "0" for either zero. For files that must give back what was written.
QString exactFloatToStr(double v);

// Blanks at both ends, optional sign, digits with at most one ".", optional exponent; finite results only.
std::optional<double> strToFloat(const QString& t);
// The value of a decimal text already checked for its shape ([+-] digits [. digits] [E [+-] digits]), C
// locale: every text floatToStr writes reads back, the 15-digit form of the largest values (which lies
// just beyond the largest double) as that largest double, and very small values as they are; null only for
// a value beyond that.
std::optional<double> decimalValue(const char* text);

// A number text as the user writes one: commas, double quotes and half-width blanks are dropped, "▲" is a
// minus sign, the rest must be an optional sign, digits with at most one "." and an optional exponent; null
// for any other text (the empty one among them) and for a value beyond the doubles. Allocation-free for
// texts of a sensible length: it runs in every per-line loop.
std::optional<double> readNumber(QStringView text);

// Leading blanks, optional sign, decimal digits or hexadecimal after "$", "0x", "0X"; within 32 bits.
std::optional<int32_t> toIntStrict(QStringView t);
inline int32_t toIntDef(QStringView t, int32_t d) { return toIntStrict(t).value_or(d); }
QString intToStr(int64_t v);

// Number-format patterns "positive;negative;zero" with 0 # . , and literals; half away from zero on the
// 15-digit decimal form of the value, or from 10^15 on on its shortest exact form, so that a whole number
// keeps every digit ("#,###" gives 1,099,999,879,000,771, not ...770).
QString formatFloat(const QString& pattern, double v);

}  // namespace text
