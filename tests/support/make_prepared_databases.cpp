// Makes the databases the test fixtures copy (support/prepared_databases.h) in the folder named first, from
// the SQL scripts of the folder named second, then writes prepared.stamp. Each is built under a temporary
// name and renamed into place, so a test never copies a half-made file.
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "os/atomic_file.h"
#include "schema/schema_setup.h"
#include "support/prepared_databases.h"
#include "support/startup_databases.h"
#include "support/temp_database.h"

namespace {

// A new CP943C database with forced writes off, as TempDatabase made them.
void makeEmpty(const QString& path) {
    db::Database d;
    d.setDatabaseName(path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.setForcedWrites(false);
    d.createDatabase();
    d.disconnect();
}

// The start-up's earlier steps on a new local database beside a copy of the work area's shared one (made
// before it), as ShellFixture::openDatabases runs them, on the editor's two transactions.
void makeLocal(const QString& path, const QString& sharedPrepared) {
    QTemporaryDir dir;
    const QString sharedPath = dir.filePath(QStringLiteral("TKMO.FDB"));
    if (!dir.isValid() || !QFile::copy(sharedPrepared, sharedPath))
        throw std::runtime_error("cannot copy " + sharedPrepared.toStdString());
    db::Database shared;
    shared.setDatabaseName(sharedPath);
    shared.setParams(testsupport::embeddedParams());
    shared.connect();
    db::Database local;
    local.setDatabaseName(path);
    local.setParams(testsupport::embeddedParams());
    local.setForcedWrites(false);
    local.createDatabase();
    {
        db::Transaction sharedTx(&shared);
        sharedTx.setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
        db::Transaction localTx(&local);
        localTx.setParams({QStringLiteral("read_committed, rec_version, nowait")});
        db::Query touroku(&shared, &sharedTx), query1(&shared, &sharedTx);
        db::Query touroku2(&local, &localTx), query2(&local, &localTx);
        sharedTx.setActive(true);
        localTx.setActive(true);
        testsupport::runEarlierStartupSteps({&touroku, &query1, &touroku2, &query2});
        for (db::Query* q : {&touroku, &query1, &touroku2, &query2}) q->close();
        localTx.commit();
        sharedTx.commit();
    }
    local.disconnect();
    shared.disconnect();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_prepared_databases <folder> <sql-folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString sql = QString::fromLocal8Bit(argv[2]);
    using testsupport::Prepared;
    try {
        if (!QDir().mkpath(folder.path())) throw std::runtime_error("cannot make " + folder.path().toStdString());
        for (Prepared kind : testsupport::kAllPrepared) {
            const QString target = folder.filePath(testsupport::preparedFileName(kind));
            const QString building = target + QStringLiteral(".new");
            QFile::remove(building);
            if (kind == Prepared::Empty)
                makeEmpty(building);
            else if (kind == Prepared::Local)
                makeLocal(building, folder.filePath(testsupport::preparedFileName(Prepared::WorkArea)));
            else
                schema::createSharedDatabase(building, sql, kind == Prepared::WorkArea, false);
            if (!os::replaceFile(building, target)) throw std::runtime_error("cannot rename " + building.toStdString());
        }
        // The build's mark that every kind is in place.
        QFile stamp(folder.filePath(QStringLiteral("prepared.stamp")));
        if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write " + stamp.fileName().toStdString());
    } catch (const db::Error& e) {
        std::fprintf(stderr, "make_prepared_databases: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_prepared_databases: %s\n", e.what());
        return 1;
    }
    return 0;
}
