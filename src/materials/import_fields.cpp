#include "materials/import_fields.h"

#include "common/number_text.h"

namespace materials {

namespace {

bool isControl(QChar c) { return c.unicode() >= 1 && c.unicode() < 0x20; }

// A value named in what is wrong with a record: a long text cut, so the notice stays readable.
QString shownValue(const QString& text) {
    constexpr int kShown = 20;
    return text.size() > kShown ? text.left(kShown) + QStringLiteral(u"…") : text;
}

QString targetTitle(int code) { return targetOf(code)->title; }

// The product of a quantity and a price of the row when both are given; 0 otherwise.
double productOf(const std::vector<db::Value>& row, int quantity, int price) {
    const auto* q = std::get_if<double>(&row[size_t(quantity)]);
    const auto* p = std::get_if<double>(&row[size_t(price)]);
    return q && p ? *q * *p : 0.0;
}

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

const QStringList& stagedColumns() {
    static const QStringList columns{"CNT",    "NAME01", "NAME02", "NAME03", "B_CD",
                                     "TAN",    "J_KAZU", "M_KAZU", "KIN_01", "KIN_02",
                                     "KIN_03", "KIN_04", "KAMOKU", "S_CD",   "S_NAME"};
    return columns;
}

ImportedRecord importRecord(const QStringList& fields, const std::vector<MappedField>& mapping,
                            const std::function<QString(const QString&, Conversion)>& cut) {
    const QStringList& columns = stagedColumns();
    ImportedRecord out;
    out.row.resize(size_t(columns.size()));
    for (const MappedField& m : mapping) {
        if (m.position > fields.size()) {
            out.complete = false;
            return out;
        }
        const QString& text = fields[m.position - 1];
        const Conversion conversion = conversionOf(m.code);
        db::Value value;
        switch (conversion) {
            case Conversion::WideText:
            case Conversion::NarrowText:
            case Conversion::MiddleText:
                if (!text.isEmpty()) value = cut(text, conversion);
                break;
            case Conversion::Amount:
                if (const std::optional<double> v = FileNumber(text))
                    value = *v;
                else
                    out.wrong << QStringLiteral(u"%1「%2」").arg(targetTitle(m.code), shownValue(text));
                break;
            case Conversion::WholeNumber:
                if (const std::optional<int> v = FileWholeNumber(text))
                    value = int64_t(*v);
                else
                    out.wrong << QStringLiteral(u"%1「%2」").arg(targetTitle(m.code), shownValue(text));
                break;
            case Conversion::None:
                break;
        }
        if (!db::isNullValue(value)) out.row[size_t(columns.indexOf(targetOf(m.code)->column))] = value;
    }
    const auto at = [&columns](const char* column) { return int(columns.indexOf(QLatin1String(column))); };
    const struct {
        int quantity, price, quantityCode, priceCode;
    } amounts[] = {{at("M_KAZU"), at("KIN_02"), 5, 7}, {at("J_KAZU"), at("KIN_01"), 6, 8}};
    for (const auto& a : amounts)
        if (!withinLargestNumber(productOf(out.row, a.quantity, a.price)))
            out.wrong << targetTitle(a.quantityCode) + QStringLiteral(u"×") + targetTitle(a.priceCode);
    return out;
}

}  // namespace materials
