#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "os/numbers.h"
#include "os/width.h"

namespace {

constexpr double kTowardZeroGuard = 0.0001;
constexpr double kHalfGuard = 0.00001;

// A text of the characters a number text drops only (blanks, commas, double quotes), the empty one among
// them.
bool onlyDropped(QStringView text) {
    for (QChar c : text)
        if (c != u',' && c != u'"' && c != u' ') return false;
    return true;
}

// The value reduced to 15 significant digits, as a general 15-digit text read back.
double to15Digits(double v) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    double back = 0;
    std::from_chars(buf, r.ptr, back, std::chars_format::general);
    return back;
}

}  // namespace

double TextToNumber(QStringView text) { return text::readNumber(text).value_or(0.0); }

bool withinLargestNumber(double v) { return std::fabs(v) <= kLargestFileNumber; }

QString largestNumberText() { return text::formatFloat(QStringLiteral("#,##0"), kLargestFileNumber); }

std::optional<double> FileNumber(QStringView field) {
    // A field of half-width characters only (nearly every one) is read as it is, without a copy.
    bool ascii = true;
    for (QChar c : field) ascii = ascii && c.unicode() < 0x80;
    const QString mapped = ascii ? QString() : text::toHalfWidth(field.toString());
    const QStringView half = ascii ? field : QStringView(mapped);
    if (onlyDropped(half)) return 0.0;
    const std::optional<double> v = text::readNumber(half);
    if (!v || !withinLargestNumber(*v)) return std::nullopt;
    return v;
}

std::optional<int> FileWholeNumber(const QString& field) {
    const std::optional<double> v = FileNumber(field);
    if (!v || *v != std::trunc(*v) || *v < std::numeric_limits<int32_t>::min() ||
        *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

double RoundFraction(double value, int mode, int unit) {
    const bool nonNegative = value >= 0;  // -0.0 counts as non-negative
    const double s = unit > 0 ? unit : unit < 0 ? -static_cast<double>(unit) : 1.0;
    switch (mode) {
        case -1:
            if (unit > 0) return nonNegative ? std::floor(value / s) * s : std::ceil(value / s) * s;
            return nonNegative ? std::floor(value * s + kTowardZeroGuard) / s
                               : std::ceil(value * s - kTowardZeroGuard) / s;
        case 2:
            if (unit > 0)
                return nonNegative ? std::floor(value / s + 0.5 + kHalfGuard) * s
                                   : std::ceil(value / s - 0.5 - kHalfGuard) * s;
            return nonNegative ? std::floor(value * s + 0.5 + kHalfGuard) / s
                               : std::ceil(value * s - 0.5 - kHalfGuard) / s;
        case 1:
            // Cut toward zero one decimal place below the unit first, so only that digit can raise the
            // result.
            if (unit > 0) {
                const double m = std::max(1.0, std::trunc(s / 10));
                if (nonNegative) return std::ceil(std::floor(value / m) * m / s) * s;
                return std::floor(std::ceil(value / m) * m / s) * s;
            } else {
                const double m = std::max(1.0, std::trunc(s * 10));
                if (nonNegative) return std::ceil(to15Digits(std::floor(value * m) / m * s)) / s;
                return std::floor(std::ceil(value * m) / m * s) / s;
            }
        default:
            return value;
    }
}
