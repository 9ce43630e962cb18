#include "support/program_screenshot.h"

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "app/entry.h"
#include "app/program_forms.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "ui/application.h"

bool savePicture(QWidget* window, const QString& file) {
    const QPixmap shot = window ? window->grab() : QGuiApplication::primaryScreen()->grabWindow(0);
    const bool saved = shot.save(file);
    std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(file));
    std::fflush(stderr);
    return saved;
}

int runProgramPictures(int argc, char** argv, const char* instanceKey,
                       const std::function<bool(const QString& target)>& take) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <picture.png | folder> [work area folder]\n", argv[0]);
        return 2;
    }
    const QString target = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir temporary;
    const QString area = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    schema::setupWorkArea(area, QStringLiteral(TAKUMO_SQL_FOLDER));
    QDir::setCurrent(QDir(area).filePath("exe"));
    text::LineList{"[database]"}.save("settings.ini");

    EntryOptions options;
    options.instanceKey = QString::fromLatin1(instanceKey);
    options.settingsPath = QDir::current().absoluteFilePath("settings.ini");
    options.createForms = [&target, &take](ui::Application& app) {
        createProgramForms(app);
        auto* wait = new QTimer();
        QObject::connect(wait, &QTimer::timeout, [wait, target, &take] {
            if (!Form1 || !Form1->visible() || !gStartupComplete) return;
            wait->stop();
            const bool saved = take(target);
            std::_Exit(saved ? 0 : 1);  // the work area is thrown away: no shut-down
        });
        wait->start(100);
    };
    return WinMain(argc, argv, options);
}

int runProgramScreenshot(int argc, char** argv, const char* instanceKey,
                         const std::function<QWidget*()>& prepare) {
    return runProgramPictures(argc, argv, instanceKey, [&prepare](const QString& picture) {
        QWidget* window = prepare();
        ui::Application::instance()->processMessages();
        return savePicture(window, picture);
    });
}
