// Starts the program on a new work area with its demo catalogue and saves a picture of one of the two
// dialogs that give lines back to the masters: "register" shows the simple material registration with a
// detail line of 仮設工事 / 足場 handed in as F8 hands it in, "past" the past unit prices after a search for
// 足場 over a few order lines. Run under a display (xvfb-run, see register_screenshot.sh):
//     register_screenshot <picture.png> register|past
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "app/entry.h"
#include "db/query.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "materials/material_register.h"
#include "materials/past_unit_prices.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "ui/application.h"

namespace {

void addOrderLines() {
    db::Query q(Form1->IBDatabase1, Form1->IBTransaction1);
    const char16_t* rows[] = {
        u"('枠組足場', null, 'm2', 1, 'J-1', '2025-12-01', 120, 120, 430, 650, 1)",
        u"('枠組足場', null, 'm2', 2, 'J-2', '2025-11-12', 80, 80, 450, 680, 1)",
        u"('単管足場', null, 'm2', 1, 'J-1', '2025-10-20', 40, 40, 300, 480, 1)",
        u"('足場板', null, '枚', 2, 'J-3', '2025-09-05', 30, 30, 900, 1300, 1)"};
    for (const char16_t* r : rows) {
        q.sql().setText(QStringLiteral("insert into DAT_JIKKOU_MEISAI (T_NAME01, T_NAME02, TAN, T_CD_2, K_NO, H_DATE, "
                                       "J_KAZU, M_KAZU, KIN_01, KIN_02, S_KUBUN) values ") + QString::fromUtf16(r));
        q.execSQL();
    }
    q.sql().setText(QStringLiteral(u"insert into DAT_KOUJI (K_NO, T_NAME01) values ('J-1', '山田邸新築工事')"));
    q.execSQL();
    q.sql().setText(QStringLiteral("COMMIT"));
    q.execSQL();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: register_screenshot <picture.png> register|past\n");
        return 2;
    }
    const QString picture = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    const bool past = QString::fromLocal8Bit(argv[2]) == QStringLiteral("past");
    QTemporaryDir area;
    schema::setupWorkArea(area.path(), QStringLiteral(TAKUMO_SQL_FOLDER));
    QDir::setCurrent(QDir(area.path()).filePath("exe"));
    text::LineList{"[database]"}.save("settings.ini");

    EntryOptions options;
    options.instanceKey = QStringLiteral("takumo-register-screenshot");
    options.settingsPath = QDir::current().absoluteFilePath("settings.ini");
    options.createForms = [&picture, past](ui::Application& app) {
        createProgramForms(app);
        auto* wait = new QTimer();
        QObject::connect(wait, &QTimer::timeout, [wait, &app, picture, past] {
            if (!Form1 || !Form1->visible() || !gStartupComplete) return;
            wait->stop();
            Form1->setWindowState(ui::WindowState::Normal);
            Form1->setBounds(0, 0, 1200, 800);
            ui::Form* dialog = nullptr;
            if (past) {
                addOrderLines();
                Form_kako_tanka->E_name1->setText(QStringLiteral(u"足場"));
                dialog = Form_kako_tanka;
            } else {
                TForm_bu_tou& d = *Form_bu_tou;
                d.clearEdits();
                const std::pair<ui::Edit*, const char16_t*> line[] = {
                    {d.E_name12, u"1"},   {d.E_name13, u"1"},        {d.E_name06, u"101"},   {d.E_name03, u"枠組足場"},
                    {d.E_name04, u"W900 H1700"}, {d.E_name05, u"m2"}, {d.E_name07, u"1234.56"}, {d.E_name08, u"450"},
                    {d.E_name10, u"手摺付"}, {d.E_name15, u"B-1"},    {d.E_BUZAI_NO, u"1"},   {d.E_GYOUSYA_CD, u"1"}};
                for (const auto& [edit, text] : line) edit->setText(QString::fromUtf16(text));
                dialog = Form_bu_tou;
            }
            QTimer::singleShot(1500, [&app, picture, dialog] {
                app.processMessages();
                const bool saved = dialog->widget()->grab().save(picture);
                std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(picture));
                std::fflush(stderr);
                std::_Exit(saved ? 0 : 1);  // the work area is thrown away: no shut-down
            });
            dialog->showModal();
        });
        wait->start(100);
    };
    return WinMain(argc, argv, options);
}
