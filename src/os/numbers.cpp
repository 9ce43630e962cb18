#include "os/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <vector>

#include <QHash>
#include <QStringList>

namespace text {
namespace {

// A finite value as at most 15 significant decimal digits: value = 0.d1d2d3... * 10^(point), digits without
// trailing zeros; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }
};

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// The digits of |v| as std::to_chars writes them in scientific form, with the precision given or, without
// one, the shortest that reads back as the value.
Decimal scientificDigits(double v, std::optional<int> precision) {
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0) {
        d.negative = false;
        return d;
    }
    char buf[64];
    // "d.dddde+XX", correctly rounded, locale-free.
    auto res = precision ? std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                                         *precision)
                         : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    std::string s(buf, res.ptr);
    auto e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits += s[i];
    d.point = std::atoi(s.c_str() + e + 1) + 1;
    stripTrailingZeros(d);
    return d;
}

// Fifteen significant digits.
Decimal toDecimal15(double v) { return scientificDigits(v, 14); }

// The value as a pattern shows it: its 15-digit form, or from 10^15 on, where that form would drop digits
// of the whole number (1,099,999,879,000,771 would read ...770), the shortest form that reads back as the
// value, every digit of a whole number up to 2^53 among them.
Decimal toShownDecimal(double v) {
    return std::fabs(v) < 1e15 ? toDecimal15(v) : scientificDigits(v, std::nullopt);
}

// Rounds half away from zero to the given number of decimals.
void roundTo(Decimal& d, int decimals) {
    if (d.isZero()) return;
    int keep = d.point + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    stripTrailingZeros(d);
}

// Integer digits without leading zeros ("" for a value below one).
std::string integerDigits(const Decimal& d) {
    if (d.point <= 0) return {};
    std::string s = d.digits.substr(0, std::min<size_t>(d.point, d.digits.size()));
    s.resize(d.point, '0');
    return s;
}

// Exactly `count` fraction digits.
std::string fractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        int pos = d.point + i;
        s += (pos >= 0 && pos < static_cast<int>(d.digits.size())) ? d.digits[pos] : '0';
    }
    return s;
}

QString nonFinite(double v) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexValue(QChar c) {
    if (isDigit(c)) return c.unicode() - '0';
    if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
    return -1;
}

locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

// --- number-format patterns ---

struct Token {
    enum Kind { Literal, Digit, Point } kind;
    QString text;       // Literal
    bool zero = false;  // Digit: "0" rather than "#"
};

struct Section {
    std::vector<Token> tokens;
    bool grouping = false;
    int intPlaces = 0;    // digit placeholders before the point
    int minInt = 0;       // from the first "0" before the point
    int decimals = 0;     // digit placeholders after the point
    int minDecimals = 0;  // up to the last "0" after the point
};

QStringList splitSections(const QString& pattern) {
    QStringList out{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out.append(QString());
            continue;
        }
        out.last().append(c);
    }
    return out;
}

