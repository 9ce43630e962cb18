#include "rates/repricing.h"

#include "db/query.h"
#include "rates/totals_roll_up.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_sql.h"

namespace rates {

namespace {

const QString kPriced = QStringLiteral("(KAMOKU<900 or KAMOKU is null)");
const QString kNotNegative = QStringLiteral("COALESCE(KU_S_KETA,0)>=0");
const QString kRate = QStringLiteral("CAST(:R AS DOUBLE PRECISION)");

enum class Formula { Rate, PriceAtMargin, CostAtMargin };

// One command: which price it writes from which, and how its statements select their lines.
struct Command {
    bool cost;             // writes KIN_01 and KIN_03, else KIN_02 and KIN_04
    const char* source;    // the price the new one is computed from, tested by the filter and threshold
    Formula formula;
    bool priceNotNegative;      // the price statement leaves out lines with a negative KU_S_KETA
    const char* threshold;      // "" none, ">" or ">=" the unit
    const char* amountWhere;    // the amount statement's filter
    bool amountThreshold;       // the amount statement tests the new price against the unit too
    bool breakdownSumNotNegative, summarySumNotNegative;      // the group rows' sums
    bool breakdownRowNotNegative, summaryRowNotNegative;      // the group rows written
    const char16_t* question;
};

// Rows 1..6 of the dialog.
const Command kCommands[6] = {
    {false, "KIN_02", Formula::Rate, true, ">", "priced", false, true, false, false, false,
     u"見積から掛け率で見積金額を再計算しますか？"},
    {true, "KIN_02", Formula::Rate, true, ">", "any", false, true, true, false, false,
     u"見積から掛け率で実行予算を再計算しますか？"},
    {true, "KIN_01", Formula::Rate, true, ">", "priced", true, true, true, false, false,
     u"実行予算から掛け率で実行予算を再計算しますか？"},
    {false, "KIN_01", Formula::Rate, true, ">", "priced", false, true, true, true, true,
     u"実行予算から掛け率で見積金額を再計算しますか？"},
    {false, "KIN_01", Formula::PriceAtMargin, true, "", "priced", false, true, true, true, false,
     u"実行予算から掛け率で見積金額を再計算しますか？"},
    {true, "KIN_02", Formula::CostAtMargin, false, ">=", "priced_any", false, false, false, false, false,
     u"見積から利益率で実行予算を再計算しますか？"},
};

const Command& command(int row) { return kCommands[row - 1]; }

QString target(const Command& c) { return c.cost ? QStringLiteral("KIN_01") : QStringLiteral("KIN_02"); }
QString amountColumn(const Command& c) { return c.cost ? QStringLiteral("KIN_03") : QStringLiteral("KIN_04"); }
QString quantityColumn(const Command& c) { return c.cost ? QStringLiteral("J_KAZU") : QStringLiteral("M_KAZU"); }

// The exact new price before rounding, in the unit's steps.
QString unscaledSql(const Command& c, int unit) {
    const QString src = QString::fromLatin1(c.source);
    const QString hundredUnits = QString::number(100 * unit);
    switch (c.formula) {
        case Formula::Rate:
            return src + "*" + kRate + "/" + hundredUnits;
        case Formula::PriceAtMargin:
            return src + (unit > 1 ? "/" + QString::number(unit) : QString()) + "/(100-" + kRate + ")*100";
        case Formula::CostAtMargin:
            return src + "*(100-" + kRate + ")/" + hundredUnits;
    }
    return {};
}

// The mode's whole number of x, with the guard of the amount rule: a value whose exact result is whole (or
// a half, to the nearest) is not taken across it by the error of the double arithmetic.
QString roundedSql(int mode, const QString& x) {
    const QString v = "(" + x + ")";
    if (mode == -1) return "FLOOR(" + v + "+1E-4)";
    if (mode == 1) return "CEILING(" + v + "-1E-4)";
    return "(SIGN(" + v + ")*FLOOR(ABS(" + v + ")+0.5+1E-4))";
}

QStringList scopeLines(const RepricingScope& scope) {
    QStringList lines;
    if (scope.summaryLine || scope.breakdownLine) lines << QStringLiteral("and L_kubun=:L_KUBUN");
    if (scope.breakdownLine) lines << QStringLiteral("and M_kubun=:M_KUBUN");
    return lines;
}

sheets::Bindings scopeValues(const RepricingScope& scope) {
    sheets::Bindings values;
    if (scope.summaryLine || scope.breakdownLine) values.emplace_back("L_KUBUN", int64_t(scope.large));
    if (scope.breakdownLine) values.emplace_back("M_KUBUN", int64_t(scope.middle));
    return values;
}

// The line's amount by the sheets' rule at its level; empty while its quantity is.
QString lineAmountSql(const Command& c) {
    const QString q = quantityColumn(c);
    auto amount = [&](int level) {
        return c.cost ? sheets::costAmountSql(level, q) : sheets::estimateAmountSql(level, q);
    };
    return "(CASE WHEN " + q + " IS NULL THEN NULL WHEN M_KUBUN=0 AND S_KUBUN=0 THEN " + amount(sheets::kSummary) +
           " ELSE " + amount(sheets::kDetail) + " END)";
}

// The breakdown or summary group rows (KAMOKU above 9000) priced from the sums of their children's amounts.
QString groupStep(const Command& c, bool breakdown) {
    const QString s = c.cost ? QStringLiteral("S.S3") : QStringLiteral("S.S4");
    const QStringList keys = breakdown ? QStringList{"L_KUBUN", "M_KUBUN"} : QStringList{"L_KUBUN"};
    QString where = breakdown ? QStringLiteral("L_KUBUN>0 and M_KUBUN>0 and S_KUBUN>0")
                              : QStringLiteral("L_KUBUN>0 and M_KUBUN>0 and S_KUBUN=0");
    where += QStringLiteral(" and (J_KAZU<>0 or M_KAZU<>0)");
    if (breakdown ? c.breakdownSumNotNegative : c.summarySumNotNegative) where += " and " + kNotNegative;
    QString targets = QStringLiteral("KAMOKU>9000");
    if (!breakdown) targets += QStringLiteral(" and M_kubun=0");
    targets += QStringLiteral(" and S_kubun=0");
    if (breakdown ? c.breakdownRowNotNegative : c.summaryRowNotNegative) targets += " and " + kNotNegative;
    const QString amount = groupAmountSql(breakdown ? sheets::kBreakdown : sheets::kSummary, s, quantityColumn(c), c.cost);
    return groupedUpdateSql(keys, where, targets, target(c) + "=" + s + "," + amountColumn(c) + "=" + amount);
}

}  // namespace

QString repricingQuestion(int row) { return QString::fromUtf16(command(row).question); }

QString repricingPriceSql(int row, int mode, int unit, const RepricingScope& scope) {
    const Command& c = command(row);
    const QString src = QString::fromLatin1(c.source);
    QString price = roundedSql(mode, unscaledSql(c, unit));
    if (unit > 1) price += "*" + QString::number(unit);
    QStringList lines{"UPDATE M_2W set " + target(c) + "=" + price,
                      "where " + kPriced + " and " + src + "<>0" + (c.priceNotNegative ? " and " + kNotNegative : QString())};
    lines << scopeLines(scope);
    if (unit > 1 && *c.threshold) lines << "and " + src + QString::fromLatin1(c.threshold) + QString::number(unit);
    return lines.join('\n');
}

QString repricingAmountSql(int row, int unit, const RepricingScope& scope) {
    const Command& c = command(row);
    const QString where = QString::fromLatin1(c.amountWhere);
    QString filter;
    if (where == u"priced") filter = kPriced + " and " + kNotNegative;
    else if (where == u"any") filter = kNotNegative;
    else filter = kPriced;
    QStringList lines{"UPDATE M_2W set " + amountColumn(c) + "=" + lineAmountSql(c), "where " + filter};
    lines << scopeLines(scope);
    if (c.amountThreshold && unit > 1) lines << "and " + target(c) + ">" + QString::number(unit);
    return lines.join('\n');
}

QStringList repricingGroupSteps(int row) {
    return {groupStep(command(row), true), groupStep(command(row), false)};
}

void reprice(int row, double rate, int mode, int unit, const RepricingScope& scope, db::Query& writer) {
    sheets::Bindings values = scopeValues(scope);
    values.emplace_back("R", rate);
    sheets::runSql(writer, {repricingPriceSql(row, mode, unit, scope)}, values);
    sheets::commitOn(writer);
    sheets::runSql(writer, {repricingAmountSql(row, unit, scope)}, scopeValues(scope));
    sheets::commitOn(writer);
    runCommitted(writer, repricingGroupSteps(row));
}

}  // namespace rates
