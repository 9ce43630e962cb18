#include "db/transaction.h"

#include <algorithm>
#include <string>

#include <QRegularExpression>

#include "db/database.h"
#include "db/dataset.h"
#include "db/fb.h"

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
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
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

Transaction::Transaction(Database* db) { setDatabase(db); }

Transaction::~Transaction() {
    if (handle_) {
        try {
            closeDatasets();
        } catch (...) {
            // A destructor cannot report; the rollback below ends the transaction and nothing is committed.
        }
        fb::Status st;
        isc_rollback_transaction(&st, &handle_);
    }
    for (Dataset* ds : datasets_) ds->tx_ = nullptr;
    if (db_) std::erase(db_->transactions_, this);
}

void Transaction::setDatabase(Database* db) {
    if (db == db_) return;
    if (active()) throw Error("Cannot change the database of an active transaction");
    if (db_) std::erase(db_->transactions_, this);
    db_ = db;
    if (db_) db_->transactions_.push_back(this);
}

void Transaction::setActive(bool on) {
    if (on == active()) return;
    if (on) {
        if (!db_) throw Error("Transaction has no database");
        if (!db_->connected()) throw Error("Database not connected");
        std::string tpb = transactionBlock(params_);
        fb::Status st;
        isc_start_transaction(&st, &handle_, 1, db_->nativeHandle(), static_cast<unsigned short>(tpb.size()),
                              tpb.empty() ? nullptr : tpb.data());
        if (st.failed()) {
            handle_ = 0;
            fb::checkOn(db_, st);
        }
        return;
    }
    if (scopes_ > 0) throw Error("Cannot end a transaction while an atomic scope is open on it");
    closeDatasets();
    fb::Status st;
    isc_commit_transaction(&st, &handle_);
    if (st.failed()) {
        Error e = fb::errorOn(db_, st);
        fb::Status ignored;
        isc_rollback_transaction(&ignored, &handle_);
        handle_ = 0;
        throw e;
    }
    handle_ = 0;
}

void Transaction::rollback() {
    if (!active()) return;
    if (scopes_ > 0) throw Error("Cannot end a transaction while an atomic scope is open on it");
    closeDatasets();
    fb::Status st;
    isc_rollback_transaction(&st, &handle_);
    handle_ = 0;
    fb::checkOn(db_, st);
}

void Transaction::commitRetaining() {
    if (!active()) return;
    fb::Status st;
    isc_commit_retaining(&st, &handle_);
    fb::checkOn(db_, st);
}

void Transaction::commitText() {
    if (scopes_ > 0) return;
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
    isc_dsql_execute_immediate(&st, db_->nativeHandle(), &handle_, fb::length16(text, "Statement text", sql),
                               text.constData(), fb::kDialect, nullptr);
    fb::checkOn(db_, st, sql);
}

AtomicScope::AtomicScope(Transaction& tx) : tx_(tx) {
    tx_.ensureActive();
    name_ = QStringLiteral("ATOMIC_SCOPE_%1").arg(++tx_.savepoints_);
    tx_.executeImmediate("SAVEPOINT " + name_);
    ++tx_.scopes_;
}

AtomicScope::~AtomicScope() {
    if (done_) return;
    --tx_.scopes_;
    try {
        tx_.executeImmediate("ROLLBACK TO SAVEPOINT " + name_);
        tx_.executeImmediate("RELEASE SAVEPOINT " + name_);
    } catch (...) {
    }
}

void AtomicScope::commit() {
    if (done_) return;
    tx_.executeImmediate("RELEASE SAVEPOINT " + name_);
    done_ = true;
    if (--tx_.scopes_ == 0) tx_.commitRetaining();
}

}  // namespace db
