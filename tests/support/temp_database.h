#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/prepared_databases.h"

namespace testsupport {

// A new CP943C database in its own temporary folder (a copy of the prepared database of that kind) and
// connected, with one transaction ("read_committed, rec_version, nowait" unless given) and a statement query
// on it.
class TempDatabase {
  public:
    explicit TempDatabase(const QString& txParams = "read_committed, rec_version, nowait",
                          const QString& fileName = "TEST.FDB", Prepared kind = Prepared::Empty);
    ~TempDatabase();

    db::Database& db() { return db_; }
    db::Transaction& tx() { return tx_; }
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }

    // Runs each statement on the statement query, then "COMMIT".
    void exec(const QStringList& statements);
    void exec(const QString& statement) { exec(QStringList{statement}); }
    // The first column of every row of a select, as asString texts.
    QStringList column(const QString& select);
    QString scalar(const QString& select);

  private:
    QTemporaryDir dir_;
    QString path_;
    db::Database db_;
    db::Transaction tx_;
    std::unique_ptr<db::Query> q_;
};

// The parameter lines tests attach with.
QStringList embeddedParams();

// Attaches the database file for one call (as SYSDBA) and runs `work` on a query in a transaction of its
// own (with txParams, when given), committed afterwards.
void withDatabase(const QString& path, const std::function<void(db::Query&)>& work, const QStringList& txParams = {});

// The first column of every row of a select, read through an attachment of its own to the file: what is
// committed, as a process killed now or another workstation would find it.
QStringList committedColumn(const QString& databasePath, const QString& select);

}  // namespace testsupport
