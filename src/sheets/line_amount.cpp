#include "sheets/line_amount.h"

#include "common/number_text.h"
#include "sheets/sheet_globals.h"

namespace sheets {

namespace {

const QString kPercent = QStringLiteral("%");
const QString kWidePercent = QStringLiteral("\uFF05");

// The unit RoundFraction scales by for a unit of 0 or below.
int scaleOf(int unit) { return unit < 0 ? -unit : 1; }

QString percentTestSql() {
    return QStringLiteral("(CHAR_LENGTH(COALESCE(TAN,''))=1 AND COALESCE(TAN,'') IN ('%1','%2'))")
        .arg(kPercent, kWidePercent);
}

}  // namespace

bool isPercentUnit(QStringView unit) { return unit == kPercent || unit == kWidePercent; }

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

double estimateAmount(int level, double price, double quantity, QStringView unit, int kuSKeta) {
    return lineAmount(price, quantity, unit, gCalcOptA, quantityUnit(level, kuSKeta, unit));
}

double costAmount(int level, double price, double quantity, QStringView unit, int kuSKeta) {
    return lineAmount(price, quantity, unit, gSupplierRounding, quantityUnit(level, kuSKeta, unit));
}

QString cutSql(const QString& expr, int unit) {
    const QString v = "(" + expr + ")";
    if (unit > 0) return QStringLiteral("(SIGN(%1)*FLOOR(ABS(%1)/%2)*%2)").arg(v).arg(unit);
    const int s = scaleOf(unit);
    if (s == 1) return QStringLiteral("(SIGN(%1)*FLOOR(ABS(%1)+1E-4))").arg(v);
    return QStringLiteral("(SIGN(%1)*FLOOR(ABS(%1)*%2+1E-4)/%2)").arg(v).arg(s);
}

QString lineAmountSql(int level, const QString& price, const QString& quantity, int priceUnit) {
    const QString p = cutSql("COALESCE(" + price + ",0)", priceUnit);
    QString q;
    if (level == kSummary) {
        q = cutSql("COALESCE(" + quantity + ",0)", -100);
    } else {
        const QString u = QStringLiteral("(CASE WHEN KU_S_KETA=4 AND NOT %1 THEN 10000 ELSE 100 END)")
                              .arg(percentTestSql());
        q = QStringLiteral("(SIGN(%1)*FLOOR(ABS(%1)*%2+1E-4)/%2)").arg("(COALESCE(" + quantity + ",0))", u);
    }
    const QString d = QStringLiteral("(CASE WHEN %1 THEN 100 ELSE 1 END)").arg(percentTestSql());
    return cutSql(p + "*" + q + "/" + d, -1);
}

QString estimateAmountSql(int level, const QString& quantity) {
    return lineAmountSql(level, QStringLiteral("KIN_02"), quantity, gCalcOptA);
}

QString costAmountSql(int level, const QString& quantity) {
    return lineAmountSql(level, QStringLiteral("KIN_01"), quantity, gSupplierRounding);
}

QString parentPricesSql(int level) {
    const QString s4 = QStringLiteral("CAST(:S4 AS DOUBLE PRECISION)");
    const QString s3 = QStringLiteral("CAST(:S3 AS DOUBLE PRECISION)");
    return "KIN_02=" + s4 + ",KIN_01=" + s3 +
           ",KIN_04=" + lineAmountSql(level, s4, QStringLiteral("M_KAZU"), gCalcOptA) +
           ",KIN_03=" + lineAmountSql(level, s3, QStringLiteral("J_KAZU"), gSupplierRounding);
}

QString storedCostQuantitySql() {
    return QStringLiteral("(CASE WHEN E_DATE02 IS NULL AND E_DATE03 IS NULL THEN M_KAZU ELSE J_KAZU END)");
}

}  // namespace sheets
