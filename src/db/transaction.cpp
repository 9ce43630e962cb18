#include "db/transaction.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include <QHash>
#include <QRegularExpression>

#include "db/database.h"
#include "db/dataset.h"
#include "db/engine_calls.h"
#include "db/error_text.h"
#include "db/fb.h"
#include "db/statement.h"

namespace db {

namespace {

std::string transactionBlock(const QStringList& params) {
    static const std::pair<const char*, char> words[] = {
        {"concurrency", isc_tpb_concurrency},
        {"consistency", isc_tpb_consistency},
        {"read_committed", isc_tpb_read_committed},
        {"rec_version", isc_tpb_rec_version},
        {"no_rec_version", isc_tpb_no_rec_version},
        {"wait", isc_tpb_wait},
        {"nowait", isc_tpb_nowait},
        {"read", isc_tpb_read},
        {"write", isc_tpb_write},
    };
    // One per thread: a shared expression is documented as reentrant only.
    static thread_local const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    std::string tpb;
    bool access = false;
    for (const QString& line : params) {
        for (const QString& w : line.split(separators, Qt::SkipEmptyParts)) {
            QString word = w.toLower();
            if (word.startsWith("isc_tpb_")) word = word.mid(8);
            auto it = std::find_if(std::begin(words), std::end(words),
                                   [&](const auto& p) { return word == QLatin1String(p.first); });
            if (it == std::end(words))
                throw Error(QStringLiteral("Unknown transaction parameter '%1'").arg(w));
            tpb.push_back(it->second);
            access = access || it->second == isc_tpb_read || it->second == isc_tpb_write;
        }
    }
    if (tpb.empty()) return {};
    if (!access) tpb.push_back(isc_tpb_write);
    return std::string(1, isc_tpb_version3) + tpb;
}

}  // namespace

namespace detail {

// The statements that wrote on a transaction since its last commit, in their order, with their values.
class Journal {
  public:
    struct Entry {
        QString text;
        std::vector<BindValue> values;
        int64_t affected = -1;   // the rows an insert, update or delete touched; -1 when not compared
        QByteArray key;          // the RDB$DB_KEY an insert returned
        bool immediate = false;  // run immediately (a savepoint, its release or the rollback to it)
    };
    // What is kept at most: the work of a transaction that grows past it (a bulk load on a connection of
    // its own, say) is taken back after a failed commit that rolls the engine's transaction back.
    static constexpr size_t kLargest = 16u << 20;

