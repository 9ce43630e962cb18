#pragma once

#include <map>
#include <utility>
#include <vector>

#include <QString>

#include "db/value.h"

namespace db {
class Database;
class Transaction;
}  // namespace db

namespace testsupport {

using Line = std::vector<std::pair<QString, db::Value>>;  // column -> value, in insert order
using Row = std::map<QString, QString>;                  // column -> asString

// One row inserted through a query of its own, committed.
void insertRow(db::Database& d, db::Transaction& tx, const QString& table, const Line& values);
// Rows of a select, each column by its name as text.
std::vector<Row> readRows(db::Database& d, db::Transaction& tx, const QString& select);

}  // namespace testsupport
