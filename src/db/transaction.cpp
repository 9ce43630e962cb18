#include "db/transaction.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <QRegularExpression>

#include "db/database.h"
#include "db/dataset.h"
#include "db/engine_calls.h"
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

// 0 while its transaction holds it, 1 once raised, 2 once told.
struct DeferredFailure {
    int state = 0;
    Transaction* tx = nullptr;
    std::thread::id thread = std::this_thread::get_id();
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
void post(Error& e, Transaction* tx) {
    e.setDeferred(std::make_shared<detail::DeferredFailure>());
    e.deferred()->tx = tx;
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
        fb::checkOn(db_, st);
    }
    readCommitted_ = tpb.find(static_cast<char>(isc_tpb_read_committed)) != std::string::npos;
    ++generation_;
}

void Transaction::setActive(bool on) {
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
    if (st.failed()) {
        Error e = fb::errorOn(db_, st);
        fb::Status ignored;
        detail::dataMayHaveChanged(db_);
        isc_rollback_transaction(&ignored, &handle_);
        handle_ = 0;
        throw e;
    }
    handle_ = 0;
    commitOwed_ = false;
}

void Transaction::raisePendingFailure() {
    if (!pendingFailure_) return;
    const Error e = *pendingFailure_;
    pendingFailure_.reset();
    if (e.deferred()) setState(*e.deferred(), 1);
    throw e;
}

void Transaction::commitAndContinue() {
    if (!active()) return;
    if (scopes_ > 0) throw Error("Cannot commit a transaction while an atomic scope is open on it");
    // No dataset may need the old transaction's cursor.
    for (Dataset* ds : datasets_)
        if (ds->active() && !ds->fetchedAll()) ds->fetchAll();
    fb::Status st;
    detail::countCall(detail::gEngineCalls.commits);
    detail::transactionEnds(db_, handle_);
    isc_commit_transaction(&st, &handle_);
    fb::checkOn(db_, st);
    handle_ = 0;
    commitOwed_ = false;
    begin();
}

void Transaction::abandon() {
    scopes_ = 0;
    commitOwed_ = false;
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
    if (!active()) return;
    if (scopes_ > 0) throw Error("Cannot end a transaction while an atomic scope is open on it");
    closeDatasets();
    fb::Status st;
    detail::transactionEnds(db_, handle_);
    isc_rollback_transaction(&st, &handle_);
    handle_ = 0;
    commitOwed_ = false;
    fb::checkOn(db_, st);
}

void Transaction::commitRetaining() {
    raisePendingFailure();
    if (!active()) return;
    fb::Status st;
    detail::countCall(detail::gEngineCalls.commits);
    detail::transactionEnds(db_, handle_);
    isc_commit_retaining(&st, &handle_);
    fb::checkOn(db_, st);
    commitOwed_ = false;
}

void Transaction::commitText() {
    if (scopes_ > 0) return;
    if (holds_ > 0) {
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
        post(*failure, &tx_);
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
    if (--tx_->holds_ == 0 && tx_->commitOwed_) tx_->commitRetaining();
}

}  // namespace db
