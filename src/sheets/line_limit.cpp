#include "sheets/line_limit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/number_text.h"
#include "db/field.h"
#include "os/numbers.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_screen.h"

namespace sheets {

using namespace Qt::StringLiterals;

namespace {

double numberIn(const db::Value& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<QString>(&v)) return TextToNumber(*s);
    return 0;
}

QString textIn(const db::Value& v) { return db::isNullValue(v) ? QString() : db::valueToString(v); }

QString quoted(const QString& label) { return QStringLiteral(u"「%1」").arg(label); }

const char16_t* sheetName(int level) {
    return level == kSummary ? u"集計表" : level == kBreakdown ? u"内訳書" : u"明細書";
}

}  // namespace

const std::vector<QString>& lineFigureColumns() {
    static const std::vector<QString> columns = {"M_KAZU", "KIN_02", "J_KAZU",    "KIN_01", "KIN_04",
                                                 "KIN_03", "TAN",    "KU_S_KETA", "KAMOKU"};
    return columns;
}

bool setLineFigure(LineFigures& l, const QString& field, const db::Value& v) {
    static const std::pair<const char*, double LineFigures::*> numbers[] = {
        {"M_KAZU", &LineFigures::estimateQuantity}, {"KIN_02", &LineFigures::estimatePrice},
        {"J_KAZU", &LineFigures::costQuantity},     {"KIN_01", &LineFigures::costPrice},
        {"KIN_04", &LineFigures::estimateAmount},   {"KIN_03", &LineFigures::costAmount}};
    for (const auto& [column, member] : numbers)
        if (field == QLatin1String(column)) {
            l.*member = numberIn(v);
            return true;
        }
    if (field == u"TAN")
        l.unit = textIn(v);
    else if (field == u"KU_S_KETA")
        l.kuSKeta = static_cast<int>(numberIn(v));
    else if (field == u"KAMOKU")
        l.kamoku = static_cast<int>(numberIn(v));
    else
        return false;
    return true;
}

LineFigures lineFigures(const std::function<db::Value(const QString& column)>& valueOf) {
    LineFigures l;
    for (const QString& column : lineFigureColumns()) setLineFigure(l, column, valueOf(column));
    l.dated = !textIn(valueOf(QStringLiteral("E_DATE02"))).isEmpty() ||
              !textIn(valueOf(QStringLiteral("E_DATE03"))).isEmpty();
    return l;
}

std::vector<PastLimit> valuesPastLimit(int level, const LineFigures& l) {
    std::vector<PastLimit> out;
    auto figure = [&out](const char* column, double v) {
        if (!withinLargestNumber(v)) out.push_back({QString::fromLatin1(column), v});
    };
    figure("M_KAZU", l.estimateQuantity);
    figure("KIN_02", l.estimatePrice);
    figure("J_KAZU", l.costQuantity);
    figure("KIN_01", l.costPrice);
    if (l.kuSKeta < 0) {
        figure("KIN_04", l.estimateAmount);
        figure("KIN_03", l.costAmount);
        return out;
    }
    // Amounts of figures within the limit: a product of two of them stays far inside a double's range.
    if (!out.empty()) return out;
    const double e = estimateAmount(level, l.estimatePrice, l.estimateQuantity, l.unit, l.kuSKeta, l.kamoku);
    const double c = costAmount(level, l.costPrice, l.costQuantity, l.unit, l.kuSKeta, l.kamoku);
    if (!withinLargestNumber(e)) out.push_back({kComputedEstimateAmount, e});
    if (!withinLargestNumber(c)) out.push_back({kComputedCostAmount, c});
    return out;
}

LineFigures writtenBackFigures(int level, LineFigures l) {
    if (level != kSummary && !l.dated) l.costQuantity = l.estimateQuantity;
    return l;
}

std::vector<PastLimit> heldOrWrittenPastLimit(int level, const LineFigures& line) {
    std::vector<PastLimit> out = valuesPastLimit(level, line);
    for (const PastLimit& p : valuesPastLimit(level, writtenBackFigures(level, line)))
        if (std::none_of(out.begin(), out.end(), [&p](const PastLimit& o) { return o.column == p.column; }))
            out.push_back(p);
    return out;
}

QString figureText(double v) {
    // Every digit up to 21 of them; a value of an older database such as 1e304 in its short form.
    return std::abs(v) < 1e21 ? text::formatFloat(QStringLiteral("#,##0"), v) : text::floatToStr(v);
}

QString columnLabel(const SheetScreen& screen, int level, const QString& column) {
    if (QString title = screen.columnTitle(level, column); !title.isEmpty()) return title;
    static const std::map<QString, QString> names = {
        {"M_KAZU", u"数量"_s},
        {"KIN_02", u"単価"_s},
        {"J_KAZU", u"実行数量"_s},
        {"KIN_01", u"原価"_s},
        {"KIN_04", u"見積金額"_s},
        {"KIN_03", u"実行予算"_s},
        {"TAN", u"単位"_s},
        {"KU_S_KETA", u"小計区分"_s},
        {"KAMOKU", u"科目"_s},
        {kComputedEstimateAmount, u"見積金額"_s},
        {kComputedCostAmount, u"実行予算"_s},
    };
    const auto found = names.find(column);
    return found == names.end() ? column : found->second;
}

QString describedPastLimit(const SheetScreen& screen, int level, const PastLimit& past) {
    return quoted(columnLabel(screen, level, past.column)) +
           QStringLiteral(u"（%1）").arg(figureText(past.value));
}

QString lineNamed(int level, const QString& name) {
    if (name.isEmpty()) return QString::fromUtf16(sheetName(level)) + QStringLiteral(u"の名称のない行");
    return QString::fromUtf16(sheetName(level)) + QStringLiteral(u"の「%1」の行").arg(name);
}

QString writtenBackRefusal(const SheetScreen& screen, int level, const QString& name, const PastLimit& past) {
    return QStringLiteral(
               u"%1は確認・変更の日付がないため、実行数量を数量と同じにして書き戻すと%2が%3になり、"
               u"%4を超えます。%5を書き戻せません。%6か%7を小さくしてください。")
        .arg(lineNamed(level, name), quoted(columnLabel(screen, level, past.column)), figureText(past.value),
             largestNumberText(), QString::fromUtf16(sheetName(level)),
             quoted(columnLabel(screen, level, QStringLiteral("M_KAZU"))),
             quoted(columnLabel(screen, level, QStringLiteral("KIN_01"))));
}

}  // namespace sheets
