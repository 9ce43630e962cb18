#include "cover/text_fit.h"

#include "ui/measure.h"

namespace cover {

namespace {

// A length that does not end inside a surrogate pair.
qsizetype wholeCharacters(const QString& text, qsizetype length) {
    if (length > 0 && length < text.size() && text[length - 1].isHighSurrogate() &&
        text[length].isLowSurrogate())
        return length - 1;
    return length;
}

}  // namespace

QString fitToWidth(QString text, const ui::Font& font, int limitPx) {
    text.remove(u'\n');
    text.remove(u'\r');
    if (ui::measure::width(text, font) <= limitPx) return text;
    // Widths grow with the length: the longest fitting beginning by halving, not one character at a time.
    qsizetype fits = 0, tooWide = text.size();
    while (tooWide - fits > 1) {
        const qsizetype middle = fits + (tooWide - fits) / 2;
        if (ui::measure::width(text.left(middle), font) <= limitPx)
            fits = middle;
        else
            tooWide = middle;
    }
    text.truncate(wholeCharacters(text, fits));
    return text;
}

}  // namespace cover
