#include "db/database.h"

#include <exception>

#include <QFile>
#include <QFileInfo>

#include "db/dataset.h"
#include "db/environment.h"
#include "db/fb.h"
#include "db/query.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "os/path.h"

namespace db {

Database::Database() = default;

Database::~Database() {
    try {
        disconnect();
    } catch (...) {
        // A destructor cannot report; the detach below the failure still ran, nothing is committed.
    }
    for (Dataset* ds : datasets_) {
        ds->releaseStatements(false);
        ds->db_ = nullptr;
    }
    for (Transaction* tx : transactions_) tx->db_ = nullptr;
}

void Database::setDatabaseName(const QString& name) {
    if (connected()) throw Error("Cannot change the name of a connected database");
    name_ = name;
}

QString Database::attachName() const {
    if (os::Path::isServerName(name_)) return name_;
    return QFileInfo(os::Path::resolve(name_)).absoluteFilePath();
}

QString Database::param(const QString& key) const {
    for (const QString& line : params_) {
        qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return line.mid(eq + 1).trimmed();
    }
    return {};
}

void Database::connect() {
    if (connected()) return;
    attach(false);
}

void Database::createDatabase() {
    if (connected()) throw Error("Cannot create a database while connected");
    attach(true);
}

namespace {

int64_t monitoredDatabaseValue(Database& d, const QString& column) {
    Transaction tx(&d);
    Query q(&d, &tx);
    q.sql().setText("select " + column + " from MON$DATABASE");
    q.open();
    const int64_t value = q.field(0).asInteger();
    q.close();
    tx.commit();
    return value;
}

}  // namespace

int Database::pageSize() { return int(monitoredDatabaseValue(*this, QStringLiteral("MON$PAGE_SIZE"))); }

bool Database::writesForced() { return monitoredDatabaseValue(*this, QStringLiteral("MON$FORCED_WRITES")) != 0; }

void Database::changeForcedWrites(bool on) {
    if (!connected()) throw Error("Cannot change forced writes of a database not connected");
    Database other;
    other.setDatabaseName(name_);
    other.setParams(params_);
    other.attach(false, on ? 1 : 0);
    other.disconnect();
}

void Database::attach(bool create, int forceWrite) {
    Environment::ensure();
    const bool remote = os::Path::isServerName(name_);
    const QString path = attachName();
    fb::ParamBlock dpb(isc_dpb_version1);
    QString user = param("user_name");
    // The embedded engine checks no password; objects belong to SYSDBA.
    if (user.isEmpty() && !remote) user = "SYSDBA";
    if (!user.isEmpty()) dpb.addString(isc_dpb_user_name, user.toUtf8());
    QString password = param("password");
    if (!password.isEmpty()) dpb.addString(isc_dpb_password, password.toUtf8());
    QString role = param("sql_role_name");
    if (!role.isEmpty()) dpb.addString(isc_dpb_sql_role_name, role.toUtf8());
    dpb.addString(isc_dpb_lc_ctype, "UTF8");
    dpb.addInt(isc_dpb_sql_dialect, fb::kDialect);
    if (!remote) dpb.addString(isc_dpb_config, "Providers=Engine12");
    if (create) {
        dpb.addString(isc_dpb_set_db_charset, "CP943C");
        if (!forcedWrites_) dpb.addInt(isc_dpb_force_write, 0);
        if (createdPageSize_ > 0) dpb.addInt(isc_dpb_page_size, createdPageSize_);
    } else if (forceWrite >= 0) {
        dpb.addInt(isc_dpb_force_write, forceWrite);
    }
    const QByteArray file = remote ? path.toUtf8() : QFile::encodeName(path);
    fb::Status st;
    if (create) {
        if (!remote && QFileInfo::exists(path))
            throw Error(QStringLiteral("The database file exists already\nDatabase: %1").arg(path))
                .withDatabase(path);
        isc_create_database(&st, fb::length16(file, "Database name"), file.constData(), &handle_, dpb.size(),
                            dpb.data(), 0);
    } else {
        if (file.size() > 0x7FFF)
            throw Error(QStringLiteral("Database name too long (%1 bytes)").arg(file.size()));
        isc_attach_database(&st, static_cast<short>(file.size()), file.constData(), &handle_, dpb.size(),
                            dpb.data());
    }
    if (st.failed()) {
        handle_ = 0;
        throw fb::errorFrom(st).withLine(QStringLiteral("Database: %1").arg(path)).withDatabase(path);
    }
    fileSlot_ = detail::takeFileSlot(path, remote);
}

void Database::disconnect() {
    if (!connected()) return;
    std::exception_ptr failure;
    const std::vector<Transaction*> txs = transactions_;
    for (Transaction* tx : txs) {
        try {
            tx->setActive(false);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    const std::vector<Dataset*> dss = datasets_;
    for (Dataset* ds : dss) {
        try {
            ds->close();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        ds->releaseStatements(false);
    }
    for (Transaction* tx : txs) {
        if (tx->handle_) {
            fb::Status st;
            detail::transactionWritesEnded(tx->handle_);
            isc_rollback_transaction(&st, &tx->handle_);
            tx->handle_ = 0;
        }
        // The work of a commit that failed ends with the connection.
        tx->forgetWork();
    }
    fb::Status st;
    isc_detach_database(&st, &handle_);
    handle_ = 0;
    detail::releaseFileSlot(fileSlot_);
    fileSlot_ = 0;
    if (failure) std::rethrow_exception(failure);
    fb::check(st);
}

void Database::releaseIdleStatements() {
    for (Dataset* ds : datasets_) ds->releaseStatements(true);
}

}  // namespace db
