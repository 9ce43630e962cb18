// Shut-down: the sheets written back, the cover and a snapshot of the lines saved, both databases
// disconnected, then the backup program started or the hand-off file removed.
#include <QGuiApplication>

#include "app/entry.h"
#include "app/snapshot.h"
#include "common/globals.h"
#include "common/message_form.h"
#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/shell_access.h"
#include "editor/siblings.h"
#include "os/date_time.h"
#include "os/files.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "sheets/work_state.h"
#include "ui/error.h"
#include "ui/error_text.h"
#include "ui/screen.h"

namespace shell {

SnapshotStatements snapshotStatements(int estimateNumber) {
    const QString n = QString::number(estimateNumber);
    return {
        // Lines that carry the number already keep their record as it is (no new version to collect later).
        QStringLiteral("UPDATE M_2W Set M_NO=") + n + QStringLiteral(" where M_NO is distinct from ") + n,
        // Only the live snapshot is stamped: older ones keep the date of their own deletion.
        {QStringLiteral("UPDATE DAT_MITUMORI_M set E_DATE04=:E_DATE04"),
         QStringLiteral("where M_NO=") + n + QStringLiteral(" and E_DATE04 is null")},
        // Only the order's columns and each line's address are sorted, then the lines are copied one by one
        // in that order: a sort of the whole lines (about 1.8 KB each unpacked) cost three times the copy.
        QStringLiteral("EXECUTE BLOCK AS DECLARE K CHAR(8) CHARACTER SET OCTETS; BEGIN "
                       "FOR select RDB$DB_KEY from M_2W order by CNT,BL_kubun,BM_kubun,L_KUBUN,M_KUBUN INTO :K DO "
                       "INSERT INTO DAT_MITUMORI_M select * from M_2W where RDB$DB_KEY=:K; END")};
}

void writeLineSnapshot(db::Query& q, int estimateNumber, const text::DateTime& date) {
    const SnapshotStatements statements = snapshotStatements(estimateNumber);
    db::AtomicScope scope(*q.transaction());
    q.close();
    q.sql().setText(statements.number);
    q.execSQL();
    q.sql().clear();
    for (const QString& line : statements.stamp) q.sql().add(line);
    q.paramByName(QStringLiteral("E_DATE04")).setDate(date);
    q.execSQL();
    db::Query copy(q.database(), q.transaction());
    copy.setParamCheck(false);
    copy.sql().setText(statements.copy);
    copy.execSQL();
    scope.commit();
}

void collectReplacedSnapshot(const QString& localDatabase, const QStringList& params, int estimateNumber) {
    db::Database d;
    d.setDatabaseName(localDatabase);
    d.setParams(params);
    d.connect();
    {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        // Through the index the stamp uses, so its stale entries are the ones met and removed.
        q.sql().setText(
            QStringLiteral("select count(*) from DAT_MITUMORI_M where M_NO=:M_NO and E_DATE04 is null"));
        q.paramByName(QStringLiteral("M_NO")).setInteger(estimateNumber);
        q.open();
        q.close();
        tx.commit();
    }
    d.disconnect();
}

}  // namespace shell

void TForm1::saveOnClose() {
    db::Query& local = shell::dm2Query(QStringLiteral("IBQ_touroku2"));
    local.close();
    // A hint switch that holds the value already is not written again.
    const QString hint = CheckBox1->checked() ? QStringLiteral("1") : QStringLiteral("0");
    local.sql().setText("UPDATE LOOK_KIHON Set HELP_CHK=" + hint + " where CD=0 and HELP_CHK is distinct from " +
                        hint);
    local.execSQL();
    local.sql().setText(QStringLiteral("COMMIT"));
    local.execSQL();

    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    // Back to the cover one page at a time: each page's show handler writes back the sheet left.
    for (ui::TabSheet* page = PageControl1->activePage();
         page == TabSheet4 || page == TabSheet3 || page == TabSheet2; page = PageControl1->activePage())
        PageControl1->setActivePage(page == TabSheet4   ? TabSheet3
                                    : page == TabSheet3 ? TabSheet2
                                                        : TabSheet1);

    // The sheets are written back: a real commit, so the snapshot works on collected tables.
    if (DM2) sheets::commitEditorWork(*DM2);
    // The cover, the snapshot and the mark of the clean end are stored by one commit: a close stopped before
    // it leaves the run to be restored at the next start, as it was.
    db::CommitHold oneCommit(local.transaction());
    // The totals of the lines as they are now, whichever page the close started on.
    coverTotalsFromLines();
    gFocusHold = 1;
    SpeedButton2->click();
    shell::writeLineSnapshot(local, text::toIntDef(E_MITU_NO->text(), 0), text::DateTime::today());
    if (DM2) sheets::markCleanEnd(*DM2);
    oneCommit.end();
}

