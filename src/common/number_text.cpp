#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "os/numbers.h"
#include "os/width.h"

namespace {

constexpr char16_t kMinusTriangle = u'\u25B2';  // "▲"
constexpr double kTowardZeroGuard = 0.0001;
constexpr double kHalfGuard = 0.00001;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The shape the conversion accepts: [+-] digits [. digits] [(e|E) [+-] digits], at least one mantissa digit.
bool isNumberShape(const char* s, const char* end) {
    if (s < end && (*s == '+' || *s == '-')) ++s;
    int digits = 0;
    while (s < end && isDigit(*s)) ++s, ++digits;
    if (s < end && *s == '.') {
        ++s;
        while (s < end && isDigit(*s)) ++s, ++digits;
    }
    if (digits == 0) return false;
    if (s < end && (*s == 'e' || *s == 'E')) {
        ++s;
        if (s < end && (*s == '+' || *s == '-')) ++s;
        if (s == end || !isDigit(*s)) return false;
        while (s < end && isDigit(*s)) ++s;
    }
    return s == end;
}

std::optional<double> parseNumber(const char* s, const char* end) {
    if (!isNumberShape(s, end)) return std::nullopt;
    const std::string text(s, end);
    return text::decimalValue(text.c_str());
}

// TextToNumber's reading: the value, or nothing for a text that does not read; *empty tells a text of
// dropped characters only.
std::optional<double> readNumber(QStringView text, bool* empty) {
    char small[128];
    std::string large;  // only for texts longer than any sensible number
    const bool useSmall = text.size() < qsizetype(sizeof small);
    if (!useSmall) large.reserve(text.size());
    int n = 0;
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        if (c == u',' || c == u'"' || c == u' ') continue;
        if (c == kMinusTriangle) c = u'-';
        // Any other non-ASCII character (full-width digits and blanks among them) spoils the number.
        if (c >= 0x80) return std::nullopt;
        if (useSmall)
            small[n++] = static_cast<char>(c);
        else
            large.push_back(static_cast<char>(c));
    }
    if (empty) *empty = useSmall ? n == 0 : large.empty();
    return useSmall ? parseNumber(small, small + n) : parseNumber(large.data(), large.data() + large.size());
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

double TextToNumber(QStringView text) {
    if (text.isEmpty()) return 0.0;
    return readNumber(text, nullptr).value_or(0.0);
}

std::optional<double> FileNumber(const QString& field) {
    bool empty = false;
    const std::optional<double> v = readNumber(text::toHalfWidth(field), &empty);
    if (empty) return 0.0;
    if (!v || !(std::fabs(*v) <= kLargestFileNumber)) return std::nullopt;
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
