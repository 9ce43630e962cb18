#pragma once

#include <vector>

#include <QString>

#include "db/value.h"

namespace benchdata {

// Inserts the lines into M_2W of the database file through the Firebird C API alone: one prepared
// statement, one transaction. Returns the milliseconds from prepare to commit.
double bareEngineInsertMs(const QString& databasePath, const std::vector<std::vector<db::Value>>& lines,
                          const QString& table = QStringLiteral("M_2W"));

// Runs the select on the database file through the C API alone and fetches up to maxRows rows (all when
// negative). Returns the milliseconds from prepare to the last fetch.
double bareEngineSelectMs(const QString& databasePath, const QString& select, int maxRows = -1);

}  // namespace benchdata
