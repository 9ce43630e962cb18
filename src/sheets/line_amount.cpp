#include "sheets/line_amount.h"

#include "common/number_text.h"
#include "sheets/sheet_globals.h"

namespace sheets {

namespace {

const QString kPercent = QStringLiteral("%");
const QString kWidePercent = QStringLiteral("\uFF05");
// The account marks of the lines priced from the lines below them.
constexpr int kPricedFromDetails = 9998;
constexpr int kPricedFromBreakdown = 9999;

// The unit RoundFraction scales by for a unit of 0 or below.
int scaleOf(int unit) { return unit < 0 ? -unit : 1; }

// TAN is exactly "%" or "％", compared as its CP943C bytes (x'25', x'8193'): a comparison with a text literal
// would convert the literal into the column's character set for every row, which costs more than the rest
// of an amount.
QString percentTestSql() {
    return QStringLiteral("(TAN IS NOT NULL AND (OCTET_LENGTH(TAN)=1 AND CAST(TAN AS VARCHAR(48) CHARACTER SET "
                          "OCTETS)=x'25' OR OCTET_LENGTH(TAN)=2 AND CAST(TAN AS VARCHAR(48) CHARACTER SET "
                          "OCTETS)=x'8193'))");
}

}  // namespace

bool isPercentUnit(QStringView unit) { return unit == kPercent || unit == kWidePercent; }

bool pricedFromLines(int level, int kamoku) {
    return (level == kSummary || level == kBreakdown) &&
           (kamoku == kPricedFromDetails || kamoku == kPricedFromBreakdown);
}

double countedQuantity(int level, int kamoku, double quantity) {
    return quantity == 0 && pricedFromLines(level, kamoku) ? 1.0 : quantity;
}

int quantityUnit(int level, int kuSKeta, QStringView unit) {
    if (level != kSummary && kuSKeta == 4 && !isPercentUnit(unit)) return -10000;
    return -100;
}

double lineAmount(double price, double quantity, QStringView unit, int priceUnit, int qtyUnit) {
    const double p = RoundFraction(price, -1, priceUnit);
    const double q = RoundFraction(quantity, -1, qtyUnit);
    const double d = isPercentUnit(unit) ? 100.0 : 1.0;
    return RoundFraction(p * q / d, -1, -1);
}

double estimateAmount(int level, double price, double quantity, QStringView unit, int kuSKeta, int kamoku) {
    return lineAmount(price, countedQuantity(level, kamoku, quantity), unit, gCalcOptA,
                      quantityUnit(level, kuSKeta, unit));
}

double costAmount(int level, double price, double quantity, QStringView unit, int kuSKeta, int kamoku) {
    return lineAmount(price, countedQuantity(level, kamoku, quantity), unit, gSupplierRounding,
                      quantityUnit(level, kuSKeta, unit));
}

QString cutSql(const QString& expr, int unit) {
    const QString v = "(" + expr + ")";
    if (unit > 0) return QStringLiteral("(SIGN(%1)*FLOOR(ABS(%1)/%2)*%2)").arg(v).arg(unit);
    const int s = scaleOf(unit);
    if (s == 1) return QStringLiteral("(SIGN(%1)*FLOOR(ABS(%1)+1E-4))").arg(v);
    return QStringLiteral("(SIGN(%1)*FLOOR(ABS(%1)*%2+1E-4)/%2)").arg(v).arg(s);
}

QString pricedFromLinesSql(int level) {
    if (level == kDetail) return QStringLiteral("(1=0)");
    const QString marked =
        QStringLiteral("COALESCE(KAMOKU,0) IN (%1,%2)").arg(kPricedFromDetails).arg(kPricedFromBreakdown);
    if (level == kSummary || level == kBreakdown) return "(" + marked + ")";
    return "(COALESCE(S_KUBUN,0)=0 AND " + marked + ")";
}

QString quantityCountsSql(int level) {
    QString counts = QStringLiteral("M_KAZU<>0 or J_KAZU<>0");
    if (level != kDetail) counts += " or " + pricedFromLinesSql(level);
    return "(" + counts + ")";
}

QString lineAmountSql(int level, const QString& price, const QString& quantity, int priceUnit) {
    const QString p = cutSql("COALESCE(" + price + ",0)", priceUnit);
    // The unit's tests pick one of the rule's cases, each with its scale and divisor as numbers: they are
    // then read once for the line, not once for every place of the formula.
    auto amount = [&](const QString& q, int quantityScale, int divisor) {
        return cutSql(p + "*" + cutSql(q, -quantityScale) + "/" + QString::number(divisor), -1);
    };
    const QString q = "COALESCE(" + quantity + ",0)";
    QString cases = QStringLiteral("(CASE");
    // A line priced from its lines without a quantity: one set.
    if (level != kDetail)
        cases += " WHEN " + q + "=0 AND " + pricedFromLinesSql(level) + " THEN (CASE WHEN " +
                 percentTestSql() + " THEN " + amount("1", 100, 100) + " ELSE " + amount("1", 100, 1) +
                 " END)";
    cases += " WHEN " + percentTestSql() + " THEN " + amount(q, 100, 100);
    if (level != kSummary) cases += " WHEN KU_S_KETA=4 THEN " + amount(q, 10000, 1);
    return cases + " ELSE " + amount(q, 100, 1) + " END)";
}

QString estimateAmountSql(int level, const QString& quantity) {
    return lineAmountSql(level, QStringLiteral("KIN_02"), quantity, gCalcOptA);
}

QString costAmountSql(int level, const QString& quantity) {
    return lineAmountSql(level, QStringLiteral("KIN_01"), quantity, gSupplierRounding);
}

QString parentPricesSql(int level, const QString& s4, const QString& s3) {
    return "KIN_02=" + s4 + ",KIN_01=" + s3 +
           ",KIN_04=" + lineAmountSql(level, s4, QStringLiteral("M_KAZU"), gCalcOptA) +
           ",KIN_03=" + lineAmountSql(level, s3, QStringLiteral("J_KAZU"), gSupplierRounding);
}

QString storedCostQuantitySql() {
    return QStringLiteral("(CASE WHEN E_DATE02 IS NULL AND E_DATE03 IS NULL THEN M_KAZU ELSE J_KAZU END)");
}

}  // namespace sheets
