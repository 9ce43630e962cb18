#include "ui/font.h"

namespace ui {
namespace {

struct Substitution {
    const char16_t* family;
    const char* substitute;
};

constexpr Substitution kSubstitutions[] = {
    {u"ＭＳ 明朝", "Noto Serif CJK JP"},
    {u"ＭＳ Ｐ明朝", "Noto Serif CJK JP"},
    {u"ＭＳ ゴシック", "Noto Sans Mono CJK JP"},
    {u"ＭＳ Ｐゴシック", "Noto Sans CJK JP"},
    {u"Tahoma", "Noto Sans CJK JP"},
};

}  // namespace

Font Font::points(const QString& family, int pointSize) {
    Font f;
    f.setFamily(family);
    f.setPointSize(pointSize);
    return f;
}

bool Font::fixedPitch() const {
    return family_ == QStringLiteral(u"ＭＳ 明朝") || family_ == QStringLiteral(u"ＭＳ ゴシック");
}

QString Font::substitute(const QString& family) {
    for (const Substitution& s : kSubstitutions)
        if (family == QString::fromUtf16(s.family)) return QString::fromLatin1(s.substitute);
    return family;
}

QFont Font::toQFont() const {
    // A grid paints every cell in its column's font: the last font made is handed out again, so a painter
    // given it keeps the font engine it already resolved.
    struct Made {
        QString family;
        int pixelHeight = 0;
        bool bold = false;
        QFont font;
    };
    thread_local Made last;
    if (last.pixelHeight != 0 && last.pixelHeight == pixelHeight_ && last.bold == bold_ && last.family == family_)
        return last.font;
    QFont f(substitute(family_));
    f.setPixelSize(pixelHeight_ > 0 ? pixelHeight_ : 11);
    f.setBold(bold_);
    if (fixedPitch()) f.setStyleHint(QFont::Monospace);
    last = {family_, pixelHeight_, bold_, f};
    return f;
}

}  // namespace ui