void TForm1::FormClose(ui::Component*, ui::CloseAction& action) {
    if (shutDown_) return;
    shutDown_ = true;
    gPrintProcess.requestClose();
    // A start-up that did not finish leaves nothing to save and no backup to take.
    if (!gStartupComplete) {
        shell::guarded([this] { IBDatabase1->disconnect(); });
        shell::guarded([this] { IBDatabase2->disconnect(); });
        return;
    }
    // A failed save does not close over the work: the page it failed on stays with its lines, unless the
    // user chooses to close without saving.
    QString failure;
    const int hold = gFocusHold;
    try {
        saveOnClose();
    } catch (const ui::Abort&) {
        failure = QStringLiteral(u"終了時の保存ができませんでした。");  // a cancel or a failure shown already
    } catch (const std::exception& e) {
        failure = QStringLiteral(u"終了時の保存ができませんでした。\r\n") + ui::errorMessage(e);
    }
    if (!failure.isEmpty() &&
        showMessageBox(1, failure + QStringLiteral(u"\r\n保存せずに終了しますか？")) != ui::ModalResult::Ok) {
        action = ui::CloseAction::None;
        shutDown_ = false;
        gFocusHold = hold;
        return;
    }
    // Closed without saving at the user's word: the next start brings nothing back over it. A mark that
    // cannot be written leaves the next start restoring what the working database holds, which loses nothing.
    if (!failure.isEmpty() && DM2 && DM2->localDatabase()->connected())
        shell::guarded([] { sheets::markCleanEnd(*DM2); });
    // What the close stores is committed: the window goes now and the detaches, the slow part of the close,
    // follow. A start meanwhile waits for this process to end.
    hide();
    QGuiApplication::sync();
    stopAnsweringLaterStarts();
    // Disconnected in any case, so the backup program finds the shared database free.
    const bool localConnected = IBDatabase2->connected();
    shell::guarded([this] { IBDatabase1->disconnect(); });
    shell::guarded([this] { IBDatabase2->disconnect(); });
    if (failure.isEmpty() && localConnected) {
        try {
            shell::collectReplacedSnapshot(IBDatabase2->databaseName(), IBDatabase2->params(),
                                           text::toIntDef(E_MITU_NO->text(), 0));
        } catch (const std::exception&) {
            // Nothing is lost: the snapshot is committed, and the engine collects the old versions at the
            // next visit instead.
        }
    }
    if (gSessionHandedOver == 1) {
        os::deleteFile(QStringLiteral("USER.inf"));
    } else {
        gLaunchTarget = QStringLiteral("RQ_SAFEKEEP.exe");
        startSibling(gLaunchTarget);
    }
}

void TForm1::N5Click(ui::Component*) { close(); }

void TForm1::SB12Click(ui::Component*) {
    if (PageControl1->activePage() == TabSheet1 || SB12->caption().contains(QStringLiteral(u"終"))) {
        close();
        return;
    }
    gExportQuote = 1;
    gExportComma = 0;
    const ui::TabSheet* page = PageControl1->activePage();
    if (page != TabSheet2 && page != TabSheet3 && page != TabSheet4) return;
    gNoRecalc = 1;
    os::deleteFile(QStringLiteral("MITU_CNV.CSV"));
    os::deleteFile(QStringLiteral("mitu_con.txt"));
    shell::clickCommand(*this, QStringLiteral("Button19"));
}
