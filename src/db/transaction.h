#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace db {

class Database;
class Dataset;

// A transaction on one database. Datasets bound to it start it on demand. Inactive = their datasets
// closed and the work committed; "COMMIT" as statement text commits retaining.
class Transaction {
  public:
    explicit Transaction(Database* db = nullptr);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database* database() const { return db_; }
    void setDatabase(Database* db);
    // Words: concurrency, consistency, read_committed, rec_version, no_rec_version, wait, nowait, read, write
    // (one or more a line, separated by blanks or commas).
    QStringList& params() { return params_; }
    void setParams(const QStringList& p) { params_ = p; }

    bool active() const { return handle_ != 0; }
    void setActive(bool on);
    void start() { setActive(true); }
    // Closes the bound datasets, then commits (rolls back and raises when the commit fails).
    void commit() { setActive(false); }
    // Closes the bound datasets, then rolls back.
    void rollback();
    void commitRetaining();
    // What "COMMIT" as text does: commit retaining, deferred while an atomic scope is open.
    void commitText();

    // For the layer itself.
    unsigned int* nativeHandle() { return &handle_; }
    void ensureActive();
    bool inAtomicScope() const { return scopes_ > 0; }
    const std::vector<Dataset*>& datasets() const { return datasets_; }

  private:
    friend class Dataset;
    friend class Database;
    friend class AtomicScope;
    void closeDatasets();
    void executeImmediate(const QString& sql);

    Database* db_ = nullptr;
    QStringList params_;
    unsigned int handle_ = 0;
    int scopes_ = 0;
    int savepoints_ = 0;
    std::vector<Dataset*> datasets_;
};

// A multi-step write: a savepoint on the transaction; commit() releases it and commits retaining once;
// leaving without commit() rolls back to the savepoint. "COMMIT" texts inside are deferred.
class AtomicScope {
  public:
    explicit AtomicScope(Transaction& tx);
    ~AtomicScope();
    AtomicScope(const AtomicScope&) = delete;
    AtomicScope& operator=(const AtomicScope&) = delete;
    void commit();

  private:
    Transaction& tx_;
    QString name_;
    bool done_ = false;
};

}  // namespace db