    static Journal& of(Transaction& tx) {
        if (!tx.journal_) tx.journal_ = std::make_unique<Journal>();
        return *tx.journal_;
    }
    void add(Entry e) {
        if (lost_) return;
        size_t size = sizeof e + size_t(e.text.size()) * 2 + size_t(e.key.size());
        for (const BindValue& v : e.values) {
            size += sizeof v;
            if (const auto* t = std::get_if<QString>(&v)) size += size_t(t->size()) * 2;
            if (const auto* b = std::get_if<QByteArray>(&v)) size += size_t(b->size());
        }
        bytes_ += size;
        if (bytes_ > kLargest) {
            entries_.clear();
            entries_.shrink_to_fit();
            lost_ = true;
            return;
        }
        entries_.push_back(std::move(e));
    }
    void clear() {
        entries_.clear();
        bytes_ = 0;
        lost_ = false;
    }
    bool lost() const { return lost_; }
    bool empty() const { return entries_.empty() && !lost_; }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    size_t bytes_ = 0;
    bool lost_ = false;
};

void noteWrite(Transaction& tx, Statement& st, const std::vector<BindValue>& values, const QByteArray& key) {
    if (st.type() == isc_info_sql_stmt_select) return;
    Journal::Entry e;
    e.text = st.text();
    e.values = values;
    const int type = st.type();
    if (type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update ||
        type == isc_info_sql_stmt_delete)
        e.affected = st.rowsAffected();
    e.key = key;
    Journal::of(tx).add(std::move(e));
}

// 0 while its transaction holds it, 1 once raised, 2 once told.
struct DeferredFailure {
    int state = 0;
    Transaction* tx = nullptr;
    std::thread::id thread = std::this_thread::get_id();
    // Arose while an exception was under way on its thread (a scope undone during the unwinding): told with
    // the failure its catcher tells.
    bool consequence = false;
};

}  // namespace detail

namespace {

struct UntoldFailures {
    std::mutex lock;
    std::function<void()> hook;
    std::vector<Error> failures;
};

// Never destroyed: a transaction may end during the program's exit, after the statics made before it.
UntoldFailures& untold() {
    static auto* u = new UntoldFailures;
    return *u;
}

void setState(detail::DeferredFailure& d, int state) {
    const std::lock_guard<std::mutex> hold(untold().lock);
    if (d.state < state) d.state = state;
}

// Marks the failure as one of an atomic scope; kept for takeUntoldFailures while a hook is set, which is
// then called.
void post(Error& e, Transaction* tx, bool consequence) {
    e.setDeferred(std::make_shared<detail::DeferredFailure>());
    e.deferred()->tx = tx;
    e.deferred()->consequence = consequence;
    UntoldFailures& u = untold();
    std::function<void()> hook;
    {
        const std::lock_guard<std::mutex> hold(u.lock);
        if (!u.hook) return;
        u.failures.push_back(e);
        hook = u.hook;
    }
    hook();
}

void forgetTransaction(const Transaction* tx) {
    UntoldFailures& u = untold();
    const std::lock_guard<std::mutex> hold(u.lock);
    for (Error& e : u.failures)
        if (e.deferred()->tx == tx) e.deferred()->tx = nullptr;
}

}  // namespace

void setUntoldFailureHook(std::function<void()> hook) {
    UntoldFailures& u = untold();
    const std::lock_guard<std::mutex> hold(u.lock);
    u.hook = std::move(hook);
    if (!u.hook) u.failures.clear();
}

std::vector<Error> takeUntoldFailures() {
    UntoldFailures& u = untold();
    const std::lock_guard<std::mutex> hold(u.lock);
    std::vector<Error> taken, left;
    for (Error& e : u.failures) {
        detail::DeferredFailure& d = *e.deferred();
        if (d.state == 2) continue;
        if (d.state == 0 && d.tx) {
            // Another thread's transaction raises its own at its next use.
            if (d.thread != std::this_thread::get_id()) {
                left.push_back(std::move(e));
                continue;
            }
            if (d.tx->pendingFailure_ && d.tx->pendingFailure_->deferred() == e.deferred())
                d.tx->pendingFailure_.reset();
        }
        d.state = 2;
        taken.push_back(std::move(e));
    }
    u.failures = std::move(left);
    return taken;
}

void failureTold(const std::exception& e) {
    const auto* d = dynamic_cast<const Error*>(&e);
    if (d && d->deferred()) setState(*d->deferred(), 2);
    // What the unwinding of a failure on this thread brought about is told with the failure its catcher
    // tells: its transaction does not raise it again, and the idle does not show it.
    UntoldFailures& u = untold();
    const std::lock_guard<std::mutex> hold(u.lock);
    for (Error& f : u.failures) {
        detail::DeferredFailure& c = *f.deferred();
        if (!c.consequence || c.state == 2 || c.thread != std::this_thread::get_id()) continue;
        if (c.state == 0 && c.tx && c.tx->pendingFailure_ &&
            c.tx->pendingFailure_->deferred() == f.deferred())
            c.tx->pendingFailure_.reset();
        c.state = 2;
    }
}

Transaction::Transaction(Database* db) { setDatabase(db); }

Transaction::~Transaction() {
    if (handle_) {
        try {
            closeDatasets();
        } catch (...) {
            // A destructor cannot report; the rollback below ends the transaction and nothing is committed.
        }
        fb::Status st;
        detail::transactionEnds(db_, handle_);
        isc_rollback_transaction(&st, &handle_);
    }
    for (Dataset* ds : datasets_) ds->tx_ = nullptr;
    if (db_) std::erase(db_->transactions_, this);
    if (pendingFailure_ && pendingFailure_->deferred()) forgetTransaction(this);
}

void Transaction::setDatabase(Database* db) {
    if (db == db_) return;
    if (active()) throw Error("Cannot change the database of an active transaction");
    if (db_) std::erase(db_->transactions_, this);
    db_ = db;
    if (db_) db_->transactions_.push_back(this);
}

void Transaction::begin() {
    if (!db_) throw Error("Transaction has no database");
    if (!db_->connected()) throw Error("Database not connected");
    std::string tpb = transactionBlock(params_);
    detail::dataMayHaveChanged(db_);
    fb::Status st;
    isc_start_transaction(&st, &handle_, 1, db_->nativeHandle(), static_cast<unsigned short>(tpb.size()),
                          tpb.empty() ? nullptr : tpb.data());
    if (st.failed()) {
        handle_ = 0;
        Error e = fb::errorOn(db_, st);
        // The work of a failed commit waits for a start that succeeds.
        if (replayOwed_) throw e.withUnstored(Unstored::Kept);
        throw e;
    }
    readCommitted_ = tpb.find(static_cast<char>(isc_tpb_read_committed)) != std::string::npos;
    ++generation_;
    if (replayOwed_) replayWork();
}

void Transaction::rollBackQuietly() {
    if (!handle_) return;
    fb::Status ignored;
    detail::dataMayHaveChanged(db_);
    detail::transactionEnds(db_, handle_);
    isc_rollback_transaction(&ignored, &handle_);
    // A handle the engine did not end is gone with its connection.
    handle_ = 0;
}

void Transaction::forgetWork() {
    if (journal_) journal_->clear();
    replayOwed_ = false;
    unstored_ = false;
    commitOwed_ = false;
}

// Runs the statements kept since the last commit again, in the transaction just started. A failed write
// on the file (the disk still full) leaves them owed for the next start; any other failure, or a statement
// that touches other rows than it touched, means the database moved on: the work is taken back.
void Transaction::replayWork() {
    replayOwed_ = false;
    const detail::Journal& journal = detail::Journal::of(*this);
    std::unordered_map<QString, std::unique_ptr<detail::Statement>> prepared;
    try {
        for (const detail::Journal::Entry& e : journal.entries()) {
            if (e.immediate) {
                runImmediate(e.text);
                continue;
            }
            std::unique_ptr<detail::Statement>& st = prepared[e.text];
            if (!st) st = std::make_unique<detail::Statement>(db_->nativeHandle(), db_);
            st->prepare(&handle_, e.text);
            st->execute(&handle_, e.values);
            if (e.affected >= 0 && st->rowsAffected() != e.affected)
                throw Error(
                    QStringLiteral("A statement run again after a failed commit touched %1 rows, not %2")
                        .arg(st->rowsAffected())
                        .arg(e.affected),
                    0, {}, {}, e.text);
            if (!e.key.isEmpty()) {
                std::vector<detail::BindValue> back;
                const auto* key =
                    st->fetch(back) && !back.empty() ? std::get_if<QByteArray>(&back[0]) : nullptr;
                if (!key || *key != e.key)
                    throw Error(QStringLiteral("A row inserted again after a failed commit has another key"),
                                0, {}, {}, e.text);
            }
            st->closeCursor();
        }
    } catch (const Error& e) {
        prepared.clear();
        rollBackQuietly();
        if (e.hasEngineCode(isc_io_error) && !isConnectionFailure(e)) {
            replayOwed_ = true;
            unstored_ = true;
            throw e.withUnstored(Unstored::Kept);
        }
        forgetWork();
        try {
            closeDatasets();
        } catch (const std::exception&) {
            // Closing discards rows and edits only; the failure below says the work was taken back.
        }
        throw e.withUnstored(Unstored::TakenBack);
    }
}

void Transaction::failCommit(const Error& failure, bool restart) {
    // A page write the disk or the file refused leaves the engine's transaction as it was, its work in it:
    // the next commit writes it. Nothing new has to start on a file that cannot be written, and every
    // dataset keeps its cursor.
    if (isFailedWrite(failure) && !failure.hasEngineCode(isc_trans_invalid) && handle_) {
        const bool owed = unstored_ || (journal_ && !journal_->empty());
        unstored_ = owed;
        throw owed ? failure.withUnstored(Unstored::Kept) : failure;
    }
    rollBackQuietly();
    // A cursor of the rolled-back transaction reads no more: its rows stay as they were read.
    for (Dataset* ds : datasets_)
        if (ds->active() && !ds->fetchedAll()) ds->fetchFailed_ = true;
    if (!journal_ || journal_->empty()) {
        // Nothing was written since the last commit: nothing is lost, and the next use starts anew.
        forgetWork();
        if (restart) {
            try {
                begin();
            } catch (const std::exception&) {
                // The next use starts it, or says why it cannot.
            }
        }
        throw failure;
    }
    // Work on a connection that is gone went with it (the server rolled it back); work past what is kept
    // cannot be run again.
    if (isConnectionFailure(failure) || (journal_ && journal_->lost())) {
        forgetWork();
        try {
            closeDatasets();
        } catch (const std::exception&) {
            // Closing discards rows and edits only; the failure below says the work was taken back.
        }
        throw failure.withUnstored(Unstored::TakenBack);
    }
    replayOwed_ = journal_ && !journal_->empty();
    unstored_ = true;
    if (restart) {
        try {
            begin();
        } catch (const Error& e) {
            // Taken back: its own failure says so. Still owed (the disk still full): the commit's failure
            // is the one told.
            if (e.unstored() == Unstored::TakenBack) throw failure.withUnstored(Unstored::TakenBack);
        }
    }
    throw failure.withUnstored(Unstored::Kept);
}

void Transaction::setActive(bool on) {
    // Inactive with the work of a failed commit: ending it stores that work first.
    if (!on && !active() && replayOwed_) begin();
    if (on == active()) {
        if (on) raisePendingFailure();
        return;
    }
    if (on) {
        raisePendingFailure();
        begin();
        return;
    }
    if (scopes_ > 0) throw Error("Cannot end a transaction while an atomic scope is open on it");
    closeDatasets();
    fb::Status st;
    detail::countCall(detail::gEngineCalls.commits);
    detail::transactionEnds(db_, handle_);
    isc_commit_transaction(&st, &handle_);
    if (st.failed()) failCommit(fb::errorOn(db_, st), false);
    handle_ = 0;
    forgetWork();
}

void Transaction::raisePendingFailure() {
    if (!pendingFailure_) return;
    const Error e = *pendingFailure_;
    pendingFailure_.reset();
    if (e.deferred()) setState(*e.deferred(), 1);
    throw e;
}

void Transaction::commitAndContinue() {
    if (!active() && replayOwed_) begin();
    if (!active()) return;
    if (scopes_ > 0) throw Error("Cannot commit a transaction while an atomic scope is open on it");
    // No dataset may need the old transaction's cursor.
    for (Dataset* ds : datasets_)
        if (ds->active() && !ds->fetchedAll()) ds->fetchAll();
    fb::Status st;
    detail::countCall(detail::gEngineCalls.commits);
    detail::transactionEnds(db_, handle_);
    isc_commit_transaction(&st, &handle_);
    if (st.failed()) failCommit(fb::errorOn(db_, st), true);
    handle_ = 0;
    forgetWork();
    begin();
}

void Transaction::abandon() {
    scopes_ = 0;
    forgetWork();
    abandonedGeneration_ = generation_;
    if (!active()) return;
    try {
        closeDatasets();
    } catch (const std::exception&) {
        // Closing discards rows and edits only; the rollback below is what matters.
    }
    fb::Status ignored;
    detail::transactionEnds(db_, handle_);
    isc_rollback_transaction(&ignored, &handle_);
    handle_ = 0;
}

void Transaction::rollback() {
    if (!active()) {
        // The work of a failed commit that waits for the next start goes with it.
        forgetWork();
        return;
    }
    if (scopes_ > 0) throw Error("Cannot end a transaction while an atomic scope is open on it");
    closeDatasets();
    fb::Status st;
    detail::transactionEnds(db_, handle_);
    isc_rollback_transaction(&st, &handle_);
    handle_ = 0;
    forgetWork();
    fb::checkOn(db_, st);
}

void Transaction::commitRetaining() {
    raisePendingFailure();
    if (!active() && replayOwed_) begin();
    if (!active()) return;
    fb::Status st;
    detail::countCall(detail::gEngineCalls.commits);
    detail::transactionEnds(db_, handle_);
    isc_commit_retaining(&st, &handle_);
    if (st.failed()) failCommit(fb::errorOn(db_, st), true);
    forgetWork();
}

void Transaction::commitText() {
    if (scopes_ > 0) return;
    if (holds_ > 0 || unstored_) {
        commitOwed_ = true;
        return;
    }
    commitRetaining();
}

void Transaction::ensureActive() { setActive(true); }

void Transaction::closeDatasets() {
    const std::vector<Dataset*> dss = datasets_;
    for (Dataset* ds : dss) ds->close();
}

void Transaction::executeImmediate(const QString& sql) {
    ensureActive();
    runImmediate(sql);
    detail::Journal::Entry e;
    e.text = sql;
    e.immediate = true;
    detail::Journal::of(*this).add(std::move(e));
}

void Transaction::runImmediate(const QString& sql) {
    QByteArray text = sql.toUtf8();
    fb::Status st;
    detail::countCall(detail::gEngineCalls.executes);
    detail::dataMayHaveChanged(db_);
    // A savepoint and its release change no rows; a rollback to it may change those the transaction wrote.
    if (sql.startsWith(QLatin1String("ROLLBACK TO SAVEPOINT ")))
        detail::transactionWritesEnded(handle_, false);
    else if (!sql.startsWith(QLatin1String("SAVEPOINT ")) &&
             !sql.startsWith(QLatin1String("RELEASE SAVEPOINT ")))
        detail::anyTableMayHaveChanged();
    isc_dsql_execute_immediate(&st, db_->nativeHandle(), &handle_, fb::length16(text, "Statement text", sql),
                               text.constData(), fb::kDialect, nullptr);
    fb::checkOn(db_, st, sql);
}

AtomicScope::AtomicScope(Transaction& tx) : tx_(tx) {
    tx_.ensureActive();
    name_ = QStringLiteral("ATOMIC_SCOPE_%1").arg(++tx_.savepoints_);
    tx_.executeImmediate("SAVEPOINT " + name_);
    generation_ = tx_.generation_;
    ++tx_.scopes_;
}

bool AtomicScope::inItsTransaction() const { return tx_.active() && tx_.generation_ == generation_; }

AtomicScope::~AtomicScope() {
    if (done_) return;
    // An inner scope that could not be undone has rolled back the whole transaction and reported it.
    if (tx_.abandonedGeneration_ == generation_) return;
    std::unique_ptr<Error> failure;
    if (!inItsTransaction()) {
        // Never undone in a fresh transaction: the savepoint and the work before it are gone with the
        // transaction that held them. Later "COMMIT" texts are deferred no longer.
        if (tx_.scopes_ > 0) --tx_.scopes_;
        failure = std::make_unique<Error>(
            QStringLiteral("The transaction of an atomic write ended inside it; its work was rolled back"));
    } else {
        --tx_.scopes_;
        try {
            tx_.executeImmediate("ROLLBACK TO SAVEPOINT " + name_);
            tx_.executeImmediate("RELEASE SAVEPOINT " + name_);
        } catch (const Error& e) {
            failure = std::make_unique<Error>(e.withLine(QStringLiteral(
                "An atomic write could not be undone; the transaction was rolled back to its last commit")));
            tx_.abandon();
        }
    }
    // Raised by the next use of the transaction (an exception under way is reported by its catcher): a
    // destructor that threw would end the program when it runs during an unwinding or in a noexcept owner.
    if (failure && !tx_.pendingFailure_) {
        post(*failure, &tx_, std::uncaught_exceptions() > uncaught_);
        tx_.pendingFailure_ = std::move(failure);
    }
}

void AtomicScope::commit() {
    if (done_) return;
    if (!inItsTransaction())
        throw Error(
            QStringLiteral("The transaction of an atomic write ended inside it; nothing was committed"));
    tx_.executeImmediate("RELEASE SAVEPOINT " + name_);
    done_ = true;
    if (--tx_.scopes_ > 0) return;
    if (tx_.holds_ > 0)
        tx_.commitOwed_ = true;
    else
        tx_.commitRetaining();
}

CommitHold::CommitHold(Transaction* tx) : tx_(tx) {
    if (tx_) ++tx_->holds_;
}

CommitHold::~CommitHold() {
    if (tx_ && !ended_) --tx_->holds_;
}

void CommitHold::end() {
    if (!tx_ || ended_) return;
    ended_ = true;
    if (--tx_->holds_ == 0 && tx_->commitOwed_ && !tx_->unstored_) tx_->commitRetaining();
}

}  // namespace db
