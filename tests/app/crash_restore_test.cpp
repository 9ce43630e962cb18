// The program run as its own process on a work area, driven by a script and killed with SIGKILL at points
// where work was typed but not yet closed; the next start on the same work area must show all of it.
#include <csignal>
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include "app/program_forms.h"
#include "common/message_form.h"
#include "common/number_text.h"
#include "common/testing/message_script.h"
#include "editor/globals.h"
#include "editor/shell_fixture.h"
#include "sheets/dm2.h"
#include "support/prepared_databases.h"

namespace {

// A summary line and one breakdown line under it, without detail lines.
const QStringList kTwoLevels = {
    "sql\tinsert into M_2W (CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_03,KIN_04) values "
    "(1,0,1,0,0,'Summary S',0,0)",
    "sql\tinsert into M_2W (CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_03,KIN_04) values "
    "(1,0,1,1,0,'Breakdown B',0,0)",
};

// From the cover through the summary and the breakdown to the detail page.
const QStringList kToDetail = {"page\t2", "page\t3", "page\t4"};

// A detail line typed into the detail grid's current (empty) line and left by Enter at its end.
const QStringList kTypedLine = {"cell\t3\tNAME01", "type\tBolt",  "key\tReturn", "key\tReturn",
                                "type\t3",         "key\tReturn", "type\tpc",    "key\tReturn",
                                "type\t150",       "key\tReturn", "key\tReturn"};

class CrashRestore : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // A work area used before: both databases as a first start leaves them.
        QFile::remove(areaPath("TKMO.FDB"));
        testsupport::copyPrepared(testsupport::Prepared::StartedShared, areaPath("TKMO.FDB"));
        testsupport::copyPrepared(testsupport::Prepared::StartedLocal, areaPath("LOCAL/TAKUMO_M.fdb"));
        QFile settings(areaPath("settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        instanceKey_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    void createForms(ui::testing::Harness& harness) override { createProgramForms(harness.app()); }

    // Starts the program on the work area with the script; returns once it printed "ready <label>" (its
    // output so far), or once it ended when the label is empty.
    QProcess* launch(const QStringList& script) {
        const QString path = areaPath(QStringLiteral("script%1.txt").arg(runs_++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.join(u'\n').toUtf8() + '\n');
        f.close();
        auto* p = new QProcess;
        processes_.emplace_back(p);
        p->setWorkingDirectory(areaPath("exe"));
        // The instance lock and socket that a killed program leaves stay in the work area.
        QDir(areaPath("")).mkpath(QStringLiteral("tmp"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), areaPath("tmp"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        p->setProcessEnvironment(environment);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(CRASH_HELPER), {areaPath("settings.ini"), instanceKey_, path});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    QString waitFor(QProcess& p, const QString& label) {
        QString out;
        const QDeadlineTimer deadline(120000);
        while (!out.contains(QStringLiteral("ready ") + label + u'\n') && !deadline.hasExpired() &&
               p.state() == QProcess::Running)
            if (p.waitForReadyRead(1000)) out += QString::fromUtf8(p.readAllStandardOutput());
        out += QString::fromUtf8(p.readAllStandardOutput());
        return out;
    }
    // Runs the script to its "ready <label>" line and kills the program there.
    QString runAndKill(const QStringList& script, const QString& label) {
        QProcess& p = *launch(script);
        const QString out = waitFor(p, label);
        EXPECT_TRUE(out.contains(QStringLiteral("ready ") + label)) << out.toStdString();
        ::kill(pid_t(p.processId()), SIGKILL);
        EXPECT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        return out;
    }
    QString runToItsEnd(const QStringList& script) {
        QProcess& p = *launch(script);
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The next start, in this process, on the same work area.
    void restart() {
        gCurrentTaxRate = 10;
        start();
        ASSERT_TRUE(gStartupComplete);
    }
    void expectNotice() {
        common::testing::expectMessage(harness().script(),
                                       QStringLiteral(u"前回は正常に終了しませんでした。"), 1);
    }

    // Every breakdown and summary line equals the sum of its lines, and the cover the sum of the summary
    // lines.
    void expectConsistent() {
        const QString inner = QStringLiteral("coalesce(KU_S_KETA,0)>=0");
        EXPECT_EQ(
            localColumn("select count(*) from M_2W b where b.L_KUBUN>0 and b.M_KUBUN>0 and b.S_KUBUN=0 and " +
                        inner +
                        " and exists (select 1 from M_2W d where d.L_KUBUN=b.L_KUBUN and "
                        "d.M_KUBUN=b.M_KUBUN and d.S_KUBUN>0) and coalesce(b.KIN_04,0)<>(select "
                        "coalesce(sum(d.KIN_04),0) from M_2W d where d.L_KUBUN=b.L_KUBUN and "
                        "d.M_KUBUN=b.M_KUBUN and d.S_KUBUN>0 and coalesce(d.KU_S_KETA,0)>=0)"),
            QStringList{"0"});
        EXPECT_EQ(localColumn("select count(*) from M_2W s where s.L_KUBUN>0 and s.M_KUBUN=0 and " + inner +
                              " and exists (select 1 from M_2W b where b.L_KUBUN=s.L_KUBUN and b.M_KUBUN>0 "
                              "and b.S_KUBUN=0) and coalesce(s.KIN_04,0)<>(select coalesce(sum(b.KIN_04),0) "
                              "from M_2W b where b.L_KUBUN=s.L_KUBUN and b.M_KUBUN>0 and b.S_KUBUN=0 and "
                              "coalesce(b.KU_S_KETA,0)>=0)"),
                  QStringList{"0"});
        const QStringList summary = localColumn(
            "select cast(coalesce(sum(KIN_04),0) as bigint) from M_2W where L_KUBUN>0 and M_KUBUN=0 and " +
            inner);
        EXPECT_EQ(TextToNumber(form().E_KIN_01->text()), summary.value(0).toDouble());
    }

    std::vector<std::unique_ptr<QProcess>> processes_;
    QString instanceKey_;
    int runs_ = 0;
};

TEST_F(CrashRestore, ALineTypedAndLeftIsOnItsParentAfterTheKillAndASecondStartLeavesItAlone) {
    QProcess& first = *launch(kTwoLevels + kToDetail + kTypedLine + QStringList{"ready\ttyped"});
    const QString out = waitFor(first, "typed");
    ASSERT_TRUE(out.contains("ready typed")) << out.toStdString();
    // A second start meets the running one and ends at once, touching nothing.
    QProcess& second = *launch({"ready\tsecond"});
    EXPECT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 1);
    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(20000));

    expectNotice();
    restart();
    EXPECT_TRUE(MASSAGE_FORM->LABEL->caption().contains(QStringLiteral(u"明細書 1 行")))
        << MASSAGE_FORM->LABEL->caption().toStdString();
    EXPECT_EQ(
        localColumn("select NAME01||' '||TAN||' '||cast(KIN_04 as integer) from M_2W where L_KUBUN=1 and "
                    "M_KUBUN=1 and S_KUBUN>0 and NAME01 is not null"),
        QStringList{"Bolt pc 450"});
    expectConsistent();
    EXPECT_EQ(form().E_KIN_01->text(), "450");
    // The sheet tables are emptied as at every start.
    EXPECT_EQ(localColumn("select count(*) from M_2W3"), QStringList{"0"});
}

TEST_F(CrashRestore, CoverFieldsLeftAreThereAfterTheKill) {
    runAndKill({"focus\tE_KOUJI_NAME", "set\tE_KOUJI_NAME\t新築工事", "focus\tE_BIKOU4",
                "set\tE_BIKOU4\t月末締め翌月払い", "focus\tE_KOUJI_BASYO", "set\tE_KOUJI_BASYO\t東京都",
                "focus\tE_YUKOUKIGEN", "ready\tleft"},
               "left");
    expectNotice();
    restart();
    EXPECT_EQ(form().E_KOUJI_NAME->text(), QStringLiteral(u"新築工事"));
    EXPECT_EQ(form().E_BIKOU4->text(), QStringLiteral(u"月末締め翌月払い"));
    EXPECT_EQ(form().E_KOUJI_BASYO->text(), QStringLiteral(u"東京都"));
    expectConsistent();
}

TEST_F(CrashRestore, TheEstimateOfATransferReadIsWholeAfterTheKill) {
    const QString file = areaPath("moved.MIZ");
    runAndKill(kTwoLevels + QStringList{"focus\tE_KOUJI_NAME", "set\tE_KOUJI_NAME\t転送する工事",
                                        "focus\tE_TOKUISAKI_NAME", "set\tE_TOKUISAKI_NAME\t転送先商事",
                                        "focus\tE_BIKOU3", "set\tE_BIKOU3\t着工より三か月", "focus\tNEN01",
                                        "file\t" + file, "run\tN32",
                                        // The estimate on screen changed before the file is read back.
                                        "focus\tE_KOUJI_NAME", "set\tE_KOUJI_NAME\t別の工事", "focus\tNEN01",
                                        "sql\tdelete from M_2W", "run\tN31", "ready\tread"},
               "read");
    expectNotice();
    restart();
    EXPECT_EQ(form().E_KOUJI_NAME->text(), QStringLiteral(u"転送する工事"));
    EXPECT_EQ(form().E_TOKUISAKI_NAME->text(), QStringLiteral(u"転送先商事"));
    EXPECT_EQ(form().E_BIKOU3->text(), QStringLiteral(u"着工より三か月"));
    EXPECT_EQ(localColumn("select NAME01 from M_2W order by M_KUBUN"),
              (QStringList{"Summary S", "Breakdown B"}));
    expectConsistent();
}

TEST_F(CrashRestore, AKillInTheMiddleOfALargeWriteBackLeavesTheSheetWrittenBackWhole) {
    constexpr int kLines = 2000;
    const QStringList large = {
        QStringLiteral(
            "sql\tEXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO M_2W (CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,M_KAZU,J_KAZU,KIN_02,KIN_01,"
            "KIN_03,KIN_04) VALUES (:I,0,1,1,:I,'Line '||:I,1,1,10,10,10,10); I = I + 1; END END")
            .arg(kLines),
        QStringLiteral("sql\tupdate M_2W set KIN_03=%1,KIN_04=%1 where S_KUBUN=0").arg(kLines * 10)};
    // The first line's quantity changed to 7 and left, then the breakdown page asked for: the detail sheet's
    // write-back deletes the breakdown line's lines from M_2W and copies the sheet's, and the kill comes
    // between the two.
    runAndKill(
        kTwoLevels + large + kToDetail +
            QStringList{"cell\t3\tM_KAZU", "type\t7", "key\tReturn", "key\tDown",
                        // Right after the sheet's lines were deleted from M_2W, before they are copied.
                        "stopafter\tdelete from M_2W where L_kubun=\tmid", "page\t3"},
        "mid");
    expectNotice();
    restart();
    EXPECT_EQ(localColumn("select count(*) from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0"),
              QStringList{QString::number(kLines)});
    EXPECT_EQ(localColumn("select cast(sum(KIN_04) as integer) from M_2W where S_KUBUN>0"),
              QStringList{QString::number(kLines * 10 + 60)});
    expectConsistent();
}

TEST_F(CrashRestore, AfterANormalCloseTheStartTellsNothingAndBringsNothingBack) {
    runToItsEnd(kTwoLevels + kToDetail + kTypedLine +
                QStringList{"page\t1", "focus\tE_KOUJI_NAME", "set\tE_KOUJI_NAME\t閉じた工事", "focus\tNEN01",
                            "close"});
    // No notice is expected: the harness fails on any box it was not told of.
    restart();
    EXPECT_EQ(form().E_KOUJI_NAME->text(), QStringLiteral(u"閉じた工事"));
    EXPECT_EQ(localColumn("select NAME01 from M_2W where S_KUBUN>0 and NAME01 is not null"),
              QStringList{"Bolt"});
    expectConsistent();
}

}  // namespace
