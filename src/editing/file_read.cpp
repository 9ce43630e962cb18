// F12 "ﾌｧｲﾙ読込" on a sheet page (Button19, "ファイル読込", hidden): a comma- or TAB-delimited material list
// copied to the working copy "mitu_con.txt", its fields mapped and imported in the file import dialog, and
// the imported lines inserted in front of the current line.
#include "common/file_helpers.h"
#include "common/message_form.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/files.h"
#include "os/line_list.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"
#include "ui/error_text.h"

namespace {

const QString kWorkingCopy = QStringLiteral("mitu_con.txt");

// F12 holds the recomputation off for the command; it is on again however the command ends.
struct RecalcBackOn {
    ~RecalcBackOn() { gNoRecalc = 0; }
};

}  // namespace

void TForm1::Button19Click(ui::Component*) {
    if (PageControl1->activePage() == TabSheet1) {
        ToolBar3->show();
        ToolBar1->hide();
        return;
    }
    RecalcBackOn recalcBackOn;
    OpenDialog1->fileMustExist = true;
    if (showMessageBox(1, QStringLiteral(u"ＣＳＶ形式で保存されたデータを読み込みますか？")) !=
        ui::ModalResult::Ok)
        return;
    db::Query& q = *DM2->IBQ_touroku2;
    q.close();
    sheets::resetHandOverTable(q);
    q.close();
    sheets::runSql(q, QStringLiteral("Delete from M_2X"));
    sheets::commitOn(q);

    OpenDialog1->filter = QStringLiteral("MIT File (*.CSV)|*.CSV");
    // Cancelled: nothing to import, the sheet stays as it is.
    if (!OpenDialog1->execute()) return;
    const QString chosen = OpenDialog1->fileName;
    ChangeDriveAndFolder(gCurrentDir);
    if (chosen.contains(QLatin1String("csv"), Qt::CaseInsensitive) ||
        chosen.contains(QLatin1String("txt"), Qt::CaseInsensitive)) {
        try {
            os::deleteFile(QStringLiteral("MITU_CNV.CSV"));
            os::deleteFile(kWorkingCopy);
            ReadUserTextFile(chosen).save(kWorkingCopy);
        } catch (const std::exception& e) {
            showMessageBox(0, QStringLiteral(u"ファイル「%1」を読み込めませんでした。\r\n").arg(chosen) +
                                  ui::errorMessage(e));
            return;
        }
        ChangeDriveAndFolder(gCurrentDir);
    }
    ToolBar3->show();
    ToolBar1->hide();
    ChangeDriveAndFolder(gCurrentDir);
    ui::Application* app = ui::Application::instance();
    if (ui::Form* dialog = app ? app->find<ui::Form>(QStringLiteral("BZAI_CMV"), QString()) : nullptr)
        dialog->showModal();
    Button2->click();
    gNoRecalc = 0;
    Button1->click();
}
