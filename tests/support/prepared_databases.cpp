#include "support/prepared_databases.h"

#include <stdexcept>

#include <QDir>
#include <QFile>

#include "db/database.h"
#include "schema/schema_setup.h"
#include "support/startup_databases.h"
#include "support/temp_database.h"

namespace testsupport {

QString preparedFileName(Prepared kind) {
    switch (kind) {
        case Prepared::Empty:
            return QStringLiteral("EMPTY.FDB");
        case Prepared::Schema:
            return QStringLiteral("SCHEMA.FDB");
        case Prepared::WorkArea:
            return QStringLiteral("TKMO.FDB");
        case Prepared::StartedShared:
            return QStringLiteral("STARTED_TKMO.FDB");
        case Prepared::StartedLocal:
            return QStringLiteral("STARTED_TAKUMO_M.fdb");
        case Prepared::SheetTables:
            return QStringLiteral("SHEETS.FDB");
        case Prepared::LineTables:
            return QStringLiteral("LINES.FDB");
    }
    return {};
}

void copyPrepared(Prepared kind, const QString& path) {
    const QString source = QDir(QStringLiteral(TAKUMO_PREPARED_DATABASES)).filePath(preparedFileName(kind));
    if (!QFile::exists(source))
        throw std::runtime_error("prepared database missing (build the prepared_databases target): " +
                                 source.toStdString());
    if (!QFile::copy(source, path))
        throw std::runtime_error("cannot copy " + source.toStdString() + " to " + path.toStdString());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void openPrepared(db::Database& d, const QString& path, Prepared kind) {
    copyPrepared(kind, path);
    d.setDatabaseName(path);
    d.setParams(embeddedParams());
    d.connect();
}

void makeWorkArea(const QString& area) {
    if (!QDir().mkpath(area)) throw std::runtime_error("cannot make " + area.toStdString());
    copyPrepared(Prepared::WorkArea, QDir(area).filePath(QStringLiteral("TKMO.FDB")));
    schema::setupWorkArea(area, sqlFolder());
}

}  // namespace testsupport
