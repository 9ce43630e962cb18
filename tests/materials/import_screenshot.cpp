// Starts the program on a new work area with its demo data, puts a small material list in the working copy
// "mitu_con.txt" as F12 on a sheet page leaves it, shows "ファイル取込" and saves a picture of it: the file's
// fields with their preset codes and the first record as examples beside the catalogue. Run under a display
// (xvfb-run, see import_screenshot.sh):
//     import_screenshot <picture.png> [work area folder]
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "app/entry.h"
#include "app/form1.h"
#include "app/globals.h"
#include "app/program_forms.h"
#include "app/schema_setup.h"
#include "materials/file_import.h"
#include "os/line_list.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: import_screenshot <picture.png> [work area folder]\n");
        return 2;
    }
    const QString picture = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir temporary;
    const QString area = argc > 2 && *argv[2] ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    schema::setupWorkArea(area, QStringLiteral(TAKUMO_SQL_FOLDER));
    QDir::setCurrent(QDir(area).filePath("exe"));
    text::LineList{"[database]"}.save("settings.ini");
    text::LineList{QStringLiteral(u"№,名称,規格,数量,単位,単価,原単価,発注先名,メーカー"),
                   QStringLiteral(u"1,\"六角ボルト M12,ユニクロ\",L=50,100,本,35,28,㈱山田金物,YS"),
                   QStringLiteral(u"2,ナット M12,ユニクロ,100,個,12,9,㈱山田金物,YS"),
                   QStringLiteral(u"3,平座金 M12,,200,枚,5,4,㈱山田金物,YS")}
        .save("mitu_con.txt");

    EntryOptions options;
    options.instanceKey = QStringLiteral("takumo-import-screenshot");
    options.settingsPath = QDir::current().absoluteFilePath("settings.ini");
    options.createForms = [&picture](ui::Application& app) {
        createProgramForms(app);
        auto* wait = new QTimer();
        QObject::connect(wait, &QTimer::timeout, [wait, &app, picture] {
            if (!Form1 || !Form1->visible() || !gStartupComplete) return;
            wait->stop();
            Form1->setWindowState(ui::WindowState::Normal);
            Form1->setBounds(0, 0, 1200, 800);
            QTimer::singleShot(1500, [&app, picture] {
                app.processMessages();
                const bool saved = BZAI_CMV->widget()->grab().save(picture);
                std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(picture));
                std::fflush(stderr);
                std::_Exit(saved ? 0 : 1);  // the work area is thrown away: no shut-down
            });
            BZAI_CMV->showModal();
        });
        wait->start(100);
    };
    return WinMain(argc, argv, options);
}
