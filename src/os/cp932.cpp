#include "os/cp932.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <stdexcept>

namespace text {
namespace {

// One converter per direction and thread: a conversion descriptor keeps its state between calls, so two
// threads never share one.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert to CP932");
    }
    ~Converter() { iconv_close(cd_); }
    iconv_t get() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

  private:
    iconv_t cd_;
};

Converter& encoder() {
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}
Converter& decoder() {
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}

bool convertChar(const char16_t* s, size_t units, QByteArray& out) {
    char buf[8];
    char* in = const_cast<char*>(reinterpret_cast<const char*>(s));
    size_t inLeft = units * 2;
    char* o = buf;
    size_t oLeft = sizeof buf;
    if (iconv(encoder().get(), &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1)) return false;
    out.append(buf, o - buf);
    return true;
}

// The codes of the characters of the basic plane met so far, shared by every thread: 0 not yet looked up,
// kNoCode none in CP932, else the byte count above the one or two bytes. A code is the same whichever thread
// looks it up, so two threads meeting a character at once store the same value, and a relaxed load sees
// either 0 (and looks it up again) or that value.
constexpr uint32_t kNoCode = 0xffffffff;
std::atomic<uint32_t> gKnownCodes[0x10000];  // zero-initialised before any code runs
static_assert(std::atomic<uint32_t>::is_always_lock_free);

// Encodes one UTF-16 unit sequence (a character); returns false when CP932 has no code for it.
bool encodeChar(const char16_t* s, size_t units, QByteArray& out) {
    if (units != 1) return convertChar(s, units, out);
    std::atomic<uint32_t>& known = gKnownCodes[s[0]];
    uint32_t code = known.load(std::memory_order_relaxed);
    if (code == 0) {
        QByteArray bytes;
        if (!convertChar(s, 1, bytes)) {
            code = kNoCode;
        } else if (bytes.size() == 1 || bytes.size() == 2) {
            code = uint32_t(bytes.size()) << 16 | uint32_t(uchar(bytes[0])) << 8 |
                   (bytes.size() == 2 ? uint32_t(uchar(bytes[1])) : 0);
        } else {
            out.append(bytes);  // not kept: only one- and two-byte codes are
            return true;
        }
        known.store(code, std::memory_order_relaxed);
    }
    if (code == kNoCode) return false;
    out.append(char(code >> 8 & 0xff));
    if ((code >> 16) == 2) out.append(char(code & 0xff));
    return true;
}

}  // namespace

QByteArray Cp932::encode(const QString& t) {
    QByteArray out;
    out.reserve(t.size() * 2);
    const auto* s = reinterpret_cast<const char16_t*>(t.utf16());
    for (qsizetype i = 0; i < t.size();) {
        if (s[i] < 0x80) {
            // A run of ASCII characters, one byte each, written in one step.
            qsizetype end = i + 1;
            while (end < t.size() && s[end] < 0x80) ++end;
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            char* d = out.data() + at;
            for (; i < end; ++i) *d++ = static_cast<char>(s[i]);
            continue;
        }
        size_t units = (QChar::isHighSurrogate(s[i]) && i + 1 < t.size()) ? 2 : 1;
        if (!encodeChar(s + i, units, out)) {
            QString ch = t.mid(i, units);
            char32_t code = units == 2 ? QChar::surrogateToUcs4(s[i], s[i + 1]) : s[i];
            QString hex = QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
            throw std::runtime_error(
                QStringLiteral("The character \"%1\" (U+%2) cannot be written in Shift-JIS (CP932)")
                    .arg(ch, hex)
                    .toStdString());
        }
        i += units;
    }
    return out;
}

