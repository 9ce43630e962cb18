#include "common/grid_layout_line.h"

#include "os/cp932.h"
#include "os/numbers.h"

namespace {

// 1-based inclusive byte positions of the fields.
struct Span {
    int first, last;
};
constexpr Span kFieldName{1, 24}, kWidth{26, 28}, kAlignment{30, 30}, kTitle{32, 71}, kTitleAlignment{73, 73},
    kReadOnly{75, 75}, kColor{77, 87}, kImeMode{89, 89}, kFontName{91, 106}, kFontSize{108, 109},
    kDropDownRows{111, 112};

QString slice(const QByteArray& b, Span s) {
    return text::Cp932::decode(b.mid(s.first - 1, s.last - s.first + 1));
}

QString trimmedRight(QString t) {
    qsizetype n = t.size();
    while (n > 0 && t[n - 1].unicode() <= u' ') --n;
    t.truncate(n);
    return t;
}

// A strict number: a field that does not read (or lies beyond the line) ends the line.
bool strict(const QByteArray& b, Span s, int& into) {
    auto v = text::toIntStrict(slice(b, s));
    if (v) into = *v;
    return v.has_value();
}

QString number(long long v, int width) { return QString::number(v).rightJustified(width, u' '); }

using Step = bool (*)(const QByteArray&, GridLayoutLine&);

// One step per field, in the order of the line.
constexpr Step kSteps[GridLayoutLine::kFieldCount] = {
    [](const QByteArray& b, GridLayoutLine& l) {
        l.fieldName = trimmedRight(slice(b, kFieldName));
        return true;
    },
    [](const QByteArray& b, GridLayoutLine& l) { return strict(b, kWidth, l.width); },
    [](const QByteArray& b, GridLayoutLine& l) {
        l.alignment = text::toIntDef(slice(b, kAlignment), 0);
        return true;
    },
    [](const QByteArray& b, GridLayoutLine& l) {
        l.title = trimmedRight(slice(b, kTitle));
        return true;
    },
    [](const QByteArray& b, GridLayoutLine& l) { return strict(b, kTitleAlignment, l.titleAlignment); },
    [](const QByteArray& b, GridLayoutLine& l) { return strict(b, kReadOnly, l.readOnly); },
    [](const QByteArray& b, GridLayoutLine& l) { return strict(b, kColor, l.color); },
    [](const QByteArray& b, GridLayoutLine& l) { return strict(b, kImeMode, l.imeMode); },
    [](const QByteArray& b, GridLayoutLine& l) {
        l.fontName = trimmedRight(slice(b, kFontName));
        return true;
    },
    [](const QByteArray& b, GridLayoutLine& l) { return strict(b, kFontSize, l.fontSize); },
    [](const QByteArray& b, GridLayoutLine& l) {
        l.dropDownRows = text::toIntDef(slice(b, kDropDownRows), 7);
        return true;
    },
};

}  // namespace

GridLayoutReading readGridLayoutLine(const QByteArray& b) {
    GridLayoutReading r;
    for (Step step : kSteps) {
        if (!step(b, r.line)) break;
        ++r.fieldsRead;
    }
    return r;
}

QString writeGridLayoutLine(const GridLayoutLine& l) {
    const QChar c = u',';
    return text::Cp932::padRight(l.fieldName, 24) + c + number(l.width, 3) + c + number(l.alignment, 1) + c +
           text::Cp932::padRight(l.title, 40) + c + number(l.titleAlignment, 1) + c + number(l.readOnly, 1) +
           c + number(l.color, 11) + c + number(l.imeMode, 1) + c + text::Cp932::padRight(l.fontName, 16) +
           c + number(l.fontSize, 2) + c + number(l.dropDownRows, 2);
}
