// Makes the databases the test fixtures copy (support/prepared_databases.h) in the folder named first, from
// the SQL scripts of the folder named second, then writes prepared.stamp. Each is built under a temporary
// name and renamed into place, so a test never copies a half-made file.
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QString>

#include "db/database.h"
#include "db/error.h"
#include "os/atomic_file.h"
#include "schema/schema_setup.h"
#include "support/prepared_databases.h"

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
