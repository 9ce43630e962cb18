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

// The line's amount by the sheets' rule at its level from the price given; empty while its quantity is, but
// for a line priced from its lines, which reads as one set.
QString lineAmountSql(const Command& c, const QString& price) {
    const QString q = quantityColumn(c);
    auto amount = [&](int level) { return groupAmountSql(level, price, q, c.cost); };
    return "(CASE WHEN " + q + " IS NULL AND NOT " + sheets::pricedFromLinesSql(0) +
           " THEN NULL WHEN M_KUBUN=0 AND S_KUBUN=0 THEN " + amount(sheets::kSummary) +
           " WHEN S_KUBUN=0 THEN " + amount(sheets::kBreakdown) + " ELSE " + amount(sheets::kDetail) +
           " END)";
}

// The breakdown or summary group rows (KAMOKU above 9000) priced from the sums of their children's amounts.
QString groupStep(const Command& c, bool breakdown) {
    const QString s = c.cost ? QStringLiteral("S.S3") : QStringLiteral("S.S4");
    const QStringList keys = breakdown ? QStringList{"L_KUBUN", "M_KUBUN"} : QStringList{"L_KUBUN"};
    QString where = breakdown ? QStringLiteral("L_KUBUN>0 and M_KUBUN>0 and S_KUBUN>0")
                              : QStringLiteral("L_KUBUN>0 and M_KUBUN>0 and S_KUBUN=0");
    where += " and " + sheets::quantityCountsSql(breakdown ? sheets::kDetail : sheets::kBreakdown);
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

RepricingRows repricingRows(int row, int mode, int unit) {
    const Command& c = command(row);
    const QString src = QString::fromLatin1(c.source);
    QString price = kPriced + " and " + src + "<>0";
    if (c.priceNotNegative) price += " and " + kNotNegative;
    if (unit > 1 && *c.threshold) price += " and " + src + QString::fromLatin1(c.threshold) + QString::number(unit);
    const QString where = QString::fromLatin1(c.amountWhere);
    QString amount;
    if (where == u"priced") amount = kPriced + " and " + kNotNegative;
    else if (where == u"any") amount = kNotNegative;
    else amount = kPriced;
    // The amount's threshold tests the line's price as the price statement leaves it.
    QString newPrice = roundedSql(mode, unscaledSql(c, unit));
    if (unit > 1) newPrice += "*" + QString::number(unit);
    newPrice = "(CASE WHEN " + price + " THEN " + newPrice + " ELSE " + target(c) + " END)";
    if (c.amountThreshold && unit > 1) amount += " and " + newPrice + ">" + QString::number(unit);
    return {price, amount, newPrice};
}

QString repricingSql(int row, int mode, int unit, const RepricingScope& scope) {
    const Command& c = command(row);
    const RepricingRows rows = repricingRows(row, mode, unit);
    // One statement writes both columns, so each line is changed once: a second UPDATE of lines the
    // transaction has changed already cost about twice the first. The SET list reads the line as it was, so
    // the amount takes the new price as an expression.
    QStringList lines{"UPDATE M_2W set " + target(c) + "=" + rows.newPrice + "," + amountColumn(c) + "=(CASE WHEN " +
                          rows.amount + " THEN " + lineAmountSql(c, rows.newPrice) + " ELSE " + amountColumn(c) +
                          " END)",
                      "where ((" + rows.price + ") or (" + rows.amount + "))"};
    lines << scopeLines(scope);
    return lines.join('\n');
}

QStringList repricingGroupSteps(int row) {
    return {groupStep(command(row), true), groupStep(command(row), false)};
}

void reprice(int row, double rate, int mode, int unit, const RepricingScope& scope, db::Query& writer) {
    sheets::Bindings values = scopeValues(scope);
    values.emplace_back("R", rate);
    sheets::runSql(writer, {repricingSql(row, mode, unit, scope)}, values);
    sheets::commitOn(writer);
    runCommitted(writer, repricingGroupSteps(row));
}

}  // namespace rates
