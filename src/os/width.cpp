#include "os/width.h"

#include <QHash>

#include "os/ascii.h"

namespace text {
namespace {

// U+FF61..U+FF9F in order, and the full-width character each stands for.
const char16_t kHalf[] = u"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
const char16_t kFull[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ"
    u"ヤユヨラリルレロワン゛゜";
static_assert(sizeof kHalf == sizeof kFull);

// Katakana whose code point + 1 is the voiced form, and those whose + 2 is the semi-voiced form.
const char16_t kVoiceable[] = u"カキクケコサシスセソタチツテトハヒフヘホ";
const char16_t kSemiVoiceable[] = u"ハヒフヘホ";

constexpr char16_t kVoicedMark = u'ﾞ';
constexpr char16_t kSemiVoicedMark = u'ﾟ';

struct Tables {
    QHash<char16_t, QString> toHalf;  // full-width character -> one or two half-width ones
    QHash<char16_t, char16_t> toFull;
    QHash<char16_t, char16_t> voiced;      // half-width base -> full-width voiced form
    QHash<char16_t, char16_t> semiVoiced;  // half-width base -> full-width semi-voiced form
};

const Tables& tables() {
    static const Tables t = [] {
        Tables t;
        for (size_t i = 0; kHalf[i]; ++i) {
            t.toHalf.insert(kFull[i], QString(QChar(kHalf[i])));
            t.toFull.insert(kHalf[i], kFull[i]);
        }
        auto halfOf = [&](char16_t full) { return t.toHalf.value(full).at(0).unicode(); };
        for (size_t i = 0; kVoiceable[i]; ++i) {
            char16_t base = kVoiceable[i];
            t.toHalf.insert(base + 1, QString(QChar(halfOf(base))) + QChar(kVoicedMark));
            t.voiced.insert(halfOf(base), base + 1);
        }
        for (size_t i = 0; kSemiVoiceable[i]; ++i) {
            char16_t base = kSemiVoiceable[i];
            t.toHalf.insert(base + 2, QString(QChar(halfOf(base))) + QChar(kSemiVoicedMark));
            t.semiVoiced.insert(halfOf(base), base + 2);
        }
        t.toHalf.insert(u'ヴ', QStringLiteral("ｳﾞ"));
        t.voiced.insert(u'ｳ', u'ヴ');
        return t;
    }();
    return t;
}

}  // namespace

QString toHalfWidth(const QString& t) {
    const Tables& tab = tables();
    QString out;
    out.reserve(t.size());
    for (QChar qc : t) {
        char16_t c = qc.unicode();
        if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(c - 0xFEE0);
        } else if (c == 0x3000) {
            out += u' ';
        } else if (c == u'’') {
            out += u'\'';
        } else if (c == u'”') {
            out += u'"';
        } else if (c == u'￥') {
            out += u'\\';
        } else if (auto it = tab.toHalf.constFind(c); it != tab.toHalf.cend()) {
            out += *it;
        } else {
            out += qc;
        }
    }
    return out;
}

QString toFullWidth(const QString& t) {
    const Tables& tab = tables();
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        char16_t c = t[i].unicode();
        char16_t next = i + 1 < t.size() ? t[i + 1].unicode() : 0;
        if (c == u'\'') {
            out += u'’';
        } else if (c == u'"') {
            out += u'”';
        } else if (c == u'\\') {
            out += u'￥';
        } else if (c >= 0x21 && c <= 0x7E) {
            out += QChar(c + 0xFEE0);
        } else if (c == u' ') {
            out += QChar(0x3000);
        } else if (next == kVoicedMark && tab.voiced.contains(c)) {
            out += QChar(tab.voiced.value(c));
            ++i;
        } else if (next == kSemiVoicedMark && tab.semiVoiced.contains(c)) {
            out += QChar(tab.semiVoiced.value(c));
            ++i;
        } else if (auto it = tab.toFull.constFind(c); it != tab.toFull.cend()) {
            out += QChar(*it);
        } else {
            out += t[i];
        }
    }
    return out;
}

QString toKatakana(const QString& t) {
    QString out = t;
    for (QChar& c : out) {
        char16_t u = c.unicode();
        if ((u >= 0x3041 && u <= 0x3096) || u == u'ゝ' || u == u'ゞ') c = QChar(u + 0x60);
    }
    return out;
}

QString replaceAll(const QString& t, const QString& from, const QString& to, bool ignoreCase) {
    if (from.isEmpty()) return t;
    if (!ignoreCase) {
        QString out = t;
        return out.replace(from, to);
    }
    QString out;
    qsizetype i = 0;
    while (i < t.size()) {
        bool match = i + from.size() <= t.size();
        for (qsizetype k = 0; match && k < from.size(); ++k)
            match = os::foldAscii(t[i + k].unicode()) == os::foldAscii(from[k].unicode());
        if (match) {
            out += to;
            i += from.size();
        } else {
            out += t[i++];
        }
    }
    return out;
}

}  // namespace text
