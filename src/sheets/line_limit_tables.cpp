// The largest figures of a line where the sheets' tables are written: the refusal of a change at entry and
// the lines of a table past the limit.
#include <algorithm>
#include <map>
#include <optional>

#include "common/number_text.h"
#include "db/dataset.h"
#include "db/query.h"
#include "db/table.h"
#include "sheets/line_amount.h"
#include "sheets/line_limit.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"

namespace sheets {

namespace {

LineFigures figuresOf(const db::Dataset& line) {
    return lineFigures([&line](const QString& column) { return line.fieldByName(column).value(); });
}

// The fields whose change can make the value pass the limit.
bool decides(const QString& field, const QString& column) {
    static const std::map<QString, QStringList> deciding = {
        {kComputedEstimateAmount, {"KIN_02", "M_KAZU", "TAN", "KU_S_KETA", "KAMOKU"}},
        {kComputedCostAmount, {"KIN_01", "J_KAZU", "M_KAZU", "TAN", "KU_S_KETA", "KAMOKU"}},
        {"J_KAZU", {"J_KAZU", "M_KAZU"}},
    };
    const auto found = deciding.find(column);
    return found == deciding.end() ? field == column : found->second.contains(field);
}

QString quoted(const QString& label) { return QStringLiteral(u"「%1」").arg(label); }

// The first value of `is` past the limit in a column that `was` holds within it.
std::optional<PastLimit> firstGained(const std::vector<PastLimit>& was, const std::vector<PastLimit>& is) {
    for (const PastLimit& p : is)
        if (std::none_of(was.begin(), was.end(), [&p](const PastLimit& w) { return w.column == p.column; }))
            return p;
    return std::nullopt;
}

QString costQuantityFollowsSentence() {
    return QStringLiteral(u"確認・変更の日付がない行は、実行数量が数量と同じになります。");
}

}  // namespace

void refuseLineChanges(const db::Dataset& line, int level, const std::vector<LineChange>& changes,
                       const SheetScreen& screen) {
    const LineFigures before = figuresOf(line);
    LineFigures after = before;
    const bool costFollows = !isDated(line) && screen.selectedField(level) == u"M_KAZU";
    bool any = false;
    for (const auto& [field, value] : changes) {
        any = setLineFigure(after, field, value) || any;
        if (field == u"M_KAZU" && costFollows) after.costQuantity = after.estimateQuantity;
    }
    if (!any) return;
    // A value past the limit that the line held already (the row recalculation cuts it, which changes it
    // slightly) is the line's as it was, not a new one. The line is judged as the sheet table holds it, then
    // as the write-back will store it, which may take the estimate quantity as cost quantity.
    std::optional<PastLimit> p = firstGained(valuesPastLimit(level, before), valuesPastLimit(level, after));
    const bool whenWrittenBack = !p;
    if (!p)
        p = firstGained(valuesPastLimit(level, writtenBackFigures(level, before)),
                        valuesPastLimit(level, writtenBackFigures(level, after)));
    if (!p) return;
    QString changed = changes.front().first;
    for (const auto& c : changes)
        if (decides(c.first, p->column)) {
            changed = c.first;
            break;
        }
    const QString field = quoted(columnLabel(screen, level, changed));
    const bool amount = p->column == kComputedEstimateAmount || p->column == kComputedCostAmount;
    const QString sentence =
        amount ? QStringLiteral(
                     u"%1に入力された値では%2が%3になり、%4を超えるため入力できません。%5"
                     u"数量か単価を小さくしてください。")
                     .arg(field, quoted(columnLabel(screen, level, p->column)), figureText(p->value),
                          largestNumberText(), whenWrittenBack ? costQuantityFollowsSentence() : QString())
               : QStringLiteral(
                     u"%1に入力された値は大きすぎるため入力できません。数量・単価・金額は%2"
                     u"までです。")
                     .arg(field, largestNumberText());
    throw LimitRefusal(sentence.toStdString());
}

void guardLineFigures(db::Table& t, int level, const std::function<const SheetScreen&()>& screen) {
    for (const QString& name : lineFigureColumns()) {
        t.fieldByName(name).onValidate = [level, screen](const db::Field& f, const db::Value& v) {
            refuseLineChanges(f.dataset(), level, {{f.fieldName(), v}}, screen());
        };
    }
}

std::vector<TableLinePastLimit> linesPastLimit(db::Query& q, const QString& table, int level, Judged judged) {
    const bool stored = judged == Judged::AsStored;
    const QString limit = QStringLiteral("999999999999999");
    auto past = [&limit](const QString& column) { return "ABS(COALESCE(" + column + ",0))>" + limit; };
    auto product = [&](const QString& price, const QString& quantity) {
        return "ABS(COALESCE(" + price + ",0))*MAXVALUE(ABS(COALESCE(" + quantity + ",0)),1)>" + limit;
    };
    // A superset of the lines past the limit, found by the engine; the figures first, so a product is
    // formed of figures within the limit only. The lines found are judged by the amount rule below. The cost
    // price is taken by the estimate quantity too: the write-back stores that as cost quantity on a
    // breakdown or detail line without dates.
    const QString figures = past("M_KAZU") + " or " + past("KIN_02") + " or " + past("J_KAZU") + " or " +
                            past("KIN_01") +
                            (stored ? " or " + past("KIN_04") + " or " + past("KIN_03") : "");
    openSql(q,
            {"select CNT, L_KUBUN, M_KUBUN, S_KUBUN, NAME01, NAME02, M_KAZU, KIN_02, J_KAZU, KIN_01, KIN_04,",
             "KIN_03, TAN, KU_S_KETA, KAMOKU, E_DATE02, E_DATE03 from " + table,
             "where " + QString(stored ? "" : "COALESCE(KU_S_KETA,0)>=0 and ") + "CASE WHEN " + figures +
                 " THEN 1 WHEN " + product("KIN_02", "M_KAZU") + " or " + product("KIN_01", "J_KAZU") +
                 " or " + product("KIN_01", "M_KAZU") + " THEN 1 ELSE 0 END=1",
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
        std::vector<PastLimit> values;
        if (stored) {
            values = valuesPastLimit(line.level, figures);
            // The amounts as stored, which may differ from those the sheet computes (a file of another
            // program); a subtotal row's are among its values already.
            for (const auto& [column, amount] :
                 {std::pair{"KIN_04", figures.estimateAmount}, std::pair{"KIN_03", figures.costAmount}})
                if (!withinLargestNumber(amount) && figures.kuSKeta >= 0 &&
                    std::none_of(values.begin(), values.end(), [](const PastLimit& v) {
                        return v.column == kComputedEstimateAmount || v.column == kComputedCostAmount;
                    }))
                    values.push_back({QString::fromLatin1(column), amount});
        } else if (!pricedFromLines(line.level, figures.kamoku)) {
            values = heldOrWrittenPastLimit(line.level, figures);
        }
        if (values.empty()) continue;
        line.name = q.fieldByName("NAME01").asString();
        if (line.name.isEmpty()) line.name = q.fieldByName("NAME02").asString();
        line.past = values.front();
        found.push_back(line);
    }
    q.close();
    return found;
}

std::optional<TableLinePastLimit> firstLinePastLimit(db::Query& q, const QString& table, int level,
                                                     Judged judged) {
    std::vector<TableLinePastLimit> lines = linesPastLimit(q, table, level, judged);
    if (lines.empty()) return std::nullopt;
    return lines.front();
}

std::optional<SheetTotalPastLimit> firstSheetTotalPastLimit(db::Query& q) {
    const QString lines = QStringLiteral("(KU_S_KETA>=0 or KU_S_KETA is null)");
    // The three levels' sums, a sheet a row: the summary sheet, each summary line's breakdown sheet and
    // each breakdown line's detail sheet.
    openSql(q, {"select 1 as LV, 0 as L, 0 as M, sum(KIN_04) as E, sum(KIN_03) as C from M_2W",
                "where L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0 and " + lines,
                "union all select 2, L_KUBUN, 0, sum(KIN_04), sum(KIN_03) from M_2W",
                "where M_KUBUN>0 and S_KUBUN=0 and " + lines + " group by L_KUBUN",
                "union all select 3, L_KUBUN, M_KUBUN, sum(KIN_04), sum(KIN_03) from M_2W",
                "where S_KUBUN>0 and " + lines + " group by L_KUBUN, M_KUBUN"});
    std::optional<SheetTotalPastLimit> found;
    int large = 0, middle = 0;
    for (; !found && !q.eof(); q.next()) {
        for (const auto& [column, name] :
             {std::pair{"E", kComputedEstimateAmount}, std::pair{"C", kComputedCostAmount}}) {
            const double sum = numberOf(q.fieldByName(column));
            if (found || withinLargestNumber(sum)) continue;
            found = SheetTotalPastLimit{int(q.fieldByName("LV").wholeNumber()), QString(), {name, sum}};
            large = q.fieldByName("L").wholeNumber();
            middle = q.fieldByName("M").wholeNumber();
        }
    }
    q.close();
    if (found && found->level > kSummary) {
        openSql(q, {"select NAME01, NAME02 from M_2W where L_KUBUN=:L and M_KUBUN=:M and S_KUBUN=0 rows 1"},
                {{"L", int64_t(large)}, {"M", int64_t(middle)}});
        if (!q.eof()) {
            found->parentName = q.fieldByName("NAME01").asString();
            if (found->parentName.isEmpty()) found->parentName = q.fieldByName("NAME02").asString();
        }
        q.close();
    }
    return found;
}

QString describedSheetTotal(const SheetScreen& screen, const SheetTotalPastLimit& total) {
    const QString sheet = total.level == kSummary     ? QStringLiteral(u"集計表")
                          : total.level == kBreakdown ? QStringLiteral(u"内訳書")
                                                      : QStringLiteral(u"明細書");
    const QString parent =
        total.parentName.isEmpty() ? QString() : QStringLiteral(u"「%1」").arg(total.parentName);
    return sheet + parent + QStringLiteral(u"の合計の") + describedPastLimit(screen, total.level, total.past);
}

}  // namespace sheets
