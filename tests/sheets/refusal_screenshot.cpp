// Starts the program with one line on the detail sheet, types a name longer than 名称 takes into it as an
// input method commits it, presses Tab and saves the screen with the refusal shown over the editor. Run under
// a display (xvfb-run, see screenshot.sh):
//     refusal_screenshot <picture.png> [work area folder]
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "support/program_screenshot.h"
#include "ui/db_grid.h"
#include "ui/event_router.h"

int main(int argc, char** argv) {
    const QString picture = argc > 1 ? QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])) : QString();
    return runProgramScreenshot(argc, argv, "takumo-refusal-screenshot", [picture]() -> QWidget* {
        db::Query& q = *DM2->IBQ_touroku2;
        const int levels[3][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
        int cnt = 0;
        for (const auto& l : levels)
            sheets::runSql(q, {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) VALUES (:C,:L,:M,:S,:N)"},
                           {{"C", int64_t(++cnt)},
                            {"L", int64_t(l[0])},
                            {"M", int64_t(l[1])},
                            {"S", int64_t(l[2])},
                            {"N", QStringLiteral(u"外構工事")}});
        sheets::commitOn(q);
        Form1->setWindowState(ui::WindowState::Normal);
        Form1->setBounds(0, 0, 1600, 1000);
        for (int level = 0; level < 3; ++level) Form1->SB06->click();
        ui::DbGrid* grid = Form1->sheetGrid(3);
        for (int i = 0; i < grid->columns().count(); ++i)
            if (grid->columns()[i].fieldName() == QStringLiteral("NAME01")) grid->setSelectedIndex(i);
        grid->setFocus();
        // The box is modal: the picture is taken from inside its loop.
        QTimer::singleShot(1500, [picture] {
            const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
            std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(picture));
            std::fflush(stderr);
            std::_Exit(saved ? 0 : 1);
        });
        QInputMethodEvent commit;
        commit.setCommitString(QString(130, u'あ'));
        // Where a key of the window system goes: the focused control's widget.
        QApplication::sendEvent(ui::EventRouter::keyTarget(), &commit);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(ui::EventRouter::keyTarget(), &tab);
        return nullptr;
    });
}
