// Makes the databases the test fixtures copy (support/prepared_databases.h) in the folder named first, from
// the SQL scripts of the folder named second, then writes prepared.stamp. Each is built under a temporary
// name and renamed into place, so a test never copies a half-made file.
#include <cstdio>
#include <initializer_list>
#include <utility>

#include <QDir>
#include <QFile>
#include <QString>

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "os/atomic_file.h"
#include "schema/schema.h"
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

// The shared and the local database as the start-up's earlier steps leave them, run as the editor runs
// them: each database's queries on its editor transaction, the two copies made from the kinds before.
void makeStarted(const QString& shared, const QString& local) {
    using testsupport::Prepared;
    testsupport::copyPrepared(Prepared::WorkArea, shared);
    testsupport::copyPrepared(Prepared::Empty, local);
    db::Database sharedDb, localDb;
    for (auto [d, path] : {std::pair{&sharedDb, shared}, std::pair{&localDb, local}}) {
        d->setDatabaseName(path);
        d->setParams(testsupport::embeddedParams());
        d->connect();
    }
    {
        db::Transaction sharedTx(&sharedDb), localTx(&localDb);
        sharedTx.setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
        localTx.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
        sharedTx.setActive(true);
        localTx.setActive(true);
        db::Query touroku(&sharedDb, &sharedTx), query1(&sharedDb, &sharedTx);
        db::Query touroku2(&localDb, &localTx), query2(&localDb, &localTx);
        testsupport::runEarlierStartupSteps({&touroku, &query1, &touroku2, &query2});
        sharedTx.commit();
        localTx.commit();
    }
    sharedDb.disconnect();
    localDb.disconnect();
}

// Empty with the working tables of the sheets: the line tables named and the three sheet tables.
void makeLineTables(const QString& path, std::initializer_list<schema::LineTable> lineTables) {
    testsupport::copyPrepared(testsupport::Prepared::Empty, path);
    testsupport::withDatabase(path, [&](db::Query& q) {
        for (schema::LineTable t : lineTables) schema::createLineTable(q, t);
        for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
        schema::ensureLineIndexes(q);
    });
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
        const auto building = [&](Prepared kind) {
            const QString path = folder.filePath(testsupport::preparedFileName(kind)) + QStringLiteral(".new");
            QFile::remove(path);
            return path;
        };
        const auto putInPlace = [&](Prepared kind) {
            const QString target = folder.filePath(testsupport::preparedFileName(kind));
            if (!os::replaceFile(target + QStringLiteral(".new"), target))
                throw std::runtime_error("cannot rename " + target.toStdString() + ".new");
        };
        for (Prepared kind : testsupport::kAllPrepared) {
            if (kind == Prepared::StartedLocal) continue;  // made with StartedShared
            if (kind == Prepared::Empty)
                makeEmpty(building(kind));
            else if (kind == Prepared::StartedShared)
                makeStarted(building(kind), building(Prepared::StartedLocal));
            else if (kind == Prepared::SheetTables)
                makeLineTables(building(kind), {schema::LineTable::M2W, schema::LineTable::M2X});
            else if (kind == Prepared::LineTables)
                makeLineTables(building(kind), {schema::LineTable::M2W, schema::LineTable::M2X,
                                                schema::LineTable::M2X2, schema::LineTable::HandOver});
            else
                schema::createSharedDatabase(building(kind), sql, kind == Prepared::WorkArea, false);
            putInPlace(kind);
            if (kind == Prepared::StartedShared) putInPlace(Prepared::StartedLocal);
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
