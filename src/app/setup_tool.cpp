// takumo_setup <area> [sql-folder]: makes a work area with its shared database on first use, from any
// current folder.
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "db/error.h"
#include "schema/schema_setup.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: takumo_setup <work-area> [sql-folder]\n");
        return 2;
    }
    const QString area = QDir(args[1]).absolutePath();
    // Without a folder: the scripts beside the program when it has them, else the ones built into it.
    const QString beside = QCoreApplication::applicationDirPath();
    const QString sqlFolder = args.size() == 3                                 ? args[2]
                              : QFileInfo::exists(beside + "/schema.sql") ? beside
                                                                              : QStringLiteral(":/sql");
    try {
        const schema::SetupReport report = schema::setupWorkArea(area, sqlFolder);
        for (const QString& made : report.created)
            std::printf("takumo_setup: created %s\n", QDir(area).filePath(made).toLocal8Bit().constData());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "takumo_setup: %s\n", e.what());
        return 1;
    }
}
