#include "ui/measure.h"

#include <QFontMetrics>

#include "os/cp932.h"

namespace ui::measure {
namespace {

// Border 2 px and margin 1 px on each side of a multi-line edit.
constexpr int kEditFrame = 6;

// Breaks one line (no explicit breaks) into the pieces that fit.
void wrapLine(const QString& line, const Font& font, int area, QStringList& out) {
    QString rest = line;
    while (!rest.isEmpty()) {
        if (width(rest, font) <= area) {
            out << rest;
            return;
        }
        // Longest prefix that fits, at least one character.
        int fit = 1;
        while (fit < rest.size() && width(rest.left(fit + 1), font) <= area) ++fit;
        if (rest[fit - 1].isHighSurrogate() && fit < rest.size()) ++fit;  // keep a pair together
        int cut = fit;
        const int blank = rest.left(fit + 1).lastIndexOf(QLatin1Char(' '));
        if (blank > 0) cut = blank + 1;  // the blank stays at the end of the line
        out << rest.left(cut);
        rest = rest.mid(cut);
    }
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
    const int area = widthPx - kEditFrame;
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
    return wrap(text, font, widthPx).value(0);
}

QString fitToWidth(QString text, const Font& font, int limitPx) {
    text.remove(u'\n');
    text.remove(u'\r');
    if (width(text, font) <= limitPx) return text;
    // Widths grow with the length: the longest fitting beginning by halving, not one character at a time.
    qsizetype fits = 0, tooWide = text.size();
    while (tooWide - fits > 1) {
        const qsizetype middle = fits + (tooWide - fits) / 2;
        if (width(text.left(middle), font) <= limitPx)
            fits = middle;
        else
            tooWide = middle;
    }
    text.truncate(wholeCharacters(text, fits));
    return text;
}

}  // namespace ui::measure
