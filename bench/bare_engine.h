#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"

namespace benchdata {

// Inserts the lines into M_2W of the database file through the Firebird C API alone: one prepared
// statement, one transaction. Returns the milliseconds from prepare to commit.
double bareEngineInsertMs(const QString& databasePath, const std::vector<std::vector<db::Value>>& lines);

// Runs a select with "?" placeholders bound to the texts, in order, and fetches up to `rows` rows through
// the Firebird C API alone, in a new read-committed transaction. Returns the milliseconds from prepare to
// the last fetch.
double bareEngineFirstRowsMs(const QString& databasePath, const QString& select, const QStringList& texts,
                             int rows);

}  // namespace benchdata
