#include "ui/measure.h"

#include <atomic>

#include <QFontMetrics>

#include "os/cp932.h"

namespace ui::measure {
namespace {

// Border 2 px and margin 1 px on each side of a multi-line edit.
constexpr int kEditFrame = 6;

std::atomic<int64_t> gMeasured{0};

// The longest length of line.mid(at) whose beginning is at most area wide: a probe doubles while it fits,
// then the last two probes are halved. Widths grow with the length, so this costs a few times what fits,
// whatever follows it.
qsizetype fittingLength(const QString& line, qsizetype at, const Font& font, int area) {
    const qsizetype rest = line.size() - at;
    qsizetype fits = 0, tooWide = -1;
    for (qsizetype probe = 1; tooWide < 0; probe *= 2) {
        const qsizetype length = std::min(probe, rest);
        if (width(line.mid(at, length), font) > area) {
            tooWide = length;
        } else {
            fits = length;
            if (length == rest) return rest;
        }
    }
    while (tooWide - fits > 1) {
        const qsizetype middle = fits + (tooWide - fits) / 2;
        if (width(line.mid(at, middle), font) <= area)
            fits = middle;
        else
            tooWide = middle;
    }
    return fits;
}

// The length of the first piece a wrapping edit shows of line.mid(at) (no explicit breaks in it): all of
// it when it fits, else what fits (at least one character, a surrogate pair whole), ended after its last
// blank when there is one past its first character; the blank stays at the end of the piece.
qsizetype pieceLength(const QString& line, qsizetype at, const Font& font, int area) {
    const qsizetype rest = line.size() - at;
    const qsizetype fits = fittingLength(line, at, font, area);
    if (fits == rest) return rest;
    qsizetype fit = std::max<qsizetype>(1, fits);
    if (line[at + fit - 1].isHighSurrogate() && fit < rest) ++fit;  // keep a pair together
    const qsizetype blank = QStringView(line).mid(at, fit + 1).lastIndexOf(u' ');
    return blank > 0 ? blank + 1 : fit;
}

// Breaks one line (no explicit breaks) into the pieces that fit.
void wrapLine(const QString& line, const Font& font, int area, QStringList& out) {
    for (qsizetype at = 0; at < line.size();) {
        const qsizetype length = pieceLength(line, at, font, area);
        out << line.mid(at, length);
        at += length;
    }
}

qsizetype firstBreak(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n') return i;
    return -1;
}

// A length that does not end inside a surrogate pair.
qsizetype wholeCharacters(const QString& text, qsizetype length) {
    if (length > 0 && length < text.size() && text[length - 1].isHighSurrogate() &&
        text[length].isLowSurrogate())
        return length - 1;
    return length;
}

}  // namespace

int width(const QString& text, const Font& font) {
    gMeasured.fetch_add(text.size(), std::memory_order_relaxed);
    if (font.fixedPitch()) return (font.pixelHeight() / 2) * text::Cp932::byteLength(text);
    return QFontMetrics(font.toQFont()).horizontalAdvance(text);
}

int lineHeight(const Font& font) {
    if (font.fixedPitch()) return font.pixelHeight();
    return QFontMetrics(font.toQFont()).height();
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    QString cur;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << cur;
            cur.clear();
            const QChar pair = c == QLatin1Char('\r') ? QLatin1Char('\n') : QLatin1Char('\r');
            if (i + 1 < text.size() && text[i + 1] == pair) ++i;
        } else {
            cur += c;
        }
    }
    lines << cur;
    return lines;
}

QStringList wrap(const QString& text, const Font& font, int widthPx) {
    return wrapToWidth(text, font, widthPx - kEditFrame);
}

QStringList wrapToWidth(const QString& text, const Font& font, int area) {
    QStringList out;
    for (const QString& line : splitLines(text)) {
        if (line.isEmpty())
            out << line;
        else
            wrapLine(line, font, area, out);
    }
    return out;
}

QString firstLine(const QString& text, const Font& font, int widthPx) {
    const int area = widthPx - kEditFrame;
    // Only a beginning of the text is looked at: a probe that doubles until it holds a break or is too wide
    // for the line, so a long text costs what its first line keeps.
    for (qsizetype probe = 64;; probe *= 2) {
        const QString head = text.left(probe);
        const qsizetype lineEnd = firstBreak(head);
        if (lineEnd >= 0 || head.size() == text.size()) {
            const QString line = lineEnd >= 0 ? text.left(lineEnd) : text;
            return line.left(pieceLength(line, 0, font, area));
        }
        if (width(head, font) > area) return head.left(pieceLength(head, 0, font, area));
    }
}

QString fitToWidth(QString text, const Font& font, int limitPx) {
    text.remove(u'\n');
    text.remove(u'\r');
    text.truncate(wholeCharacters(text, fittingLength(text, 0, font, limitPx)));
    return text;
}

int64_t measuredCharacters() { return gMeasured.load(std::memory_order_relaxed); }

}  // namespace ui::measure
