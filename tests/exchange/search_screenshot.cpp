// Starts the program on a new work area with a few stored estimates, opens the estimate search and saves a
// picture of it. Run under a display (xvfb-run, see screenshot.sh):
//     search_screenshot <picture.png>
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "app/entry.h"
#include "app/program_forms.h"
#include "db/query.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "exchange/estimate_search.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"

namespace {

struct Header {
    int no;
    const char16_t *customer, *construction, *sales, *estimator;
    int status;
    double total;
};

const Header kHeaders[] = {
    {1021, u"デモ商事株式会社", u"デモ邸外構工事", u"佐藤", u"田中", 0, 1980000},
    {1022, u"山田建設", u"事務所改修工事", u"鈴木", u"田中", 1, 5423000},
    {1023, u"デモ商事株式会社", u"倉庫新築工事", u"佐藤", u"高橋", 0, 12650000},
    {1024, u"K'S工務店", u"店舗内装工事", u"伊藤", u"高橋", 0, 3300000},
    {1025, u"山田建設", u"駐車場舗装工事", u"鈴木", u"田中", -1, 880000},
};

void addHeaders(TDM2& dm) {
    db::Query& q = *dm.IBQ_touroku;
    for (const Header& h : kHeaders)
        sheets::runSql(q,
                       {"insert into DAT_MITUMORI_H (M_NO,NAME01,NAME02,NAME07,NAME08,MITU_KU,KIN_04,E_DATE03)",
                        "values (:NO,:N1,:N2,:N7,:N8,:KU,:KIN,'2024-05-01')"},
                       {{"NO", int64_t(h.no)},
                        {"N1", QString::fromUtf16(h.customer)},
                        {"N2", QString::fromUtf16(h.construction)},
                        {"N7", QString::fromUtf16(h.sales)},
                        {"N8", QString::fromUtf16(h.estimator)},
                        {"KU", int64_t(h.status)},
                        {"KIN", h.total}});
    sheets::commitOn(q);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: search_screenshot <picture.png>\n");
        return 2;
    }
    const QString picture = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir area;
    schema::setupWorkArea(area.path(), QStringLiteral(TAKUMO_SQL_FOLDER));
    QDir::setCurrent(QDir(area.path()).filePath("exe"));
    text::LineList{"[database]"}.save("settings.ini");

    EntryOptions options;
    options.instanceKey = QStringLiteral("takumo-search-screenshot");
    options.settingsPath = QDir::current().absoluteFilePath("settings.ini");
    options.createForms = [&picture](ui::Application& app) {
        createProgramForms(app);
        auto* wait = new QTimer();
        QObject::connect(wait, &QTimer::timeout, [wait, &app, picture] {
            if (!Form1 || !Form1->visible() || !gStartupComplete) return;
            wait->stop();
            addHeaders(*DM2);
            // Inside the search's modal loop: the list is shown, the second row current.
            QTimer::singleShot(500, [&app, picture] {
                Form_mitu_kensaku->IBQuery1->setRecNo(2);
                app.processMessages();
                const bool saved = Form_mitu_kensaku->widget()->grab().save(picture);
                std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(picture));
                std::fflush(stderr);
                std::_Exit(saved ? 0 : 1);  // the work area is thrown away: no shut-down
            });
            Form_mitu_kensaku->E_UKE_NAME->setText(QString());
            Form_mitu_kensaku->showModal();
        });
        wait->start(100);
    };
    return WinMain(argc, argv, options);
}
