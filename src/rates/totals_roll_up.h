#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

// The totals roll-up and the scratch copy of the working estimate, on the queries the dialog's hidden
// buttons use: reader for the selects, writer for every change and "COMMIT", both on the local working
// database's one transaction.
namespace rates {

// Brings every derived row of M_2W in line with the stored amounts below it, bottom-up: the detail-level
// subtotal rows, the breakdown group rows (KAMOKU above 997) from their detail lines, the breakdown-level
// subtotal rows, the summary group rows from their breakdown lines, the summary-level subtotal rows. A
// subtotal row gets the sums of its counted group members, a group row the sums of its counted children as
// unit prices and its quantity times them by the amount rule as amounts; rows without members keep their
// values. One atomic scope: a failure leaves M_2W as it was.
void rollUpTotals(db::Query& reader, db::Query& writer);

// Replaces M_2X by a copy of every row of M_2W, in one atomic scope.
void copyToScratch(db::Query& writer);
// Its two statements, each followed by "COMMIT".
QStringList scratchCopyStatements();

// One pass of the roll-up: a grouped select of the sums KIN_03 and KIN_04 (or one of them) by the keys, and
// the update run for each of its rows with the sums bound as S3 and S4 and each key by its own name.
struct RollUpPass {
    QStringList keys;
    QString select;
    QString update;
};
// The five passes in their order.
std::vector<RollUpPass> rollUpPasses();
// Runs one pass: the select read whole, then the update for each of its rows with the sums of KIN_03 and
// KIN_04 the select gives bound as S3 and S4, then "COMMIT".
void runGroupedPass(db::Query& reader, db::Query& writer, const RollUpPass& p);

// The amount of a row priced at `price` (an SQL expression) by its quantity column, by the amount rule of
// the sheets at that level: no amount while the quantity is empty or 0, as the sheets show such a row.
QString groupAmountSql(int level, const QString& price, const QString& quantity, bool cost);

}  // namespace rates
