#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"

namespace benchdata {

// Inserts the lines into M_2W of the database file through the Firebird C API alone: one prepared
// statement, one transaction. Returns the milliseconds from prepare to commit.
double bareEngineInsertMs(const QString& databasePath, const std::vector<std::vector<db::Value>>& lines,
                          const QString& table = QStringLiteral("M_2W"));

// Runs the select on the database file through the C API alone and fetches up to maxRows rows (all when
// negative). Returns the milliseconds from prepare to the last fetch.
double bareEngineSelectMs(const QString& databasePath, const QString& select, int maxRows = -1);

// Runs a select with "?" placeholders bound to the texts, in order, and fetches up to `rows` rows through
// the Firebird C API alone, in a new read-committed transaction. Returns the milliseconds from prepare to
// the last fetch.
double bareEngineFirstRowsMs(const QString& databasePath, const QString& select, const QStringList& texts,
                             int rows);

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

namespace benchdata {

// A database attached through the Firebird C API alone, for baselines of statements the program runs.
// Statements take named parameters (":NAME") bound by name; values are 64-bit integers, doubles, texts or
// null.
class BareSession {
  public:
    using Params = std::vector<std::pair<QString, db::Value>>;
    using Rows = std::vector<std::vector<db::Value>>;

    explicit BareSession(const QString& databasePath);
    ~BareSession();
    BareSession(const BareSession&) = delete;
    BareSession& operator=(const BareSession&) = delete;

    // A read-committed transaction; commit() ends it.
    void begin();
    void commit();
    // Prepares the statement once and executes it once per parameter set (once when there is none).
    void execute(const QString& sql, const std::vector<Params>& runs = {});
    // Runs a select and fetches its rows (at most maxRows when that is not negative): integers, doubles and
    // texts by column.
    Rows select(const QString& sql, const Params& params = {}, int maxRows = -1);

  private:
    struct Impl;
    Impl* impl_;
};

// Milliseconds of a piece of work, and the median of several.
double elapsedMs(const std::function<void()>& work);
double median(std::vector<double> values);

// Runs a select with "?" placeholders bound to the texts, in order, and fetches up to `rows` rows through
// the Firebird C API alone, in a new read-committed transaction. Returns the milliseconds from prepare to
// the last fetch.
double bareEngineFirstRowsMs(const QString& databasePath, const QString& select, const QStringList& texts,
                             int rows);

}  // namespace benchdata
