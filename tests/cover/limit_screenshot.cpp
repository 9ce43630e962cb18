// The largest amount of a line as a user meets it, under a display: starts the program on a new work area
// and saves the screen at each step into a folder.
//   limit_summary_sheet.png     summary lines of 999,999,999,999,999 and of 1: the estimate total says that it
//                               is too large, the cost total and the line's figures show every digit, a grid
//                               cell too narrow for its figure shows "###"
//   limit_breakdown_sheet.png   the breakdown sheet of the first line, its total of 999,999,999,999,999 whole
//   limit_cover.png             the cover of that estimate
//   limit_cover_with_tax.png    改め計 999,999,890,000,701 at 10 %: 合計金額 1,099,999,879,000,771 is too large
//   limit_register_refused.png  F3 refused, naming 合計金額
//   limit_transfer_refused.png  →　見積転送 refused the same way; no file is written
//   limit_call_up_list.png      the call-up list with a total of 16 digits stored by an older program
// Boxes and dialogs are answered by a timer as a user would. Run under a display (limit_screenshot.sh):
//     limit_screenshot <folder> [work area folder]
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include "common/message_form.h"
#include "editor/form1.h"
#include "editor/views.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "store/call_up_list.h"
#include "support/program_screenshot.h"
#include "ui/application.h"
#include "ui/page_control.h"

namespace {

void addSummaryLine(int cnt, int l, int m, const QString& name, double price, double cost) {
    sheets::runSql(*DM2->IBQ_touroku2,
                   {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,M_KAZU,KIN_02,KIN_04,J_KAZU,KIN_01,"
                    "KIN_03) VALUES (:C,:L,:M,0,:N,'式',1,:P,:P,1,:K,:K)"},
                   {{"C", int64_t(cnt)},
                    {"L", int64_t(l)},
                    {"M", int64_t(m)},
                    {"N", name},
                    {"P", price},
                    {"K", cost}});
    sheets::commitOn(*DM2->IBQ_touroku2);
}

void settle() {
    for (int i = 0; i < 5; ++i) ui::Application::instance()->processMessages();
}

}  // namespace

int main(int argc, char** argv) {
    return runProgramPictures(argc, argv, "takumo-limit-screenshot", [](const QString& folder) {
        QDir().mkpath(folder);
        bool saved = true;
        auto picture = [&](const char* name) {
            settle();
            saved = savePicture(nullptr, QDir(folder).filePath(QString::fromLatin1(name))) && saved;
        };
        Form1->setWindowState(ui::WindowState::Maximized);
        // The view of estimate and cost.
        for (int i = 0; i < 3 && Form1->SB09->caption() != views::kCombinedShown; ++i) Form1->SB09->click();

        addSummaryLine(1, 1, 0, QStringLiteral(u"本館工事"), 999999999999999.0, 0);
        addSummaryLine(2, 2, 0, QStringLiteral(u"別館工事"), 1, 999999999999999.0);
        addSummaryLine(3, 1, 1, QStringLiteral(u"躯体工事"), 999999999999999.0, 0);
        Form1->E_KOUJI_NAME->setText(QStringLiteral(u"本館・別館新築工事"));
        Form1->SB06->click();
        picture("limit_summary_sheet.png");
        Form1->SB06->click();
        picture("limit_breakdown_sheet.png");
        Form1->SB05->click();
        Form1->SB05->click();
        ui::TabSheet::scrollToShow(Form1->E_KIN_04);
        picture("limit_cover.png");

        // 改め計 999,999,890,000,701 at 10 %.
        sheets::runSql(*DM2->IBQ_touroku2, QStringLiteral("delete from M_2W"));
        sheets::commitOn(*DM2->IBQ_touroku2);
        addSummaryLine(1, 1, 0, QStringLiteral(u"本館工事"), 999999890000701.0, 0);
        Form1->E_ZEI_RITU->setText(QStringLiteral("10"));
        Form1->coverTotalsFromLines();
        Form1->SB_KEISAN_1->click();
        ui::TabSheet::scrollToShow(Form1->E_KIN_04);
        picture("limit_cover_with_tax.png");
        std::fprintf(stderr, "合計金額 %s\n", qPrintable(Form1->E_KIN_04->text()));

        // The boxes and the file dialog answered on the tick after the one that found them, once painted.
        const char* next = "limit_register_refused.png";
        int ticks = 0;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* d = qobject_cast<QFileDialog*>(modal)) {
                d->selectFile(QDir(folder).filePath("limit.MIZ"));
                static_cast<QDialog*>(d)->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && ++ticks > 1) {
                picture(next);
                box->accept();
                ticks = 0;
            } else if (MASSAGE_FORM && MASSAGE_FORM->visible() && ++ticks > 1) {
                std::fprintf(stderr, "%s: %s\n", next, qPrintable(MASSAGE_FORM->LABEL->caption()));
                picture(next);
                MASSAGE_FORM->BitBtn1->click();
                ticks = 0;
            }
        });
        answer.start(400);
        Form1->SB03->click();
        next = "limit_transfer_refused.png";
        Form1->N32->click();
        answer.stop();
        std::fprintf(stderr, "transfer file written: %s\n",
                     QFile::exists(QDir(folder).filePath("limit.MIZ")) ? "yes" : "no");

        // A total with tax of 16 digits stored by an older program, in the call-up list.
        sheets::runSql(*DM2->IBQ_touroku,
                       {"insert into DAT_MITUMORI_H (M_NO,NAME01,NAME02,KIN_01,KIN_03,KIN_04,ZEI_RITU,MITU_KU,",
                        "E_DATE03,E_DATE02) values (7001,:C,:K,999999890000701,99999989000070,1099999879000771,",
                        "10,0,CURRENT_DATE,CURRENT_TIMESTAMP)"},
                       {{"C", QStringLiteral(u"デモ商事株式会社")}, {"K", QStringLiteral(u"本館新築工事")}});
        sheets::commitOn(*DM2->IBQ_touroku);
        Form_MITU_IN->show();
        picture("limit_call_up_list.png");
        return saved;
    });
}
