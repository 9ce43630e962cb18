#pragma once

#include <vector>

#include <QString>

#include "db/value.h"

namespace benchdata {

// Inserts the lines into M_2W of the database file through the Firebird C API alone: one prepared
// statement, one transaction. Returns the milliseconds from prepare to commit.
double bareEngineInsertMs(const QString& databasePath, const std::vector<std::vector<db::Value>>& lines);
// The same with only the columns given (positions in the lines, which are in M_2W's column order).
double bareEngineInsertMs(const QString& databasePath, const std::vector<std::vector<db::Value>>& lines,
                          const std::vector<int>& columns);
// Runs the select and fetches every row into buffers, in a transaction of its own. Returns the
// milliseconds from prepare to the last fetch.
double bareEngineFetchMs(const QString& databasePath, const QString& select);
// Runs one statement in a transaction of its own and commits it. Returns the milliseconds it took.
double bareEngineExecMs(const QString& databasePath, const QString& statement);

}  // namespace benchdata
