// The print hand-off: the estimate brought up to date and handed to the print program through the number
// file, the print date of the stored header and the local copy of the stored estimate.
#include "common/message_form.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/siblings.h"
#include "exchange/print_copy.h"
#include "os/date_time.h"
#include "os/files.h"
#include "os/line_list.h"
#include "os/numbers.h"
#include "os/path.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/error_text.h"
#include "ui/screen.h"

namespace {

const QString kNumberFile = QStringLiteral(u"見積印刷番号.TXT");
const QString kPrintProgram = QStringLiteral("RQ_07_SHEET.exe");

// gFocusHold from the recomputed cover to the end of the command, however it ends.
struct FocusHold {
    FocusHold() { gFocusHold = 1; }
    ~FocusHold() { gFocusHold = 0; }
    FocusHold(const FocusHold&) = delete;
    FocusHold& operator=(const FocusHold&) = delete;
};

void writeNumberFile(const QString& number) {
    try {
        os::deleteFile(kNumberFile);
        text::LineList{number}.save(kNumberFile);
    } catch (const std::exception&) {
        // The print program then reads the number file of the last print; the print itself goes on.
    }
}

void setPrintDate(db::Query& shared, int number) {
    db::AtomicScope scope(*shared.transaction());
    shared.close();
    shared.sql().setText(
        QStringLiteral("UPDATE DAT_MITUMORI_H set E_DATE01=:E_DATE01 where M_NO=%1 and E_DATE04 is null")
            .arg(number));
    shared.paramByName(QStringLiteral("E_DATE01")).setDate(text::DateTime::today());
    shared.execSQL();
    scope.commit();
    shared.close();
}

}  // namespace

void TForm1::wirePrintHooks() {
    Print1->onClick = [this](ui::Component* s) { Print1Click(s); };
    Pane_01->onEnter = [this](ui::Component* s) { Pane_01Enter(s); };
}

void TForm1::Print1Click(ui::Component*) { SB11->click(); }

void TForm1::Pane_01Enter(ui::Component*) {
    gPrintProcess.requestClose();
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    gLastFocused = TUKI01;
    TUKI01->setFocus();
    NEN01->setFocus();
}

void TForm1::printEstimate() {
    // A cover table of an older program gets its branch column.
    try {
        schema::addMissingColumns(*DM2->IBQ_touroku2, QStringLiteral("M_1"), {{"CD_SITEN", "SMALLINT"}});
    } catch (const std::exception&) {
        // The cover save names its columns; without the branch column it saves the rest as before.
    }
    gPrintProcess.requestClose();
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });

    // One page at a time: each page shown writes back the sheet left.
    if (PageControl1->activePage() == TabSheet4) PageControl1->setActivePage(TabSheet3);
    if (PageControl1->activePage() == TabSheet3) PageControl1->setActivePage(TabSheet2);
    if (PageControl1->activePage() == TabSheet2) PageControl1->setActivePage(TabSheet1);
    coverTotalsFromLines();
    E_TOKUISAKI_NAME->setFocus();
    NEN01->setFocus();

    bool ready = false;
    {
        FocusHold hold;
        if (!hasWorkingLines()) return;
        gEstimateSaved = 0;
        if (E_MITU_NO->text().isEmpty()) {
            showMessageBox(0, QStringLiteral(u"登録してください。"));
            return;
        }
        try {
            ready = handOverForPrinting();
        } catch (const std::exception& e) {
            showMessageBox(0,
                           QStringLiteral(u"印刷の準備ができなかったため、見積印刷は起動していません。\r\n") +
                               ui::errorMessage(e));
        }
    }
    // The focus comes back to the cover before the start: coming back from the register's fields asks the
    // print program to close, and must not reach the one started now.
    focusYearField(true);
    if (!ready) return;
    gLaunchTarget = kPrintProgram;
    gCurrentDir = os::currentDir();
    IBTransaction1->setActive(false);
    // The number file, the print date and the local copy stay for the print program's next start.
    const QString failure = siblingStartFailure(QStringLiteral(u"見積印刷のプログラム"), gLaunchTarget,
                                                startSibling(gLaunchTarget, gPrintProcess));
    if (!failure.isEmpty())
        showMessageBox(
            0, QStringLiteral(u"印刷の準備はできましたが、見積印刷を起動できませんでした。\r\n") + failure);
}

bool TForm1::handOverForPrinting() {
    showMessageBox(0, QStringLiteral(u"見積内容に変更がある場合は必ず登録してから印刷してください。\n\r"
                                     u"登録しない場合は見積印刷に反映されません。"));
    bool copyNeeded = true;
    if (showMessageBox(1, QStringLiteral(u"登録しますか？")) == 1) {
        // A stored estimate has its local copy from the register (which sets gEstimateSaved); a refused one
        // is printed as stored.
        copyNeeded = !registerNow();
    }
    const QString number = E_MITU_NO->text();
    const int n = text::toIntDef(number, 0);
    writeNumberFile(number);

    db::Query& shared = *DM2->IBQ_touroku;
    sheets::restartSharedTransaction(*IBDatabase1, *IBTransaction1);
    setPrintDate(shared, n);
    if (copyNeeded && !exchange::copyStoredEstimate(shared, *DM2->IBQ_touroku2, n, ProgressBar1)) {
        showMessageBox(
            0, QStringLiteral(u"見積番号 %1 の登録済みの見積が見つからないため、見積印刷は起動していません。")
                   .arg(number));
        return false;
    }
    SpeedButton2->click();
    return true;
}
