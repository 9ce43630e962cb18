// Starts the program on a new work area with a detail line stored by an older database (an amount of 16
// digits), runs "→　見積転送", whose refusal the program's message box shows, then shows the same text
// through the error display (Qt's box), and saves the screen with each box. The file dialog is answered by a
// timer as a user would. Run under a display (xvfb-run, see transfer_refusal_screenshot.sh):
//     transfer_refusal_screenshot <folder> [work area folder]
// gives <folder>/transfer_refusal.png and <folder>/error_display.png.
#include <stdexcept>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include "common/message_form.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "support/program_screenshot.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    return runProgramPictures(argc, argv, "takumo-transfer-refusal-screenshot", [](const QString& folder) {
        QDir().mkpath(folder);
        sheets::runSql(
            *DM2->IBQ_touroku2,
            QStringLiteral(u"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,M_KAZU,KIN_02,"
                           u"KIN_04) VALUES (1,1,1,1,'掘削','m3',99999999,99999998,"
                           u"9999999800000000)"));
        sheets::commitOn(*DM2->IBQ_touroku2);
        QString shown;  // the refusal as the box reads it
        bool saved = true;
        int ticks = 0;  // a box is pictured on the tick after the one that found it, once it is painted
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* d = qobject_cast<QFileDialog*>(modal)) {
                d->selectFile(QDir(folder).filePath("refused.MIZ"));
                static_cast<QDialog*>(d)->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && ++ticks > 1) {
                saved = savePicture(nullptr, QDir(folder).filePath("error_display.png")) && saved;
                box->accept();
                ticks = 0;
            } else if (MASSAGE_FORM && MASSAGE_FORM->visible() && ++ticks > 1) {
                shown = MASSAGE_FORM->LABEL->caption();
                saved = savePicture(nullptr, QDir(folder).filePath("transfer_refusal.png")) && saved;
                MASSAGE_FORM->BitBtn1->click();
                ticks = 0;
            }
        });
        answer.start(400);
        Form1->N32->click();
        ui::Application::instance()->showException(std::runtime_error(shown.toStdString()));
        return saved && !shown.isEmpty();
    });
}
