#pragma once

#include <utility>
#include <vector>

#include <QString>

#include "db/value.h"

namespace db {
class Query;
}

namespace store {

struct WorkingLines;

// The subtotal groups of the working lines in M_2W, recomputed level by level (summary, breakdown, detail)
// and parent by parent. Reading a parent's lines from the last CNT up, each line gets in G_MODE the number
// of the subtotal row (KU_S_KETA -999) below it, 0 below the last one; each subtotal row gets KIN_03 and
// KIN_04 summed over the lines of its group. A level without a subtotal row is left untouched. The whole
// recomputation is stored at once or not at all, on the query's (local) transaction.
void recomputeSubtotals(db::Query& q);
// The same on lines read from M_2W just before: the table and the lines in memory end up alike. A group's
// sum adds its lines in their order in the table.
void recomputeSubtotals(db::Query& q, WorkingLines& lines);

// The recomputation in two steps: planned on the lines in memory, which take its results at once, and
// stored later by the statements the plan holds.
struct SubtotalPlan {
    struct Statement {
        QString text;
        std::vector<std::pair<QString, db::Value>> params;
    };
    std::vector<Statement> statements;
};
SubtotalPlan planSubtotals(WorkingLines& lines);
// Runs the plan's statements on the query's (local) transaction, all of them or none.
void storeSubtotals(db::Query& q, const SubtotalPlan& plan);

}  // namespace store
