#include "support/temp_database.h"

#include <stdexcept>

namespace testsupport {

QStringList embeddedParams() { return {"user_name=SYSDBA", "password=masterkey"}; }

void withDatabase(const QString& path, const std::function<void(db::Query&)>& work, const QStringList& txParams) {
    db::Database d;
    d.setDatabaseName(path);
    d.setParams(embeddedParams());
    d.connect();
    {
        db::Transaction tx(&d);
        if (!txParams.isEmpty()) tx.setParams(txParams);
        db::Query q(&d, &tx);
        work(q);
        q.close();
        if (tx.active()) tx.commit();
    }
    d.disconnect();
}

QStringList committedColumn(const QString& databasePath, const QString& select) {
    QStringList r;
    withDatabase(
        databasePath,
        [&](db::Query& q) {
            q.sql().setText(select);
            q.open();
            for (; !q.eof(); q.next()) r << q.field(0).asString();
        },
        {"read_committed, rec_version, nowait"});
    return r;
}

TempDatabase::TempDatabase(const QString& txParams, const QString& fileName, Prepared kind) : tx_(&db_) {
    if (!dir_.isValid()) throw std::runtime_error("cannot make a temporary folder");
    path_ = dir_.filePath(fileName);
    copyPrepared(kind, path_);
    db_.setDatabaseName(path_);
    db_.setParams(embeddedParams());
    db_.connect();
    if (!txParams.isEmpty()) tx_.setParams({txParams});
    q_ = std::make_unique<db::Query>(&db_, &tx_);
}

TempDatabase::~TempDatabase() {
    q_.reset();
    try {
        db_.disconnect();
    } catch (...) {
    }
}

void TempDatabase::exec(const QStringList& statements) {
    for (const QString& s : statements) {
        q_->sql().setText(s);
        q_->execSQL();
    }
    q_->sql().setText("COMMIT");
    q_->execSQL();
}

QStringList TempDatabase::column(const QString& select) {
    db::Query q(&db_, &tx_);
    q.sql().setText(select);
    q.open();
    QStringList r;
    for (; !q.eof(); q.next()) r << q.field(0).asString();
    return r;
}

QString TempDatabase::scalar(const QString& select) {
    QStringList c = column(select);
    return c.isEmpty() ? QString() : c.front();
}

}  // namespace testsupport
