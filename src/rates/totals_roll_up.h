#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

// The totals roll-up and the scratch copy of the working estimate, on the query the dialog's hidden buttons
// use for every change and "COMMIT", on the local working database's transaction.
namespace rates {

// Brings every derived row of M_2W in line with the stored amounts below it, bottom-up: the detail-level
// subtotal rows, the breakdown group rows (KAMOKU above 997) from their detail lines, the breakdown-level
// subtotal rows, the summary group rows from their breakdown lines, the summary-level subtotal rows. A
// subtotal row gets the sums of its counted group members, a group row the sums of its counted children as
// unit prices and its quantity times them by the amount rule as amounts; rows without members keep their
// values. One atomic scope: a failure leaves M_2W as it was.
void rollUpTotals(db::Query& writer);

// Replaces M_2X by a copy of every row of M_2W, in one atomic scope.
void copyToScratch(db::Query& writer);
// Its two statements, each followed by "COMMIT".
QStringList scratchCopyStatements();

// One pass of the roll-up as one statement: the rows `where` selects grouped by the keys, and each group's
// sums of KIN_03 and KIN_04 (0 when every amount is null) written as S.S3 and S.S4 by the SET list into the
// rows that `targets` selects and that carry the group's keys. Rows of no group keep their values. The rows
// summed and the rows written never overlap.
QString groupedUpdateSql(const QStringList& keys, const QString& where, const QString& targets, const QString& set);
// The five passes in their order.
QStringList rollUpPasses();
// Runs each statement, each followed by "COMMIT".
void runCommitted(db::Query& writer, const QStringList& statements);

// The amount of a row priced at `price` (an SQL expression) by its quantity column, by the amount rule of
// the sheets at that level, as the sheets show such a row.
QString groupAmountSql(int level, const QString& price, const QString& quantity, bool cost);

}  // namespace rates