Section parseSection(const QString& text) {
    Section s;
    bool afterPoint = false;
    auto literal = [&](const QString& t) {
        if (!s.tokens.empty() && s.tokens.back().kind == Token::Literal)
            s.tokens.back().text += t;
        else
            s.tokens.push_back({Token::Literal, t});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            qsizetype end = text.indexOf(c, i + 1);
            if (end < 0) end = text.size();
            literal(text.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == u'0' || c == u'#') {
            bool zero = c == u'0';
            s.tokens.push_back({Token::Digit, {}, zero});
            if (afterPoint) {
                ++s.decimals;
                if (zero) s.minDecimals = s.decimals;
            } else {
                ++s.intPlaces;
                if (zero && s.minInt == 0)
                    s.minInt = 1;
                else if (s.minInt > 0)
                    ++s.minInt;
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            s.tokens.push_back({Token::Point, {}});
        } else if (c == u',') {
            if (!afterPoint) s.grouping = true;
        } else {
            literal(QString(c));
        }
    }
    return s;
}

// A pattern split into its sections and each parsed. A grid formats the amounts of its columns in the same few
// patterns at every paint: the patterns formatted last are parsed once and looked up again.
struct Pattern {
    std::vector<bool> empty;  // per section: its text is empty
    std::vector<Section> sections;
};

const Pattern& parsedPattern(const QString& pattern) {
    thread_local QHash<QString, Pattern> parsed;
    if (auto it = parsed.constFind(pattern); it != parsed.constEnd()) return *it;
    // Past a few dozen patterns the kept ones are dropped and parsed again as they come.
    if (parsed.size() >= 64) parsed.clear();
    Pattern p;
    for (const QString& text : splitSections(pattern)) {
        p.empty.push_back(text.isEmpty());
        p.sections.push_back(parseSection(text));
    }
    return *parsed.insert(pattern, std::move(p));
}

QString formatSection(const Section& s, const Decimal& d) {
    std::string intDigits = integerDigits(d);
    if (static_cast<int>(intDigits.size()) < s.minInt) intDigits.insert(0, s.minInt - intDigits.size(), '0');
    std::string frac = fractionDigits(d, s.decimals);
    while (static_cast<int>(frac.size()) > s.minDecimals && frac.back() == '0') frac.pop_back();

    const int n = static_cast<int>(intDigits.size());
    QString out;
    int next = 0;  // next integer digit to emit
    auto emitDigit = [&]() {
        out += QChar(intDigits[next]);
        ++next;
        int right = n - next;
        if (s.grouping && right > 0 && right % 3 == 0) out += u',';
    };
    int place = 0;  // integer placeholders seen
    int fracPlace = 0;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
            case Token::Literal:
                out += t.text;
                break;
            case Token::Point:
                // Without integer placeholders the integer digits stand before the point.
                if (s.intPlaces == 0)
                    while (next < n) emitDigit();
                if (!frac.empty()) out += u'.';
                break;
            case Token::Digit:
                if (place < s.intPlaces) {
                    // The first placeholder takes the digits no placeholder stands for.
                    int remainingPlaces = s.intPlaces - place;
                    while (n - next > remainingPlaces) emitDigit();
                    if (n - next == remainingPlaces) emitDigit();
                    ++place;
                } else {
                    if (fracPlace < static_cast<int>(frac.size())) out += QChar(frac[fracPlace]);
                    ++fracPlace;
                }
                break;
        }
    }
    return out;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The shape a number text takes: [+-] digits [. digits] [(e|E) [+-] digits], at least one mantissa digit.
bool isNumberShape(const char* s, const char* end) {
    if (s < end && (*s == '+' || *s == '-')) ++s;
    int digits = 0;
    while (s < end && isAsciiDigit(*s)) ++s, ++digits;
    if (s < end && *s == '.') {
        ++s;
        while (s < end && isAsciiDigit(*s)) ++s, ++digits;
    }
    if (digits == 0) return false;
    if (s < end && (*s == 'e' || *s == 'E')) {
        ++s;
        if (s < end && (*s == '+' || *s == '-')) ++s;
        if (s == end || !isAsciiDigit(*s)) return false;
        while (s < end && isAsciiDigit(*s)) ++s;
    }
    return s == end;
}

std::optional<double> shapedNumber(const char* s, const char* end) {
    if (!isNumberShape(s, end)) return std::nullopt;
    const std::string text(s, end);
    return decimalValue(text.c_str());
}

}  // namespace

QString floatToStr(double v) {
    if (!std::isfinite(v)) return nonFinite(v);
    // A whole number below 10^15 has at most fifteen digits: its decimal digits are the text.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) return QString::number(static_cast<int64_t>(v));
    Decimal d = toDecimal15(v);
    if (d.isZero()) return QStringLiteral("0");
    std::string s = d.negative ? "-" : "";
    int exp = d.point - 1;
    if (exp >= -5 && exp < 15) {
        std::string ip = integerDigits(d);
        s += ip.empty() ? "0" : ip;
        int fracCount = static_cast<int>(d.digits.size()) - d.point;
        if (fracCount > 0) s += "." + fractionDigits(d, fracCount);
    } else {
        s += d.digits[0];
        if (d.digits.size() > 1) s += "." + d.digits.substr(1);
        s += "E" + std::to_string(exp);
    }
    return QString::fromLatin1(s);
}

