#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"

namespace benchdata {

// A database attached through the Firebird C API alone: the yardstick for the statements the program runs,
// with nothing of the program around them. Statements take named parameters (":NAME", bound by name) or
// "?" marks (bound by position); values are 64-bit integers, doubles, texts, dates or null. Transactions are
// read-committed.
class BareSession {
  public:
    using Params = std::vector<std::pair<QString, db::Value>>;
    using Values = std::vector<db::Value>;
    using Rows = std::vector<Values>;
    enum class Access { Write, Read };

    explicit BareSession(const QString& databasePath);
    ~BareSession();
    BareSession(const BareSession&) = delete;
    BareSession& operator=(const BareSession&) = delete;

    // A transaction; commit() or rollback() ends it.
    void begin(Access access = Access::Write);
    void commit();
    void rollback();

    // Prepares the statement once and executes it once per parameter set (once when there is none).
    void execute(const QString& sql, const std::vector<Params>& runs = {});
    // Prepares the statement once and executes it once per row, the values bound by position.
    void executeRows(const QString& sql, const Rows& rows);
    // The rows inserted into the table, each value into the column at its place, through one prepared
    // statement (nothing when there are none).
    void insertRows(const QString& table, const Rows& rows);
    // Runs a select and fetches its rows (at most maxRows when that is not negative): integers, doubles,
    // texts and dates by column.
    Rows select(const QString& sql, const Params& params = {}, int maxRows = -1);
    // Runs a select with the values bound by position and fetches its rows into buffers, keeping none.
    // Returns the number fetched.
    int fetch(const QString& sql, const Values& values = {}, int maxRows = -1);

    // Timed work in a transaction of its own, in milliseconds from its start to its end:
    // the statements executed, then committed or (to leave the rows as they were) rolled back;
    double runMs(const QStringList& statements, bool commit = true);
    // the lines (in M_2W's column order) inserted into the table through one prepared statement, all
    // columns or only those at the positions given, and committed;
    double insertMs(const Rows& lines, const QString& table = QStringLiteral("M_2W"),
                    const std::vector<int>& columns = {});
    // the select's rows fetched (at most maxRows when that is not negative).
    double fetchMs(const QString& select, const Values& values = {}, int maxRows = -1,
                   Access access = Access::Write);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The same on a database file attached for the call (the attachment is not timed).
double bareEngineInsertMs(const QString& databasePath, const BareSession::Rows& lines,
                          const QString& table = QStringLiteral("M_2W"),
                          const std::vector<int>& columns = {});
// Runs the select with "?" marks bound to the texts, in order, in a read-only transaction, and fetches up
// to maxRows rows (all when negative).
double bareEngineSelectMs(const QString& databasePath, const QString& select, int maxRows = -1,
                          const QStringList& texts = {});

// Milliseconds of a piece of work, and the median of several.
double elapsedMs(const std::function<void()>& work);
double median(std::vector<double> values);

}  // namespace benchdata
