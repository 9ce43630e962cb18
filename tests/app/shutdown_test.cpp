#include <gtest/gtest.h>

#include <QFile>

#include "app/snapshot.h"
#include "common/globals.h"
#include "common/message_details.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/globals.h"
#include "editor/shell_fixture.h"
#include "os/date_time.h"
#include "os/line_list.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"
#include "ui/qt_print.h"

namespace {

const QString kLines =
    QStringLiteral("INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_04,KIN_03,KU_S_KETA) VALUES ");

// The editor started on a work area holding a small estimate, with the backup program in place.
class Shutdown : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        installSibling("RQ_SAFEKEEP.exe");
        start();
        runLocal({kLines + "(1,1,0,0,'A',1000,600,0)", kLines + "(2,1,1,0,'A-1',1000,600,0)",
                  kLines + "(3,2,0,0,'B',2500,1500,null)", kLines + "(4,3,0,0,'subtotal',3500,2100,-999)"});
        for (ui::TabSheet* page : {form().TabSheet1, form().TabSheet2, form().TabSheet3, form().TabSheet4}) {
            auto shown = page->onShow;
            page->onShow = [this, page, shown](ui::Component* s) {
                pagesShown << page->name();
                if (shown) shown(s);
            };
        }
        // The write-backs and the cover save are only counted: no sheet was taken in here.
        for (ui::SpeedButton* command :
             {form().SpeedButton2, form().SpeedButton12, form().SpeedButton15, form().SpeedButton17})
            command->onClick = [this, command](ui::Component*) { commands << command->name(); };
    }
    // Reconnects the local database after the close, for reading it.
    QStringList afterClose(const QString& select) {
        form().IBDatabase2->connect();
        return localColumn(select);
    }
    QStringList pagesShown, commands;
};

TEST_F(Shutdown, FromTheDetailPageWritesEverySheetBackInOrderSavesAndStartsTheBackupProgram) {
    for (ui::TabSheet* page : {form().TabSheet2, form().TabSheet3, form().TabSheet4})
        form().PageControl1->setActivePage(page);
    // The sheet pages' show handlers as the sheets give them: the sheet last shown is written back.
    ui::SpeedButton* writeBacks[] = {nullptr, form().SpeedButton12, form().SpeedButton15,
                                     form().SpeedButton17};
    for (int level : {2, 3})
        form().PageControl1->page(level - 1)->onShow = [this, level, writeBacks](ui::Component*) {
            pagesShown << QStringLiteral("TabSheet%1").arg(level);
            if (gActiveSheet > 0) writeBacks[gActiveSheet]->click();
            gActiveSheet = level - 1;
        };
    gActiveSheet = 3;
    pagesShown.clear();
    commands.clear();
    form().E_MITU_NO->setText("7");

    form().close();

    EXPECT_EQ(pagesShown, QStringList({"TabSheet3", "TabSheet2", "TabSheet1"}));
    EXPECT_EQ(commands, QStringList({"SpeedButton17", "SpeedButton15", "SpeedButton12", "SpeedButton2"}));
    EXPECT_EQ(form().PageControl1->activePage(), form().TabSheet1);
    EXPECT_EQ(gFocusHold, 1);
    EXPECT_FALSE(form().IBDatabase1->connected());
    EXPECT_FALSE(form().IBDatabase2->connected());
    EXPECT_EQ(siblingRuns("RQ_SAFEKEEP.exe"), QStringList{"ran"});
    EXPECT_EQ(afterClose("select distinct M_NO from M_2W"), QStringList{"7"});
    EXPECT_EQ(afterClose("select count(*) from DAT_MITUMORI_M where M_NO=7 and E_DATE04 is null"),
              QStringList{"4"});
}

TEST_F(Shutdown, OnTheCoverSavesTheTotalsOfTheCurrentLines) {
    form().close();
    EXPECT_EQ(pagesShown, QStringList());
    EXPECT_EQ(form().E_KIN_01->text(), "3,500");
    EXPECT_EQ(form().E_KIN_05->text(), "2,100");
    EXPECT_EQ(commands, QStringList{"SpeedButton2"});
}

