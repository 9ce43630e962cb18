#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"

namespace db {
class Query;
}

namespace store {

// The working lines of M_2W held in memory: read once by the register, numbered and summed here as in the
// table, and written to the registration files and the shared table from here.
struct WorkingLines {
    QStringList columns;                       // as the engine names them
    std::vector<std::vector<db::Value>> rows;  // in the table's order
    // The column's index whatever its letter case; throws when the table has none of that name.
    int column(const char* name) const;
};

// Every working line, every column.
WorkingLines readWorkingLines(db::Query& q);

// A number as the engine compares it; null for null and for a text.
std::optional<double> numberOf(const db::Value& v);
// A whole number as a field's asInteger gives it (floats rounded half to even); null for null and for a text.
std::optional<int64_t> wholeOf(const db::Value& v);
// Ascending order with a null before every value: whole numbers exactly, other numbers and dates by value,
// texts by their characters. Negative, zero or positive.
int compareValues(const db::Value& a, const db::Value& b);

}  // namespace store
