// Starts the program on a new work area holding a small demo estimate, goes down to its detail sheet with F6
// and saves a picture of the editor window. Run under a display (xvfb-run, see screenshot.sh):
//     sheet_screenshot <picture.png> [work area folder]
#include <QWidget>

#include "editor/form1.h"
#include "sheets/dm2.h"
#include "support/demo_estimate.h"
#include "support/program_screenshot.h"

int main(int argc, char** argv) {
    return runProgramScreenshot(argc, argv, "takumo-sheet-screenshot", [] {
        addDemoEstimate(*DM2);
        Form1->E_TOKUISAKI_NAME->setText(QStringLiteral(u"デモ商事株式会社"));
        Form1->E_KOUJI_NAME->setText(QStringLiteral(u"デモ邸外構工事"));
        Form1->setWindowState(ui::WindowState::Normal);
        Form1->setBounds(0, 0, 1600, 1000);
        for (int level = 0; level < 3; ++level) Form1->SB06->click();
        return Form1->widget();
    });
}