TEST_F(Shutdown, TheWindowGoesWhenTheSnapshotIsCommittedAndTheDatabasesDetachAfterIt) {
    form().E_MITU_NO->setText("7");
    bool connectedAtHide = false;
    QStringList snapshotAtHide;
    form().onHide = [&](ui::Component*) {
        connectedAtHide = form().IBDatabase1->connected() && form().IBDatabase2->connected();
        snapshotAtHide = localColumn("select count(*) from DAT_MITUMORI_M where M_NO=7 and E_DATE04 is null");
    };
    form().close();
    EXPECT_TRUE(connectedAtHide);
    EXPECT_EQ(snapshotAtHide, QStringList{"4"});
    EXPECT_FALSE(form().visible());
    EXPECT_FALSE(form().IBDatabase2->connected());
}

// The stamp leaves each replaced line's former version and index entry behind; the close has them collected
// after the window went, so the next close's stamp, before its window goes, meets none of them.
TEST_F(Shutdown, LeavesNothingOfTheReplacedSnapshotForTheNextCloseToCollect) {
    form().E_MITU_NO->setText("7");
    QStringList replaced;
    for (int cnt = 1; cnt <= 3; ++cnt)
        replaced << QStringLiteral(
                        "INSERT INTO DAT_MITUMORI_M (CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) VALUES "
                        "(%1,7,1,0,0,'replaced')")
                        .arg(cnt);
    runLocal(replaced);
    form().close();

    db::Database local;
    local.setDatabaseName(form().IBDatabase2->databaseName());
    local.connect();
    db::Transaction tx(&local);
    db::Query q(&local, &tx);
    q.sql().setText("select count(*) from DAT_MITUMORI_M where M_NO=7 and E_DATE04 is null");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 4);
    q.close();
    // This visit met no former version and had none to collect (without the close's collection: one each
    // for the three replaced lines).
    q.sql().setText(
        "select r.MON$RECORD_PURGES, r.MON$BACKVERSION_READS from MON$ATTACHMENTS a join MON$RECORD_STATS r "
        "on r.MON$STAT_ID = a.MON$STAT_ID where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 0);
    EXPECT_EQ(q.field(1).asInteger(), 0);
    q.close();
    tx.commit();
    local.disconnect();
}

TEST_F(Shutdown, SavesTheHintSwitch) {
    form().CheckBox1->setChecked(true);
    form().close();
    EXPECT_EQ(afterClose("select HELP_CHK from LOOK_KIHON where CD=0"), QStringList{"1"});
}

TEST_F(Shutdown, SecondCloseRequestDoesNothing) {
    form().close();
    form().close();
    form().N5->click();
    EXPECT_EQ(siblingRuns("RQ_SAFEKEEP.exe", 2), QStringList{"ran"});
    EXPECT_EQ(commands, QStringList{"SpeedButton2"});
}

TEST_F(Shutdown, AfterAHandOverRemovesTheUserFileAndStartsNothing) {
    QFile user("USER.inf");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.close();
    gSessionHandedOver = 1;
    form().close();
    EXPECT_FALSE(QFile::exists("USER.inf"));
    EXPECT_EQ(siblingRuns("RQ_SAFEKEEP.exe", 0), QStringList());
}

TEST_F(Shutdown, AFailedSnapshotIsReportedKeepsTheOldSnapshotAndStillEnds) {
    form().E_MITU_NO->setText("7");
    runLocal({"INSERT INTO DAT_MITUMORI_M (CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) VALUES (1,7,1,0,0,'old')",
              "CREATE EXCEPTION E_INJECTED 'injected failure'",
              "CREATE TRIGGER SNAPSHOT_FAILS FOR DAT_MITUMORI_M BEFORE INSERT AS BEGIN IF (NEW.NAME01 = 'B') "
              "THEN EXCEPTION E_INJECTED; END"});
    common::testing::expectMessage(harness().script(), QStringLiteral(u"終了時の保存ができませんでした。"),
                                   1);
    form().close();
    // The engine's text is behind the box's 詳細 button.
    EXPECT_TRUE(messageBoxDetails().contains("injected failure"));
    EXPECT_FALSE(form().IBDatabase2->connected());
    EXPECT_EQ(siblingRuns("RQ_SAFEKEEP.exe"), QStringList{"ran"});
    EXPECT_EQ(afterClose("select NAME01 from DAT_MITUMORI_M where E_DATE04 is null"), QStringList{"old"});
    EXPECT_EQ(afterClose("select distinct M_NO from M_2W"), QStringList{""});
}

