#include "exchange/lines_file.h"

#include <algorithm>

#include "db/field.h"
#include "exchange/transfer_file.h"

namespace exchange {

namespace {

constexpr int kMinFields = 23;

enum class Rule { WholeOrZero, Whole, Number, Text };

struct FieldRule {
    const char* column;
    Rule rule;
};

// The fields of a lines file in file order; a 24th field (KU_TAX) is read when the line has one.
const FieldRule kFields[] = {
    {"M_NO", Rule::WholeOrZero},
    {"L_KUBUN", Rule::WholeOrZero},
    {"M_KUBUN", Rule::WholeOrZero},
    {"S_KUBUN", Rule::WholeOrZero},
    {"BL_KUBUN", Rule::WholeOrZero},
    {"BM_KUBUN", Rule::WholeOrZero},
    {"BS_KUBUN", Rule::WholeOrZero},
    {"NAME01", Rule::Text},
    {"NAME02", Rule::Text},
    {"NAME03", Rule::Text},
    {"B_CD", Rule::Text},
    {"TAN", Rule::Text},
    {"J_KAZU", Rule::Number},
    {"M_KAZU", Rule::Number},
    {"KIN_01", Rule::Number},
    {"KIN_02", Rule::Number},
    {"KIN_03", Rule::Number},
    {"KIN_04", Rule::Number},
    {"G_MODE", Rule::Number},
    {"KAMOKU", Rule::Whole},
    {"S_CD", Rule::Whole},
    {"CNT", Rule::WholeOrZero},
    {"KU_S_KETA", Rule::Whole},
    {"KU_TAX", Rule::Whole},
};

db::Value valueOf(QStringView field, const FieldRule& f, int fileLine) {
    if (f.rule == Rule::WholeOrZero) return int64_t{wholeNumberOf(field)};
    if (field.isEmpty()) return std::monostate{};
    switch (f.rule) {
        case Rule::Whole:
            return int64_t{wholeNumberOf(field)};
        case Rule::Number:
            return numberField(field, fileLine, QString::fromLatin1(f.column));
        default:
            return field.toString();
    }
}

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// A field without its control characters (the codes below 32 and 127): the TABs between fields are the
// only ones a lines file carries, and another one inside a field is dropped, never taken for a divider.
// A field without any is the view itself; otherwise the text without them, kept in `kept`.
QStringView withoutControls(QStringView field, QString& kept) {
    if (std::none_of(field.begin(), field.end(), isControl)) return field;
    kept.clear();
    kept.reserve(field.size());
    for (QChar c : field)
        if (!isControl(c)) kept += c;
    return kept;
}

LineRow linesFileRow(const QString& line, int fileLine) {
    static const std::vector<int> columns = [] {
        std::vector<int> c;
        for (const char* name : linesFileColumns()) c.push_back(recordColumn(name));
        return c;
    }();
    const RecordFields fields = splitRecord(line, fileLine, kMinFields);
    LineRow row;
    row.fileLine = fileLine;
    const int n = std::min<int>(static_cast<int>(fields.size()), static_cast<int>(std::size(kFields)));
    QString kept;
    for (int f = 0; f < n; ++f)
        row.values[columns[f]] = valueOf(withoutControls(fields[f], kept), kFields[f], fileLine);
    return row;
}

}  // namespace

QString linesFileName(const QString& estimateNumber) {
    return QStringLiteral("..\\local\\") + numberDigits(estimateNumber) + QStringLiteral(".CSV");
}

const std::vector<const char*>& linesFileColumns() {
    static const std::vector<const char*> columns = [] {
        std::vector<const char*> c;
        for (const FieldRule& f : kFields) c.push_back(f.column);
        return c;
    }();
    return columns;
}

QStringList linesFileTexts(const QString& numberText, const std::function<const db::Value&(int)>& value) {
    QStringList texts{numberText.left(40)};
    for (int i = 1; i < int(std::size(kFields)); ++i) texts << db::valueToString(value(i));
    return texts;
}

RecordLines parseLinesFile(const QStringList& lines, bool lastLineEnded) {
    checkLastLineEnded(int(lines.size()), lastLineEnded);
    for (int i = 0; i < lines.size(); ++i) checkFieldCount(lines[i], i + 1, kMinFields);
    return {lines, 1, linesFileRow};
}

}  // namespace exchange
