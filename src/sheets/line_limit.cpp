#include "sheets/line_limit.h"

#include <algorithm>
#include <map>

#include "common/number_text.h"
#include "db/dataset.h"
#include "db/field.h"
#include "db/query.h"
#include "db/table.h"
#include "os/numbers.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"

namespace sheets {

using namespace Qt::StringLiterals;

namespace {

// The columns that decide a line's figures.
constexpr const char* kFigureColumns[] = {"M_KAZU", "KIN_02", "J_KAZU",    "KIN_01", "KIN_04",
                                          "KIN_03", "TAN",    "KU_S_KETA", "KAMOKU"};
const QString kEstimateAmount = QStringLiteral(u"見積金額");
const QString kCostAmount = QStringLiteral(u"実行金額");

double numberIn(const db::Value& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<QString>(&v)) return TextToNumber(*s);
    return 0;
}

QString textIn(const db::Value& v) { return db::isNullValue(v) ? QString() : db::valueToString(v); }

// The figure the field sets; false for a field that sets none.
bool apply(LineFigures& l, const QString& field, const db::Value& v) {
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

LineFigures figuresOf(const db::Dataset& line) {
    return lineFigures([&line](const QString& column) { return line.fieldByName(column).value(); });
}

// The fields whose change can make the value pass the limit.
bool decides(const QString& field, const QString& column) {
    static const std::map<QString, QStringList> deciding = {
        {kEstimateAmount, {"KIN_02", "M_KAZU", "TAN", "KU_S_KETA", "KAMOKU"}},
        {kCostAmount, {"KIN_01", "J_KAZU", "M_KAZU", "TAN", "KU_S_KETA", "KAMOKU"}},
        {"J_KAZU", {"J_KAZU", "M_KAZU"}},
    };
    const auto found = deciding.find(column);
    return found == deciding.end() ? field == column : found->second.contains(field);
}

QString amountText(double v) { return text::formatFloat(QStringLiteral("#,##0"), v); }

QString quoted(const QString& label) { return QStringLiteral(u"「%1」").arg(label); }

const char16_t* sheetName(int level) {
    return level == kSummary ? u"集計表" : level == kBreakdown ? u"内訳書" : u"明細書";
}

}  // namespace

LineFigures lineFigures(const std::function<db::Value(const QString& column)>& valueOf) {
    LineFigures l;
    for (const char* column : kFigureColumns)
        apply(l, QString::fromLatin1(column), valueOf(QString::fromLatin1(column)));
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
    if (!withinLargestNumber(e)) out.push_back({kEstimateAmount, e});
    if (!withinLargestNumber(c)) out.push_back({kCostAmount, c});
    return out;
}

QString columnLabel(const SheetScreen& screen, int level, const QString& column) {
    if (QString title = screen.columnTitle(level, column); !title.isEmpty()) return title;
    static const std::map<QString, QString> names = {
        {"M_KAZU", u"数量"_s},        {"KIN_02", u"単価"_s},
        {"J_KAZU", u"実行数量"_s},    {"KIN_01", u"原価"_s},
        {"KIN_04", u"見積金額"_s},    {"KIN_03", u"実行予算"_s},
        {"TAN", u"単位"_s},           {"KU_S_KETA", u"小計区分"_s},
        {"KAMOKU", u"科目"_s},        {kEstimateAmount, u"見積金額"_s},
        {kCostAmount, u"実行予算"_s},
    };
    const auto found = names.find(column);
    return found == names.end() ? column : found->second;
}

QString describedPastLimit(const SheetScreen& screen, int level, const PastLimit& past) {
    return quoted(columnLabel(screen, level, past.column)) +
           QStringLiteral(u"（%1）").arg(amountText(past.value));
}

void refuseLineChanges(const db::Dataset& line, int level, const std::vector<LineChange>& changes,
                       const SheetScreen& screen) {
    const LineFigures before = figuresOf(line);
    LineFigures after = before;
    const bool costFollows = !isDated(line) && screen.selectedField(level) == u"M_KAZU";
    bool any = false;
    for (const auto& [field, value] : changes) {
        any = apply(after, field, value) || any;
        if (field == u"M_KAZU" && costFollows) after.costQuantity = after.estimateQuantity;
    }
    if (!any) return;
    // A value past the limit that the line held already (the row recalculation cuts it, which changes it
    // slightly) is the line's as it was, not a new one.
    const std::vector<PastLimit> held = valuesPastLimit(level, before);
    for (const PastLimit& p : valuesPastLimit(level, after)) {
        if (std::any_of(held.begin(), held.end(), [&p](const PastLimit& h) { return h.column == p.column; }))
            continue;
        QString changed = changes.front().first;
        for (const auto& c : changes)
            if (decides(c.first, p.column)) {
                changed = c.first;
                break;
            }
        const QString field = quoted(columnLabel(screen, level, changed));
        const bool amount = p.column == kEstimateAmount || p.column == kCostAmount;
        const QString sentence =
            amount ? QStringLiteral(
                         u"%1に入力された値では%2が%3になり、%4を超えるため入力できません。"
                         u"数量か単価を小さくしてください。")
                         .arg(field, quoted(columnLabel(screen, level, p.column)), amountText(p.value),
                              largestNumberText())
                   : QStringLiteral(
                         u"%1に入力された値は大きすぎるため入力できません。数量・単価・金額は%2"
                         u"までです。")
                         .arg(field, largestNumberText());
        throw LimitRefusal(sentence.toStdString());
    }
}

void guardLineFigures(db::Table& t, int level, const std::function<const SheetScreen&()>& screen) {
    for (const char* name : kFigureColumns) {
        t.fieldByName(QString::fromLatin1(name)).onValidate = [level, screen](const db::Field& f,
                                                                              const db::Value& v) {
            refuseLineChanges(f.dataset(), level, {{f.fieldName(), v}}, screen());
        };
    }
}

std::vector<TableLinePastLimit> linesPastLimit(db::Query& q, const QString& table, int level) {
    const QString limit = QStringLiteral("999999999999999");
    auto past = [&limit](const QString& column) { return "ABS(COALESCE(" + column + ",0))>" + limit; };
    auto product = [&](const QString& price, const QString& quantity) {
        return "ABS(COALESCE(" + price + ",0))*MAXVALUE(ABS(COALESCE(" + quantity + ",0)),1)>" + limit;
    };
    // A superset of the lines past the limit, found by the engine; the figures first, so a product is
    // formed of figures within the limit only. The lines found are judged by the amount rule below.
    openSql(q,
            {"select CNT, L_KUBUN, M_KUBUN, S_KUBUN, NAME01, NAME02, M_KAZU, KIN_02, J_KAZU, KIN_01, KIN_04,",
             "KIN_03, TAN, KU_S_KETA, KAMOKU from " + table,
             "where COALESCE(KU_S_KETA,0)>=0 and CASE WHEN " + past("M_KAZU") + " or " + past("KIN_02") +
                 " or " + past("J_KAZU") + " or " + past("KIN_01") + " THEN 1 WHEN " +
                 product("KIN_02", "M_KAZU") + " or " + product("KIN_01", "J_KAZU") + " THEN 1 ELSE 0 END=1",
             "order by CNT"});
    std::vector<TableLinePastLimit> found;
    for (; !q.eof(); q.next()) {
        TableLinePastLimit line;
        line.cnt = q.fieldByName("CNT").wholeNumber();
        line.large = q.fieldByName("L_KUBUN").wholeNumber();
        line.middle = q.fieldByName("M_KUBUN").wholeNumber();
        line.small = q.fieldByName("S_KUBUN").wholeNumber();
        line.level = level ? level : line.small > 0 ? kDetail : line.middle > 0 ? kBreakdown : kSummary;
        const LineFigures figures = figuresOf(q);
        if (pricedFromLines(line.level, figures.kamoku)) continue;
        const std::vector<PastLimit> values = valuesPastLimit(line.level, figures);
        if (values.empty()) continue;
        line.name = q.fieldByName("NAME01").asString();
        if (line.name.isEmpty()) line.name = q.fieldByName("NAME02").asString();
        line.past = values.front();
        found.push_back(line);
    }
    q.close();
    return found;
}

std::optional<TableLinePastLimit> firstLinePastLimit(db::Query& q, const QString& table, int level) {
    std::vector<TableLinePastLimit> lines = linesPastLimit(q, table, level);
    if (lines.empty()) return std::nullopt;
    return lines.front();
}

QString lineNamed(int level, const QString& name) {
    if (name.isEmpty()) return QString::fromUtf16(sheetName(level)) + QStringLiteral(u"の名称のない行");
    return QString::fromUtf16(sheetName(level)) + QStringLiteral(u"の「%1」の行").arg(name);
}

}  // namespace sheets
