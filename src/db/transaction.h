#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/error.h"

namespace db {

class Database;
class Dataset;
class Transaction;
std::vector<Error> takeUntoldFailures();
void failureTold(const std::exception& e);
namespace detail {
class Journal;
}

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
    // Closes the bound datasets, then commits. A failed commit raises with the work kept (below): still
    // active after a refused write, inactive until its next start otherwise.
    void commit() { setActive(false); }
    // Closes the bound datasets, then rolls back; the work a failed commit left to run again goes too.
    void rollback();
    void commitRetaining();
    // What "COMMIT" as text does: commit retaining, deferred while an atomic scope is open, and while the
    // work of a failed commit waits (workUnstored()) for a commit of a command that stores.
    void commitText();
    // A real commit, and a new transaction at once: every dataset bound to it keeps its rows, cursor and
    // state (a cursor still open is read to its end first). Commit retaining alone never lets the engine
    // collect old record versions; a transaction that lives as long as the program calls this at points
    // where nothing is half written. Refused while an atomic scope is open; a no-op when inactive and
    // holding no work.
    void commitAndContinue();
    // A commit that failed never leaves a transaction that fails every later use. A page write the disk or
    // the file refused (a full disk, a file made read-only) leaves the engine's transaction with its work:
    // it goes on, and its next commit writes the work once the cause is gone. Any other failure (the engine
    // marked the transaction invalid) rolls the engine's transaction back and starts a new one, into which
    // the statements that wrote since the last commit are run again (the work of the commit's own command
    // with the rest). Either way the failure raised says that the work is kept (Error::unstored() Kept);
    // when the statements cannot be run again (the connection is lost, they no longer touch the rows they
    // touched, or the work grew past what is kept) the work is taken back (TakenBack) and the datasets
    // close. While such work waits, and after a statement that failed to write the file, "COMMIT" texts
    // and the end of a CommitHold do not commit: the next commit of a command that stores (an atomic
    // scope's, a page change's, the close's) does, so a full disk is told by the command that met it and
    // not again at every line typed.
    bool workUnstored() const { return unstored_; }

    // For the layer itself.
    unsigned int* nativeHandle() { return &handle_; }
    // A statement of it failed to write the file (the engine undid the statement): until a commit of a
    // command that stores goes through, "COMMIT" texts wait, as after a failed commit.
    void writeFailed() { unstored_ = true; }
    void ensureActive();
    bool inAtomicScope() const { return scopes_ > 0; }
    const std::vector<Dataset*>& datasets() const { return datasets_; }
    // Changes with every start of a transaction that reads a snapshot of its own (a new snapshot may see
    // what others committed since the last); 0 for a read committed one, which always sees the last commits.
    unsigned long long snapshotGeneration() const { return readCommitted_ ? 0 : generation_; }

  private:
    friend class Dataset;
    friend class Database;
    friend class AtomicScope;
    friend class CommitHold;
    friend class detail::Journal;
    friend std::vector<Error> takeUntoldFailures();
    friend void failureTold(const std::exception& e);
    void closeDatasets();
    void executeImmediate(const QString& sql);
    void begin();
    void runImmediate(const QString& sql);
    // After a failed commit: the engine's transaction kept (a refused write) or rolled back with its work
    // kept to run again (begun at once when `restart`); raises `failure` marked with what became of the
    // work.
    [[noreturn]] void failCommit(const Error& failure, bool restart);
    void rollBackQuietly();
    void replayWork();
    void forgetWork();
    // After an atomic scope could not be undone: the whole transaction rolled back, its datasets closed.
    void abandon();
    void raisePendingFailure();

    Database* db_ = nullptr;
    QStringList params_;
    unsigned int handle_ = 0;
    unsigned long long generation_ = 0;  // counts the transactions started
    bool readCommitted_ = false;         // of the transaction last started
    unsigned long long abandonedGeneration_ = 0;
    int scopes_ = 0;
    int savepoints_ = 0;
    int holds_ = 0;            // CommitHold objects alive
    bool commitOwed_ = false;  // a commit held back by them
    // A failure nobody could be told of yet (a scope undone during an exception): raised by the next use.
    std::unique_ptr<Error> pendingFailure_;
    std::vector<Dataset*> datasets_;
    // The statements that wrote since the last commit; after a failed commit that rolled back they are run
    // again at the next start (replayOwed_). While work waits for a commit that stores it, "COMMIT" texts
    // wait (unstored_).
    std::unique_ptr<detail::Journal> journal_;
    bool replayOwed_ = false;
    bool unstored_ = false;
};

// A multi-step write: a savepoint on the transaction; commit() releases it and commits retaining once;
// leaving without commit() rolls back to the savepoint. "COMMIT" texts inside are deferred.
// When the savepoint cannot be restored (a lost connection, or the transaction ended inside the scope), the
// whole transaction is rolled back, its datasets closed, and that is raised by the next use of the
// transaction (told once, below): the destructor never throws. Half-done work never rides a later "COMMIT".
class AtomicScope {
  public:
    explicit AtomicScope(Transaction& tx);
    ~AtomicScope();
    AtomicScope(const AtomicScope&) = delete;
    AtomicScope& operator=(const AtomicScope&) = delete;
    void commit();

  private:
    bool inItsTransaction() const;
    Transaction& tx_;
    QString name_;
    unsigned long long generation_ = 0;
    bool done_ = false;
    int uncaught_ = std::uncaught_exceptions();  // exceptions under way when it began
};

// Holds back the commits of "COMMIT" texts and of outermost atomic scopes on the transaction while it lives
// (savepoints work as before): a command of several steps commits once, at end() or at its transaction's
// next commit, and not at each step; with forced writes every commit waits for the disk. Only for steps whose
// writes no other transaction has to read before the end. Left without end() (an exception), what waits
// rides the transaction's next commit.
class CommitHold {
  public:
    // A null transaction holds nothing.
    explicit CommitHold(Transaction* tx);
    ~CommitHold();
    CommitHold(const CommitHold&) = delete;
    CommitHold& operator=(const CommitHold&) = delete;
    // Commits retaining what waits, unless an outer hold lives on.
    void end();

  private:
    Transaction* tx_;
    bool ended_ = false;
};

// The failures of atomic scopes that are raised at the transaction's next use are told to the user once.
// The error display marks each one told (failureTold); one that was not (its transaction was not used again,
// or the use's catch let it go) is handed out once by takeUntoldFailures, for the application to show when
// no command is under way. Kept only while a hook is set: the hook runs, on the thread of the scope, each
// time such a failure arises.
void setUntoldFailureHook(std::function<void()> hook);
// Every failure not told yet; a failure its transaction has not raised yet is no longer raised by it.
std::vector<Error> takeUntoldFailures();
// Marks a failure of an atomic scope told. Any failure told also tells the failures of scopes undone on the
// same thread while an exception was under way (the unwinding of the failure its catcher now tells):
// one failure, one box; their transactions do not raise them again.
void failureTold(const std::exception& e);

}  // namespace db
