#include "schema/schema_setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "os/atomic_file.h"
#include "schema/schema.h"

namespace schema {

namespace {

QString readScript(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SetupError(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

void makeFolder(const QString& area, const QString& name, SetupReport& report) {
    const QString path = QDir(area).filePath(name);
    if (QFileInfo(path).isDir()) return;
    if (!QDir().mkpath(path))
        throw SetupError(QStringLiteral("cannot create the work area folder %1").arg(path));
    report.created << name;
}

}  // namespace

void createSharedDatabase(const QString& path, const QString& sqlFolder, bool withDemo, bool forcedWrites) {
    const QString schemaSql = readScript(QDir(sqlFolder).filePath("schema.sql"));
    const QString demoSql = withDemo ? readScript(QDir(sqlFolder).filePath("demo.sql")) : QString();
    db::Database d;
    d.setDatabaseName(path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.setForcedWrites(forcedWrites);
    d.createDatabase();
    try {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        runScript(q, schemaSql);
        runScript(q, demoSql);
        q.close();
        tx.commit();
        d.disconnect();
    } catch (...) {
        d.disconnect();
        QFile::remove(path);
        throw;
    }
}

SetupReport setupWorkArea(const QString& area, const QString& sqlFolder) {
    SetupReport report;
    if (!QFileInfo(area).isDir() && !QDir().mkpath(area))
        throw SetupError(QStringLiteral("cannot create the work area %1").arg(area));
    for (const char* folder : {"exe", "LOCAL", "LOCAL/mitumori", "BACK_UP"}) makeFolder(area, folder, report);

    const QString target = QDir(area).filePath(kSharedDatabaseFile);
    if (QFileInfo::exists(target)) return report;
    if (!QFileInfo(area).isWritable())
        throw SetupError(QStringLiteral("the work area %1 cannot be written").arg(area));
    const QString building = target + QStringLiteral(".new");
    QFile::remove(building);
    try {
        createSharedDatabase(building, sqlFolder);
    } catch (const db::Error& e) {
        throw SetupError(
            QStringLiteral("cannot create the shared database %1:\n%2").arg(target, e.message()));
    }
    if (!os::replaceFile(building, target)) {
        throw SetupError(QStringLiteral("cannot create the shared database %1").arg(target));
    }
    report.created << kSharedDatabaseFile;
    return report;
}

}  // namespace schema
