// Key-row commands of the estimate register and call-up: the register's entry, the new estimate, and the
// file menu's items.
#include "common/message_form.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/shell_access.h"
#include "os/date_time.h"
#include "os/files.h"
#include "os/numbers.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "sheets/work_state.h"
#include "store/store_globals.h"
#include "ui/error_text.h"
#include "ui/screen.h"

void TForm1::SB03Click(ui::Component*) {
    if (PageControl1->activePage() != TabSheet1) return;
    gRegisterChoice = 0;
    gRegisterFailed = 1;
    // A fresh view of the shared database for everything that follows; one reconnect when that fails.
    try {
        sheets::restartSharedTransaction(*IBDatabase1, *IBTransaction1);
    } catch (const std::exception& e) {
        showMessageBox(0,
                       QStringLiteral(u"共有データベースに接続できないため、見積は登録されていません。\r\n") +
                           ui::errorMessage(e));
        return;
    }
    registerBody();
}

void TForm1::SBS_01Click(ui::Component*) {
    ToolBar3->setVisible(true);
    ToolBar1->setVisible(false);
    if (PageControl1->activePage() == TabSheet1)
        restoreWorkingLines();
    else
        registerCompoundBlock();
    ToolBar3->setVisible(true);
    ToolBar1->setVisible(false);
}

void TForm1::restoreWorkingLines() {
    // The cover edit left runs its exit handler first.
    focusYearField(true);
    IBTransaction2->setActive(false);
    IBTransaction2->setActive(true);
    const QString n = QString::number(text::toIntDef(E_MITU_NO->text(), 0));
    db::Query& probe = *DM2->IBQ_W;
    probe.close();
    probe.sql().setText(
        QStringLiteral("select first 1 CNT from DAT_MITUMORI_M where E_DATE04 is null and M_NO=") + n);
    probe.open();
    const bool copyKept = !probe.isEmpty();
    probe.close();
    // Without a live copy of the number the working lines stay as they are.
    if (!copyKept) return;
    db::Query& q = *DM2->IBQ_touroku2;
    db::AtomicScope scope(*q.transaction());
    q.close();
    q.sql().setText(QStringLiteral("delete From M_2W"));
    q.execSQL();
    q.sql().clear();
    q.sql().add(QStringLiteral("Insert into M_2W select * from DAT_MITUMORI_M"));
    q.sql().add(QStringLiteral("where E_DATE04 is null"));
    q.sql().add(QStringLiteral("and M_NO=") + n);
    q.execSQL();
    sheets::noteNewEstimateCopy(q);
    scope.commit();
    q.close();
}

// The key reads "歩掛読込" on the sheet pages, and no command stands behind it there: it only switches the
// key rows back.
void TForm1::SBS_02Click(ui::Component*) {
    ToolBar3->setVisible(true);
    ToolBar1->setVisible(false);
}

bool TForm1::hasWorkingLines() {
    db::Query& q = *DM2->IBQ_W;
    q.close();
    q.sql().setText(QStringLiteral("select first 1 CNT from M_2W"));
    q.open();
    const bool lines = !q.isEmpty();
    q.close();
    return lines;
}

bool TForm1::offerRegistration() {
    if (!hasWorkingLines()) return true;
    if (showMessageBox(1, QStringLiteral(u"見積を登録しますか？")) != 1) return true;
    return registerNow();
}

bool TForm1::registerNow() {
    gRegisterFailed = 1;
    SB03->click();
    return gRegisterFailed != 1;
}

void TForm1::New1Click(ui::Component*) {
    NEN01->setFocus();
    // A registration offered and refused or failed keeps the estimate.
    if (!offerRegistration()) return;
    os::setCurrentDir(gCurrentDir);
    SpeedButton7->click();
    E_MITU_NO->setFocus();
    int year = 0, month = 0, day = 0;
    text::DateTime::today().ymd(year, month, day);
    NEN01->setText(QString::number(year));
    TUKI01->setText(QString::number(month));
    HI01->setText(QString::number(day));
    NEN01->setFocus();
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    gLastFocused = NEN01;
    TUKI01->setFocus();
    NEN01->setFocus();
    E_ZEI_RITU->setText(text::floatToStr(gCurrentTaxRate));
}

void TForm1::N1Click(ui::Component*) { SB02->click(); }

void TForm1::N2Click(ui::Component*) { SB03->click(); }
