// Starts the program with ten summary lines of 999,999,980,000,300 each, whose total (9,999,999,800,003,000)
// passes the largest amount the files carry, shows the summary sheet and goes back to the cover, and saves a
// picture of the editor window. With --largest one line instead, in the view of estimate and cost, whose
// figures are the largest a box shows (a total of 999,999,999,999,999 rounding the tax half up, a gross
// profit below zero). Run under a display (amount_screenshot.sh):
//     amount_screenshot [--largest] <picture.png> [work area folder]
#include <QWidget>

#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "support/program_screenshot.h"
#include "ui/application.h"
#include "ui/page_control.h"

int main(int argc, char** argv) {
    const bool largest = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--largest");
    if (largest) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    return runProgramScreenshot(argc, argv, "takumo-amount-screenshot", [largest]() -> QWidget* {
        db::Query& q = *DM2->IBQ_touroku2;
        const QString insert = QStringLiteral(
            "INSERT INTO M_2W "
            "(CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,M_KAZU,KIN_02,KIN_04,J_KAZU,KIN_01,KIN_03) "
            "VALUES (:C,:C,0,0,:N,'式',1,:P,:P,1,:K,:K)");
        const int lines = largest ? 1 : 10;
        for (int i = 1; i <= lines; ++i)
            sheets::runSql(q, {insert},
                           {{"C", int64_t(i)},
                            {"N", QStringLiteral(u"工事%1").arg(i)},
                            {"P", largest ? 909090909090908.0 : 999999980000300.0},
                            {"K", largest ? 999999999999999.0 : 0.0}});
        sheets::commitOn(q);
        Form1->setWindowState(ui::WindowState::Normal);
        Form1->setBounds(0, 0, 1600, 1000);
        Form1->SB06->click();
        // The view of estimate and cost: the cover shows the budget and the gross profit too.
        if (largest)
            for (int i = 0; i < 3 && Form1->SB09->caption() != QStringLiteral(u"→見積"); ++i)
                Form1->SB09->click();
        ui::Application::instance()->processMessages();
        Form1->SB05->click();
        ui::Application::instance()->processMessages();
        return Form1->widget();
    });
}
