// Starts the program on a new work area with its demo catalogue, opens the material picker on the middle
// work type 足場 of 仮設工事, as the detail sheet of such a line does, types the keyword (if any) into the
// first keyword field and presses Enter, and saves a picture of the picker. Run under a display (xvfb-run,
// see screenshot.sh):
//     picker_screenshot <picture.png> [work area folder] [keyword]
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "app/entry.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "materials/material_picker.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "sheets/sheet_globals.h"
#include "ui/application.h"
#include "ui/key.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: picker_screenshot <picture.png> [work area folder] [keyword]\n");
        return 2;
    }
    const QString picture = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir temporary;
    const QString area = argc > 2 && *argv[2] ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const QString keyword = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    schema::setupWorkArea(area, QStringLiteral(TAKUMO_SQL_FOLDER));
    QDir::setCurrent(QDir(area).filePath("exe"));
    text::LineList{"[database]"}.save("settings.ini");

    EntryOptions options;
    options.instanceKey = QStringLiteral("takumo-picker-screenshot");
    options.settingsPath = QDir::current().absoluteFilePath("settings.ini");
    options.createForms = [&picture, &keyword](ui::Application& app) {
        createProgramForms(app);
        auto* wait = new QTimer();
        QObject::connect(wait, &QTimer::timeout, [wait, &app, picture, keyword] {
            if (!Form1 || !Form1->visible() || !gStartupComplete) return;
            wait->stop();
            Form1->setWindowState(ui::WindowState::Normal);
            Form1->setBounds(0, 0, 1200, 800);
            gContextLargeCode = 1;
            gContextMiddleCode = 1;
            Form_bu_sel->setBounds(Form1->left() + 20, Form1->top() + 100, Form_bu_sel->width(),
                                   Form_bu_sel->height());
            QTimer::singleShot(1500, [&app, picture, keyword] {
                if (!keyword.isEmpty()) {
                    Form_bu_sel->Edit8->setFocus();
                    Form_bu_sel->Edit8->setText(keyword);
                    QChar enter(ui::Key::Return);
                    Form_bu_sel->Edit8KeyPress(Form_bu_sel->Edit8, enter);
                }
                app.processMessages();
                const bool saved = Form_bu_sel->widget()->grab().save(picture);
                std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(picture));
                std::fflush(stderr);
                std::_Exit(saved ? 0 : 1);  // the work area is thrown away: no shut-down
            });
            Form_bu_sel->showModal();
        });
        wait->start(100);
    };
    return WinMain(argc, argv, options);
}
