// Starts the program on a new work area with its demo data, puts a small material list in the working copy
// "mitu_con.txt" as F12 on a sheet page leaves it, shows "ファイル取込" and saves a picture of it: the file's
// fields with their preset codes and the first record as examples beside the catalogue. Run under a display
// (xvfb-run, see import_screenshot.sh):
//     import_screenshot <picture.png> [work area folder]
#include <QWidget>

#include "editor/form1.h"
#include "materials/file_import.h"
#include "os/line_list.h"
#include "support/program_screenshot.h"

int main(int argc, char** argv) {
    return runProgramScreenshot(argc, argv, "takumo-import-screenshot", [] {
        text::LineList{QStringLiteral(u"№,名称,規格,数量,単位,単価,原単価,発注先名,メーカー"),
                       QStringLiteral(u"1,\"六角ボルト M12,ユニクロ\",L=50,100,本,35,28,㈱山田金物,YS"),
                       QStringLiteral(u"2,ナット M12,ユニクロ,100,個,12,9,㈱山田金物,YS"),
                       QStringLiteral(u"3,平座金 M12,,200,枚,5,4,㈱山田金物,YS")}
            .save("mitu_con.txt");
        Form1->setWindowState(ui::WindowState::Normal);
        Form1->setBounds(0, 0, 1200, 800);
        BZAI_CMV->show();  // the show handler as at a modal showing, without a loop to wait in
        return BZAI_CMV->widget();
    });
}