namespace {

// The characters of the CP932 codes met so far, shared by every thread as gKnownCodes is: indexed by the
// byte of a one-byte code or by lead << 8 | trail, 0 not yet looked up, kNoCode none, else 1 << 16 | the
// UTF-16 unit.
std::atomic<uint32_t> gKnownChars[0x10000];

// Decodes one code of one or two bytes into *out (advanced past what it wrote, at most two units); false
// when CP932 has none for it.
bool decodeCode(const char* bytes, size_t length, char16_t*& out) {
    const uint32_t key = length == 2 ? uint32_t(uchar(bytes[0])) << 8 | uchar(bytes[1]) : uchar(bytes[0]);
    std::atomic<uint32_t>& known = gKnownChars[key];
    uint32_t code = known.load(std::memory_order_relaxed);
    if (code == 0) {
        char16_t buf[4];
        char* in = const_cast<char*>(bytes);
        size_t inLeft = length;
        char* o = reinterpret_cast<char*>(buf);
        size_t oLeft = sizeof buf;
        if (iconv(decoder().get(), &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1) || inLeft != 0) {
            code = kNoCode;
        } else {
            const auto units = reinterpret_cast<char16_t*>(o) - buf;
            if (units < 1 || units > 2) return false;
            if (units == 2) {
                // Not kept: only one-unit characters are.
                *out++ = buf[0];
                *out++ = buf[1];
                return true;
            }
            code = 1u << 16 | buf[0];
        }
        known.store(code, std::memory_order_relaxed);
    }
    if (code == kNoCode) return false;
    *out++ = char16_t(code & 0xffff);
    return true;
}

}  // namespace

QString Cp932::decode(const QByteArray& b, int* badBytes) {
    // Every byte gives at most one unit, a code of two bytes at most two.
    QString out(b.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* d = begin;
    int bad = 0;
    for (qsizetype i = 0; i < b.size();) {
        auto c = static_cast<unsigned char>(b[i]);
        if (c < 0x80) {
            *d++ = c;
            ++i;
            continue;
        }
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        size_t len = (lead && i + 1 < b.size()) ? 2 : 1;
        if (!decodeCode(b.constData() + i, len, d)) {
            *d++ = 0xFFFD;
            ++bad;
            ++i;  // resynchronise on the next byte
            continue;
        }
        i += len;
    }
    out.truncate(d - begin);
    if (badBytes) *badBytes = bad;
    return out;
}

int Cp932::byteLength(const QString& t) {
    int n = 0;
    const auto* s = reinterpret_cast<const char16_t*>(t.utf16());
    QByteArray buf;
    for (qsizetype i = 0; i < t.size();) {
        if (s[i] < 0x80) {
            ++n;
            ++i;
            continue;
        }
        size_t units = (QChar::isHighSurrogate(s[i]) && i + 1 < t.size()) ? 2 : 1;
        buf.clear();
        n += encodeChar(s + i, units, buf) ? static_cast<int>(buf.size()) : 2;
        i += units;
    }
    return n;
}

QString Cp932::firstUnfit(const QString& t) {
    const auto* s = reinterpret_cast<const char16_t*>(t.utf16());
    QByteArray buf;
    for (qsizetype i = 0; i < t.size();) {
        size_t units = (QChar::isHighSurrogate(s[i]) && i + 1 < t.size()) ? 2 : 1;
        if (s[i] >= 0x80 && !encodeChar(s + i, units, buf)) return t.mid(i, qsizetype(units));
        i += units;
    }
    return {};
}

bool Cp932::fits(const QString& t) { return firstUnfit(t).isEmpty(); }

QString Cp932::padRight(const QString& t, int bytes) {
    int n = byteLength(t);
    return n >= bytes ? t : t + QString(bytes - n, QLatin1Char(' '));
}

QString Cp932::padLeft(const QString& t, int bytes) {
    int n = byteLength(t);
    return n >= bytes ? t : QString(bytes - n, QLatin1Char(' ')) + t;
}

QString toWindowsForms(const QString& t) {
    QString out = t;
    for (QChar& c : out) {
        switch (c.unicode()) {
            case 0x301C:
                c = QChar(0xFF5E);
                break;  // wave dash
            case 0x2212:
                c = QChar(0xFF0D);
                break;  // minus sign
            case 0x2016:
                c = QChar(0x2225);
                break;  // double vertical line
            case 0x00A2:
                c = QChar(0xFFE0);
                break;  // cent
            case 0x00A3:
                c = QChar(0xFFE1);
                break;  // pound
            case 0x00AC:
                c = QChar(0xFFE2);
                break;  // not sign
            case 0x2014:
                c = QChar(0x2015);
                break;  // em dash
            case 0x00A5:
                c = QChar(0xFFE5);
                break;  // yen
            default:
                break;
        }
    }
    return out;
}

}  // namespace text