std::optional<double> strToFloat(const QString& t) {
    qsizetype b = 0, e = t.size();
    while (b < e && isBlank(t[b])) ++b;
    while (e > b && isBlank(t[e - 1])) --e;
    std::string s;
    qsizetype i = b;
    if (i < e && (t[i] == u'+' || t[i] == u'-')) s += static_cast<char>(t[i++].unicode());
    int digits = 0;
    bool point = false;
    for (; i < e; ++i) {
        QChar c = t[i];
        if (isDigit(c)) {
            ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        s += static_cast<char>(c.unicode());
    }
    if (digits == 0) return std::nullopt;
    if (i < e && (t[i] == u'e' || t[i] == u'E')) {
        s += 'e';
        ++i;
        if (i < e && (t[i] == u'+' || t[i] == u'-')) s += static_cast<char>(t[i++].unicode());
        int expDigits = 0;
        for (; i < e && isDigit(t[i]); ++i, ++expDigits) s += static_cast<char>(t[i].unicode());
        if (expDigits == 0) return std::nullopt;
    }
    if (i != e) return std::nullopt;
    return decimalValue(s.c_str());
}

QString exactFloatToStr(double v) {
    if (!std::isfinite(v)) return nonFinite(v);
    if (v == 0) return QStringLiteral("0");
    char buf[400];
    const auto format = std::fabs(v) >= 1e-4 ? std::chars_format::fixed : std::chars_format::scientific;
    const auto r = std::to_chars(buf, buf + sizeof buf, v, format);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

std::optional<double> decimalValue(const char* text) {
    const double v = strtod_l(text, nullptr, cLocale());
    if (std::isfinite(v)) return v;
    // floatToStr writes the largest doubles as 1.79769313486232E308, a little above the largest double.
    const long double wide = strtold_l(text, nullptr, cLocale());
    if (std::fabs(wide) <= 1.79769313486232e308L) return std::copysign(std::numeric_limits<double>::max(), v);
    return std::nullopt;
}

std::optional<int32_t> toIntStrict(QStringView t) {
    qsizetype i = 0;
    while (i < t.size() && isBlank(t[i])) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    bool hex = false;
    if (i < t.size() && t[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == t.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        int digit = hex ? hexValue(t[i]) : (isDigit(t[i]) ? t[i].unicode() - '0' : -1);
        if (digit < 0) return std::nullopt;
        v = v * (hex ? 16 : 10) + digit;
        if (v > (hex ? 0xFFFFFFFFLL : 0x80000000LL)) return std::nullopt;
    }
    if (hex) {
        // Eight hexadecimal digits are a 32-bit pattern ($FFFFFFFF is -1).
        auto bits = static_cast<int32_t>(static_cast<uint32_t>(v));
        return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(bits)) : bits;
    }
    if (negative) return static_cast<int32_t>(-v);
    if (v > 0x7FFFFFFF) return std::nullopt;
    return static_cast<int32_t>(v);
}

QString intToStr(int64_t v) { return QString::number(v); }

QString formatFloat(const QString& pattern, double v) {
    if (!std::isfinite(v)) return nonFinite(v);
    const Pattern& p = parsedPattern(pattern);
    if (p.empty[0]) return floatToStr(v);
    const bool negative = v < 0;
    const bool ownNegative = negative && p.sections.size() > 1 && !p.empty[1];
    const Section& s = p.sections[ownNegative ? 1 : 0];
    Decimal d = toShownDecimal(v);
    roundTo(d, s.decimals);
    if (d.isZero()) {
        if (p.sections.size() > 2 && !p.empty[2]) return formatSection(p.sections[2], d);
        return formatSection(ownNegative ? p.sections[0] : s, d);
    }
    QString out = formatSection(s, d);
    return negative && !ownNegative ? QStringLiteral("-") + out : out;
}

std::optional<double> readNumber(QStringView text) {
    constexpr char16_t kMinusTriangle = u'\u25B2';  // "▲"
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
    return useSmall ? shapedNumber(small, small + n) : shapedNumber(large.data(), large.data() + large.size());
}

}  // namespace text