TEST_F(Shutdown, F12OnASheetPageClearsTheImportFilesAndStartsTheImport) {
    int imports = 0;
    form().Button19->onClick = [&](ui::Component*) { ++imports;
};
for (const char* name : {"MITU_CNV.CSV", "mitu_con.txt"}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
form().PageControl1->setActivePage(form().TabSheet2);
form().SB12->setCaption(QStringLiteral(u"ファイル"));
gExportQuote = 0;
gExportComma = 1;
harness().pressKey(ui::Key::f(12));
EXPECT_EQ(imports, 1);
EXPECT_EQ(gNoRecalc, 1);
EXPECT_EQ(gExportQuote, 1);
EXPECT_EQ(gExportComma, 0);
EXPECT_FALSE(QFile::exists("MITU_CNV.CSV"));
EXPECT_FALSE(QFile::exists("mitu_con.txt"));
EXPECT_TRUE(form().IBDatabase2->connected());

form().SB12->setCaption(QStringLiteral(u"終　了"));
harness().pressKey(ui::Key::f(12));
EXPECT_FALSE(form().IBDatabase2->connected());
}  // namespace

// The close with the real sheets: a detail sheet that cannot be written back keeps the editor open on it.
class CloseOverAFailedSave : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        installSibling("RQ_SAFEKEEP.exe");
        start();
        runLocal({kLines + "(1,1,0,0,'A',1000,600,0)", kLines + "(2,1,1,0,'A-1',1000,600,0)",
                  kLines + "(3,1,1,1,'A-1-1',1000,600,0)",
                  "CREATE EXCEPTION E_INJECTED 'injected failure'",
                  "CREATE TRIGGER M_2W_INJECTED FOR M_2W BEFORE INSERT OR UPDATE AS BEGIN IF (NEW.NAME01 = "
                  "'FAIL') THEN EXCEPTION E_INJECTED; END"});
        for (ui::TabSheet* page : {form().TabSheet2, form().TabSheet3, form().TabSheet4})
            form().PageControl1->setActivePage(page);
    }
    void nameTheDetailLine(const QString& name) {
        db::Table& detail = *DM2->IBT_03;
        detail.first();
        detail.edit();
        detail.fieldByName("NAME01").setString(name);
        detail.post();
    }
};

TEST_F(CloseOverAFailedSave, AnsweredNoKeepsTheEditorOnThePageWithItsEdits) {
    nameTheDetailLine("FAIL");
    harness().script().expectError("injected failure");
    common::testing::expectMessage(harness().script(), QStringLiteral(u"保存せずに終了しますか？"), 2);
    form().close();

    EXPECT_EQ(form().PageControl1->activePage(), form().TabSheet4);
    EXPECT_TRUE(form().IBDatabase2->connected());
    EXPECT_EQ(DM2->IBT_03->fieldByName("NAME01").asString(), "FAIL");
    EXPECT_EQ(localColumn("select NAME01 from M_2W where S_KUBUN=1"), QStringList{"A-1-1"});
    EXPECT_EQ(siblingRuns("RQ_SAFEKEEP.exe", 0), QStringList());

    // Corrected, the next close saves everything and ends.
    nameTheDetailLine("fixed");
    form().close();
    EXPECT_FALSE(form().IBDatabase2->connected());
    EXPECT_EQ(siblingRuns("RQ_SAFEKEEP.exe"), QStringList{"ran"});
    form().IBDatabase2->connect();
    EXPECT_EQ(localColumn("select NAME01 from M_2W where S_KUBUN=1"), QStringList{"fixed"});
}

// The snapshot on its own: the estimate's live snapshot replaced in one transaction.
class Snapshot : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        openDatabases();
        runLocal({kLines + "(1,1,0,0,'A',1000,600,0)", kLines + "(2,1,1,0,'A-1',1000,600,0)",
                  "INSERT INTO DAT_MITUMORI_M (CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,E_DATE04) VALUES "
                  "(1,7,1,0,0,'deleted before','2020-01-01')",
                  "INSERT INTO DAT_MITUMORI_M (CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) VALUES "
                  "(1,7,1,0,0,'live')",
                  "INSERT INTO DAT_MITUMORI_M (CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) VALUES "
                  "(1,8,1,0,0,'other')"});
    }
};

