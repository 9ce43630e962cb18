#include "os/line_list.h"

#include <stdexcept>

#include <QFile>
#include <QStringDecoder>

#include "os/atomic_file.h"
#include "os/cp932.h"
#include "os/path.h"

namespace text {
namespace {

bool isContinuation(uchar c) { return (c & 0xC0) == 0x80; }

// Well-formed UTF-8 (no overlong forms, no surrogates) holding at least one character of three or four
// bytes. CP932 text is practically never that: its lead bytes 81-9F are UTF-8 continuation bytes, and its
// half-width katakana are single bytes of A1-DF.
bool wideUtf8(const QByteArray& bytes) {
    bool wide = false;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto c = uchar(bytes[i]);
        int more;
        uchar low = 0x80, high = 0xBF;  // the range of the first continuation byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + more >= n) return false;  // cut off at the end
        const auto first = uchar(bytes[i + 1]);
        if (first < low || first > high) return false;
        for (int k = 2; k <= more; ++k)
            if (!isContinuation(uchar(bytes[i + k]))) return false;
        wide = wide || more >= 2;
        i += more + 1;
    }
    return wide;
}

bool isLeadByte(uchar c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// UTF-16 text without its mark: ASCII characters and line ends give a zero byte in one place of their unit
// (the second in little-endian order), in at least a quarter of the units; the other place has fewer than
// half as many (a kanji such as 一, U+4E00, has its zero there). A run of zero bytes, as a damaged file may
// hold, has as many in both places, and a stray zero byte in CP932 text is far from a quarter.
bool utf16WithoutMark(const QByteArray& bytes) {
    if (!bytes.contains('\0')) return false;
    qsizetype zeros[2] = {0, 0};
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++zeros[i % 2];
    const qsizetype units = bytes.size() / 2;
    for (int place = 0; place < 2; ++place)
        if (units > 0 && zeros[place] * 4 >= units && zeros[1 - place] * 2 < zeros[place]) return true;
    return false;
}

QString decodeFile(const QByteArray& bytes, int& bad, LineList::Fault& fault) {
    bad = 0;
    fault = LineList::Fault::None;
    if (bytes.startsWith("\xEF\xBB\xBF")) return toWindowsForms(QString::fromUtf8(bytes.mid(3)));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes[0] == '\xFF' ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return toWindowsForms(utf16(bytes.mid(2)));
    }
    QString text = Cp932::decode(bytes, &bad);
    if (utf16WithoutMark(bytes)) {
        fault = LineList::Fault::Utf16WithoutMark;
    } else if (bad == 1 && isLeadByte(uchar(bytes.back()))) {
        // The one byte that did not decode may be the first half of a character the file's end cut off.
        int badBefore = 0;
        const QByteArray before = bytes.chopped(1);
        Cp932::decode(before, &badBefore);
        fault =
            badBefore == 0 && !wideUtf8(before) ? LineList::Fault::CutInCharacter : LineList::Fault::NotCp932;
    } else if (bad > 0 || wideUtf8(bytes)) {
        fault = LineList::Fault::NotCp932;
    }
    return text;
}

QStringList splitLines(const QString& t) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != u'\r' && t[i] != u'\n') continue;
        lines.append(t.mid(start, i - start));
        if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < t.size()) lines.append(t.mid(start));
    return lines;
}

}  // namespace

void LineList::load(const QString& path) {
    QString resolved = os::Path::resolve(path);
    QFile f(resolved);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read \"" + resolved.toStdString() +
                                 "\": " + f.errorString().toStdString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error("Cannot read \"" + resolved.toStdString() +
                                 "\": " + f.errorString().toStdString());
    int bad = 0;
    Fault fault = Fault::None;
    const QString text = decodeFile(bytes, bad, fault);
    lines_ = splitLines(text);
    badBytes_ = bad;
    fault_ = fault;
    lastLineEnded_ = text.isEmpty() || text.back() == u'\r' || text.back() == u'\n';
}

LineList LineList::fromFile(const QString& path) {
    LineList l;
    l.load(path);
    return l;
}

void LineList::save(const QString& path, std::optional<mode_t> mode) const {
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += Cp932::encode(line);
        bytes += "\r\n";
    }
    os::AtomicFile out(os::Path::resolve(path), mode);
    out.write(bytes);
    out.commit();
}

}  // namespace text
