#pragma once

#include <QString>
#include <QStringView>

// The amount of an estimate line, in one rule for every path that computes it: the unit price is cut to its
// unit, the quantity to hundredths (ten-thousandths where the line asks for four decimals), the product is
// divided by 100 for a percent unit and cut toward zero to whole yen. A line priced from the lines below it
// reads as one set at their sum: its empty or 0 quantity counts as 1; any other line without a quantity has
// no amount. The SQL texts below compute the same values inside the database, operation for operation, so an
// amount never depends on where it was computed.
namespace sheets {

// Sheet levels, as gActiveSheet counts them.
enum Level { kSummary = 1, kBreakdown = 2, kDetail = 3 };

// Exactly "%" or "％": no trimming, no other form.
bool isPercentUnit(QStringView unit);

// The RoundFraction unit a line's quantities are cut to: -100, or -10000 on the breakdown and detail sheets
// for a line whose KU_S_KETA is 4 and whose unit is no percent sign.
int quantityUnit(int level, int kuSKeta, QStringView unit);

// A line priced from the lines below it: a summary or breakdown line whose account mark is 9998 or 9999.
bool pricedFromLines(int level, int kamoku);

// The quantity a line's amount is computed from: 1 for an empty or 0 quantity of a line priced from the lines
// below it, else the quantity itself (empty reads 0).
double countedQuantity(int level, int kamoku, double quantity);

// price and quantity as read from the line (empty reads 0).
double lineAmount(double price, double quantity, QStringView unit, int priceUnit, int qtyUnit);

// The estimate amount (KIN_02 by M_KAZU, price unit gCalcOptA) and the cost amount (KIN_01 by J_KAZU, price
// unit gSupplierRounding) of a line of the given level and account mark.
double estimateAmount(int level, double price, double quantity, QStringView unit, int kuSKeta, int kamoku);
double costAmount(int level, double price, double quantity, QStringView unit, int kuSKeta, int kamoku);

// RoundFraction(expr, -1, unit) as SQL.
QString cutSql(const QString& expr, int unit);
// pricedFromLines over the KAMOKU column of a line of the given level; level 0 for a line of M_2W of any
// level, told by its S_KUBUN. True or false, never null.
QString pricedFromLinesSql(int level);
// The lines whose amounts a sum takes where it leaves the lines without a quantity out: M_KAZU or J_KAZU is
// not 0, or the line is priced from the lines below it (level as for pricedFromLinesSql).
QString quantityCountsSql(int level);
// lineAmount over columns of one line table by countedQuantity (nulls read 0); the unit, digit and account
// columns are TAN, KU_S_KETA and KAMOKU.
QString lineAmountSql(int level, const QString& price, const QString& quantity, int priceUnit);
QString estimateAmountSql(int level, const QString& quantity = QStringLiteral("M_KAZU"));
QString costAmountSql(int level, const QString& quantity = QStringLiteral("J_KAZU"));

// A parent line priced from its children: the SET list giving it the sums bound as S4 (the children's
// estimate amounts) and S3 (their cost amounts) as unit prices, and as amounts its own quantities times them
// by the rule above, as the sheets show it: a line marked as priced from its lines counts an empty quantity
// as 1, any other line gets no amount for it. The sums may be given as other SQL expressions (a column of a
// joined source).
QString parentPricesSql(int level,
                        const QString& estimateSum = QStringLiteral("CAST(:S4 AS DOUBLE PRECISION)"),
                        const QString& costSum = QStringLiteral("CAST(:S3 AS DOUBLE PRECISION)"));

// The cost quantity a written-back breakdown or detail line keeps: its estimate quantity unless it carries a
// check date or a change date.
QString storedCostQuantitySql();

}  // namespace sheets