TEST_F(Snapshot, StampsTheLiveSnapshotAndAddsTheLinesUnderTheNumber) {
    const text::DateTime day = text::DateTime::fromYmd(2024, 11, 12);
    shell::writeLineSnapshot(*DM2->IBQ_touroku2, 7, day);
    EXPECT_EQ(localColumn("select NAME01 || '|' || coalesce(E_DATE04, '') from DAT_MITUMORI_M where M_NO=7 "
                          "order by E_DATE04 nulls first, CNT"),
              QStringList({"A|", "A-1|", "deleted before|2020-01-01", "live|2024-11-12"}));
    EXPECT_EQ(localColumn("select NAME01 from DAT_MITUMORI_M where M_NO=8 and E_DATE04 is null"),
              QStringList{"other"});
    EXPECT_EQ(localColumn("select distinct M_NO from M_2W"), QStringList{"7"});
}

// The restore reads the snapshot back in the order it was stored: by place, then the material classes and
// the level, whatever order M_2W holds the lines in; lines of another number or none get the number.
TEST_F(Snapshot, StoresTheLinesInTheOrderOfTheirPlacesEachUnderTheNumber) {
    const QString line =
        QStringLiteral("INSERT INTO M_2W (CNT,BL_KUBUN,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,M_NO) VALUES ");
    runLocal({line + "(5,null,2,0,0,'E',7)", line + "(3,1,1,0,0,'D',null)", line + "(3,null,1,1,1,'C',8)",
              line + "(2,null,1,0,0,'B',7)"});
    shell::writeLineSnapshot(*DM2->IBQ_touroku2, 7, text::DateTime::today());
    // No order asked for: the rows as they lie in the table.
    EXPECT_EQ(localColumn("select NAME01 || '|' || M_NO from DAT_MITUMORI_M where E_DATE04 is null and M_NO+0=7"),
              QStringList({"A|7", "B|7", "A-1|7", "C|7", "D|7", "E|7"}));
    EXPECT_EQ(localColumn("select count(*) from M_2W where M_NO is distinct from 7"), QStringList{"0"});
}

TEST_F(Snapshot, WithoutANumberStoresUnderZero) {
    shell::writeLineSnapshot(*DM2->IBQ_touroku2, 0, text::DateTime::today());
    EXPECT_EQ(localColumn("select count(*) from DAT_MITUMORI_M where M_NO=0 and E_DATE04 is null"),
              QStringList{"2"});
    EXPECT_EQ(localColumn("select distinct M_NO from M_2W"), QStringList{"0"});
}

TEST_F(Snapshot, LongNamesReachTheSnapshotWhole) {
    const QString remark = QString(40, QChar(u'備'));
    runLocal({"UPDATE M_2W set NAME03='" + remark + "' where CNT=1"});
    shell::writeLineSnapshot(*DM2->IBQ_touroku2, 7, text::DateTime::today());
    EXPECT_EQ(localColumn("select NAME03 from DAT_MITUMORI_M where M_NO=7 and CNT=1 and E_DATE04 is null"),
              QStringList{remark});
}

}  // namespace

namespace {

using UnfinishedStart = ShellFixture;

TEST_F(UnfinishedStart, AFailedConnectionClosesWithoutSavingOrStartingTheBackupProgram) {
    installSibling("RQ_SAFEKEEP.exe");
    text::LineList{"..\\MISSING\\TKMO.FDB"}.save("NET.TXT");
    harness().script().expectError("MISSING");
    start();
    EXPECT_TRUE(form().shutDown_);
    EXPECT_FALSE(form().IBDatabase2->connected());
    EXPECT_EQ(siblingRuns("RQ_SAFEKEEP.exe", 0), QStringList());
}

TEST_F(UnfinishedStart, ACoverThatCannotBeReadEndsTheStartWithoutSaving) {
    installSibling("RQ_SAFEKEEP.exe");
    openDatabases();
    runLocal({"DROP TABLE M_1"});
    form().show();
    harness().script().expectError("M_1");
    form().FormShowLaterSteps();
    EXPECT_TRUE(form().shutDown_);
    EXPECT_FALSE(gStartupComplete);
    EXPECT_EQ(siblingRuns("RQ_SAFEKEEP.exe", 0), QStringList());
}

}  // namespace
