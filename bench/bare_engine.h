#pragma once

#include <vector>

#include <QString>

#include "db/value.h"

namespace benchdata {

// Inserts the lines into M_2W of the database file through the Firebird C API alone: one prepared
// statement, one transaction. Returns the milliseconds from prepare to commit.
double bareEngineInsertMs(const QString& databasePath, const std::vector<std::vector<db::Value>>& lines);

}  // namespace benchdata
