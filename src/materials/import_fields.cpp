#include "materials/import_fields.h"

namespace materials {

namespace {

bool isControl(QChar c) { return c.unicode() >= 1 && c.unicode() < 0x20; }

// A quoted field from the opening quote at i: the text up to the next lone quote, "" read as one quote; i
// ends after the closing quote (or at the end of the line when there is none).
QString quotedField(const QString& s, int& i) {
    QString value;
    ++i;
    while (i < s.size()) {
        const int start = i;
        while (i < s.size() && s[i] != u'"') ++i;
        value += QStringView(s).mid(start, i - start);
        if (i == s.size()) break;
        if (i + 1 < s.size() && s[i + 1] == u'"') {
            value += u'"';
            i += 2;
            continue;
        }
        ++i;
        return value;
    }
    return value;
}

}  // namespace

QStringList splitTitleLine(const QString& line) {
    QString s;
    s.reserve(line.size());
    for (QChar c : line) {
        if (c == u' ') continue;
        s += c == u'\t' ? QChar(u',') : c;
    }
    QStringList fields;
    int i = 0;
    const int n = s.size();
    while (i < n && isControl(s[i])) ++i;
    while (i < n) {
        if (s[i] == u'"') {
            fields << quotedField(s, i);
        } else {
            const int start = i;
            while (i < n && !isControl(s[i]) && s[i] != u',') ++i;
            fields << s.mid(start, i - start);
        }
        while (i < n && isControl(s[i])) ++i;
        if (i < n && s[i] == u',') {
            if (i + 1 == n) fields << QString();
            ++i;
            while (i < n && isControl(s[i])) ++i;
        }
    }
    return fields;
}

QStringList splitRecordLine(const QString& line) {
    QStringList fields;
    if (line.isEmpty()) return fields;
    QString s = line;
    s.replace(u'\t', u',');
    const int n = s.size();
    int i = 0;
    for (;;) {
        QString value;
        if (i < n && s[i] == u'"') value = quotedField(s, i);
        // Whatever follows a closing quote up to the comma belongs to the value.
        const int start = i;
        while (i < n && s[i] != u',') ++i;
        value += QStringView(s).mid(start, i - start);
        fields << value;
        if (i >= n) break;
        ++i;  // the comma; one at the end gives an empty last field
    }
    return fields;
}

const std::vector<TargetField>& targetCatalogue() {
    static const std::vector<TargetField> catalogue = {
        {1, QStringLiteral(u"№"), QStringLiteral(u"№"), QStringLiteral(u"文字列半角10")},
        {2, QStringLiteral(u"名称"), QStringLiteral("NAME01"), QStringLiteral(u"文字列半角40")},
        {3, QStringLiteral(u"摘要"), QStringLiteral("NAME02"), QStringLiteral(u"文字列半角40")},
        {4, QStringLiteral(u"単位"), QStringLiteral("TAN"), QStringLiteral(u"文字列半角12")},
        {5, QStringLiteral(u"見積数量"), QStringLiteral("M_KAZU"), QStringLiteral(u"金額型")},
        {6, QStringLiteral(u"実行数量"), QStringLiteral("J_KAZU"), QStringLiteral(u"金額型")},
        {7, QStringLiteral(u"単価"), QStringLiteral("KIN_02"), QStringLiteral(u"金額型")},
        {8, QStringLiteral(u"原価"), QStringLiteral("KIN_01"), QStringLiteral(u"金額型")},
        {9, QStringLiteral(u"備考"), QStringLiteral("NAME03"), QStringLiteral(u"文字列半角20")},
        {10, QStringLiteral(u"科目"), QStringLiteral("KAMOKU"), QStringLiteral(u"数値型")},
        {11, QStringLiteral(u"発注先ＣＤ"), QStringLiteral("S_CD"), QStringLiteral(u"数値型")},
        {12, QStringLiteral(u"発注先名"), QStringLiteral("S_NAME"), QStringLiteral(u"文字列半角40")},
        {13, QStringLiteral(u"部材CD"), QStringLiteral("B_CD"), QStringLiteral(u"文字列半角40")},
    };
    return catalogue;
}

const TargetField* targetOf(int code) {
    const auto& c = targetCatalogue();
    return code >= 1 && code <= int(c.size()) ? &c[code - 1] : nullptr;
}

TitleMatch matchTitle(const QString& t) {
    auto has = [&t](const char16_t* s) { return t.contains(QString::fromUtf16(s)); };
    auto is = [&t](const char16_t* s) { return t == QString::fromUtf16(s); };
    const bool rules[13] = {
        is(u"№"),
        is(u"名称"),
        is(u"摘要"),
        is(u"単位"),
        is(u"見積数量") || is(u"数量"),
        is(u"実行数量"),
        has(u"単") && has(u"価"),
        has(u"原") && has(u"価"),
        is(u"備考"),
        is(u"科目"),
        has(u"発注先") || has(u"ＣＤ"),
        has(u"発注先名"),
        is(u"部材CD"),
    };
    TitleMatch m;
    for (int i = 0; i < 13; ++i)
        if (rules[i]) m = {i + 1, targetCatalogue()[i].title};
    return m;
}

Conversion conversionOf(int code) {
    switch (code) {
        case 2:
        case 3:
        case 12:
            return Conversion::WideText;
        case 4:
            return Conversion::NarrowText;
        case 9:
        case 13:
            return Conversion::MiddleText;
        case 5:
        case 6:
        case 7:
        case 8:
            return Conversion::Amount;
        case 10:
        case 11:
            return Conversion::WholeNumber;
        default:
            return Conversion::None;
    }
}

}  // namespace materials
