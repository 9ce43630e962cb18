// Starts the program on a new work area, writes the estimate on screen to a transfer file ("→　見積転送"),
// empties the cover and the lines, reads the file back ("→　見積取込") and saves a picture of the cover. The
// file dialogs and notices are answered by a timer as a user would. Run under a display
// (transfer_screenshot.sh):
//     transfer_screenshot <picture.png>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "app/entry.h"
#include "app/program_forms.h"
#include "common/message_form.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"

namespace {

// Answers the file dialog with the path and every notice with OK while a command runs.
void answerDialogs(const QString& path) {
    auto* t = new QTimer();
    QObject::connect(t, &QTimer::timeout, [path] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            d->selectFile(path);
            static_cast<QDialog*>(d)->accept();
        } else if (MASSAGE_FORM && MASSAGE_FORM->visible()) {
            MASSAGE_FORM->BitBtn1->click();
        }
    });
    t->start(200);
}

void addLines(TDM2& dm) {
    sheets::runSql(
        *dm.IBQ_touroku2,
        QStringLiteral(u"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,M_KAZU,KIN_02,KIN_04,"
                       u"J_KAZU,KIN_01,KIN_03,KAMOKU) VALUES (1,1,0,0,'外構工事','式',1,456100,456100,1,"
                       u"357750,357750,9999)"));
    sheets::runSql(
        *dm.IBQ_touroku2,
        QStringLiteral(u"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,M_KAZU,KIN_02,KIN_04,"
                       u"KU_TAX) VALUES (2,2,0,0,'諸経費','式',1,50000,50000,1)"));
    sheets::commitOn(*dm.IBQ_touroku2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: transfer_screenshot <picture.png>\n");
        return 2;
    }
    const QString picture = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir area;
    schema::setupWorkArea(area.path(), QStringLiteral(TAKUMO_SQL_FOLDER));
    QDir::setCurrent(QDir(area.path()).filePath("exe"));
    text::LineList{"[database]"}.save("settings.ini");
    const QString transfer = QDir(area.path()).filePath("demo.MIZ");

    EntryOptions options;
    options.instanceKey = QStringLiteral("takumo-transfer-screenshot");
    options.settingsPath = QDir::current().absoluteFilePath("settings.ini");
    options.createForms = [&picture, transfer](ui::Application& app) {
        createProgramForms(app);
        auto* wait = new QTimer();
        QObject::connect(wait, &QTimer::timeout, [wait, &app, picture, transfer] {
            if (!Form1 || !Form1->visible() || !gStartupComplete) return;
            wait->stop();
            addLines(*DM2);
            Form1->E_TOKUISAKI_NAME->setText(QStringLiteral(u"デモ商事株式会社"));
            Form1->E_KOUJI_NAME->setText(QStringLiteral(u"デモ邸外構工事"));
            Form1->E_KOUJI_BASYO->setText(QStringLiteral(u"東京都港区"));
            Form1->E_BIKOU3->setText(QStringLiteral(u"着工より30日"));
            Form1->coverTotalsFromLines();
            Form1->setWindowState(ui::WindowState::Normal);
            Form1->setBounds(0, 0, 1600, 1000);
            answerDialogs(transfer);
            Form1->N32->click();
            for (ui::Edit* e : Form1->coverTextFields()) e->setText(QString());
            sheets::runSql(*DM2->IBQ_touroku2, QStringLiteral("delete from M_2W"));
            sheets::commitOn(*DM2->IBQ_touroku2);
            Form1->N31->click();
            app.processMessages();
            const bool saved = Form1->widget()->grab().save(picture);
            std::fprintf(stderr, "%s %s (%lld bytes of transfer file)\n", saved ? "saved" : "could not save",
                         qPrintable(picture), static_cast<long long>(QFileInfo(transfer).size()));
            std::fflush(stderr);
            std::_Exit(saved ? 0 : 1);  // the work area is thrown away: no shut-down
        });
        wait->start(100);
    };
    return WinMain(argc, argv, options);
}
