#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

// The six repricing commands of the rate dialog: one price column of the lines in scope set from a price
// column by a rate or at a profit margin, rounded by the mode to the unit, the amounts of the lines in scope
// recomputed by the sheets' amount rule and the group rows priced from their children. The rate is bound
// as a double, the level numbers of the scope as integers.
namespace rates {

// What is repriced: the whole estimate, one summary line with every line below it, or one breakdown line
// with its detail lines.
struct RepricingScope {
    bool summaryLine = false;
    bool breakdownLine = false;
    long long large = 0;
    long long middle = 0;
};

// Row 1..6 of the dialog: its confirmation question.
QString repricingQuestion(int row);

// The lines row 1..6 reprices with the mode (-1 down, 1 up, 2 to the nearest, halves away from zero) and
// the unit (1, 10, 100 or 1000 yen), as conditions on a line of M_2W without the scope: those whose price
// it sets, and those whose amount it computes anew from the price as the command leaves it, `newPrice`
// (the line's own price where the first condition does not hold). The rate is the parameter R.
struct RepricingRows {
    QString price;
    QString amount;
    QString newPrice;
};
RepricingRows repricingRows(int row, int mode, int unit);

// The statement that sets the prices and the amounts of row 1..6's lines in the scope (its levels the
// parameters L_KUBUN and M_KUBUN).
QString repricingSql(int row, int mode, int unit, const RepricingScope& scope);

// The breakdown and the summary group-row steps of row 1..6, in their order, each one statement.
QStringList repricingGroupSteps(int row);

// Runs row 1..6's statements on M_2W: prices and amounts, breakdown group rows, summary group rows. The caller
// holds the atomic scope and runs the totals roll-up after it.
void reprice(int row, double rate, int mode, int unit, const RepricingScope& scope, db::Query& writer);

}  // namespace rates
