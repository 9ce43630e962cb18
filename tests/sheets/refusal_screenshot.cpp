// Starts the program with one line on the detail sheet, types a name longer than 名称 takes into it as an
// input method commits it, presses Tab and saves the screen with the refusal shown over the editor. With
// --amount it types 99,999,999 into 数量 and 単価 instead, whose amount passes the largest of a line. Run
// under a display (xvfb-run, see screenshot.sh):
//     refusal_screenshot [--amount] <picture.png> [work area folder]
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

namespace {

void selectColumn(ui::DbGrid& grid, const QString& field) {
    for (int i = 0; i < grid.columns().count(); ++i)
        if (grid.columns()[i].fieldName() == field) grid.setSelectedIndex(i);
}

void sendKey(int key, const QString& text = {}) {
    // Where a key of the window system goes: the focused control's widget.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(ui::EventRouter::keyTarget(), &press);
}

void typeNumber(ui::DbGrid& grid, const QString& field, const QString& digits) {
    selectColumn(grid, field);
    for (QChar c : digits) sendKey(Qt::Key_0 + (c.unicode() - u'0'), QString(c));
}

}  // namespace

int main(int argc, char** argv) {
    const bool amount = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--amount");
    if (amount) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    const QString picture = argc > 1 ? QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])) : QString();
    return runProgramScreenshot(argc, argv, "takumo-refusal-screenshot", [picture, amount]() -> QWidget* {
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
        grid->setFocus();
        if (amount) {
            // The quantity is taken; the price whose amount passes the largest is refused on Tab, in the
            // box's own loop.
            typeNumber(*grid, QStringLiteral("M_KAZU"), QStringLiteral("99999999"));
            sendKey(Qt::Key_Tab);
            typeNumber(*grid, QStringLiteral("KIN_02"), QStringLiteral("99999999"));
        } else {
            selectColumn(*grid, QStringLiteral("NAME01"));
        }
        // The box is modal: the picture is taken from inside its loop.
        QTimer::singleShot(1500, [picture] {
            const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
            std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(picture));
            std::fflush(stderr);
            std::_Exit(saved ? 0 : 1);
        });
        if (!amount) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(130, u'あ'));
            QApplication::sendEvent(ui::EventRouter::keyTarget(), &commit);
        }
        sendKey(Qt::Key_Tab);
        return nullptr;
    });
}
