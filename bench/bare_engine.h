#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"

namespace benchdata {

// Inserts the lines into M_2W of the database file through the Firebird C API alone: one prepared
// statement, one transaction. Returns the milliseconds from prepare to commit.
double bareEngineInsertMs(const QString& databasePath, const std::vector<std::vector<db::Value>>& lines);

// A connection of the C API alone to a database file, for the yardstick of a command: the same statements
// the command runs, or the rows it reads, with nothing of the program around them.
class BareEngine {
  public:
    explicit BareEngine(const QString& databasePath);
    ~BareEngine();
    BareEngine(const BareEngine&) = delete;
    BareEngine& operator=(const BareEngine&) = delete;

    // The statements executed in one transaction, committed or (to leave the rows as they were) rolled
    // back; milliseconds from its start to its end.
    double runMs(const QStringList& statements, bool commit = true);
    // Every row of the select fetched, in one transaction; milliseconds.
    double fetchMs(const QString& select);

  private:
    struct Handle;
    std::unique_ptr<Handle> db_;
};

}  // namespace benchdata
