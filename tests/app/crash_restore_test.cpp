// The program run as its own process on a work area, driven by a script and killed with SIGKILL at points
// where work was typed but not yet closed; the next start on the same work area must show all of it.
#include <csignal>
#include <gtest/gtest.h>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>
#include <QWindow>

#include "app/program_forms.h"
#include "common/message_details.h"
#include "common/message_form.h"
#include "common/number_text.h"
#include "common/testing/message_script.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/globals.h"
#include "editor/shell_fixture.h"
#include "materials/file_import.h"
#include "os/cp932.h"
#include "sheets/dm2.h"
#include "support/prepared_databases.h"
#include "support/temp_database.h"
#include "ui/key.h"
#include "ui/message_text.h"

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

// A line typed into the sheet grid of the level on its current line, field by field, and left by Down.
QStringList typedLine(int level, const QString& name, const QString& quantity, const QString& unit,
                      const QString& price) {
    const QString l = QString::number(level);
    return {"cell\t" + l + "\tNAME01", "type\t" + name,     "key\tReturn",
            "cell\t" + l + "\tM_KAZU", "type\t" + quantity, "key\tReturn",
            "cell\t" + l + "\tTAN",    "type\t" + unit,     "key\tReturn",
            "cell\t" + l + "\tKIN_02", "type\t" + price,    "key\tReturn",
            "cell\t" + l + "\tNAME01", "key\tDown"};
}

// The grid of the level on its next line: a new, empty one after the last.
QStringList nextLine(int level) { return {"cell\t" + QString::number(level) + "\tNAME01", "key\tDown"}; }

// A line of M_2W as a statement of the script.
QString lineSql(int cnt, int l, int m, int s, const QString& name, double quantity, double price) {
    const double amount = quantity * price;
    return QStringLiteral(
               "sql\tinsert into M_2W "
               "(CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,M_KAZU,J_KAZU,KIN_02,KIN_01,KIN_04,"
               "KIN_03,TAN) values (%1,0,%2,%3,%4,'%5',%6,%6,%7,%7,%8,%8,'%9')")
        .arg(cnt)
        .arg(l)
        .arg(m)
        .arg(s)
        .arg(name)
        .arg(quantity)
        .arg(price)
        .arg(amount)
        .arg(s > 0 ? QStringLiteral("pc") : QStringLiteral(u"式"));
}

// Summary lines S1..S3, each with breakdown lines B1, B2, each of those with one detail line: every parent
// priced at its children.
QStringList threeByTwo() {
    QStringList sql;
    for (int l = 1; l <= 3; ++l) {
        for (int m = 1; m <= 2; ++m) {
            const double price = 100 * l + 10 * m;
            sql << lineSql(1, l, m, 1, QStringLiteral("D%1%2").arg(l).arg(m), 2, price);
            sql << lineSql(m, l, m, 0, QStringLiteral("B%1%2").arg(l).arg(m), 1, 2 * price);
        }
        sql << lineSql(l, l, 0, 0, QStringLiteral("S%1").arg(l), 1, 2 * (200 * l + 30));
    }
    return sql;
}

// The lines of M_2W as they are compared: places, levels, names, quantities, prices, amounts, marks.
const QString kLinesCompared = QStringLiteral(
    "select CNT||' '||L_KUBUN||'.'||M_KUBUN||'.'||S_KUBUN||' '||coalesce(NAME01,'-')||' "
    "'||coalesce(TAN,'-')||"
    "' '||coalesce(cast(M_KAZU as numeric(18,4)),0)||' x '||coalesce(cast(KIN_02 as numeric(18,2)),0)||' = "
    "'||"
    "coalesce(cast(KIN_04 as numeric(18,2)),0)||' / '||coalesce(cast(KIN_03 as numeric(18,2)),0)||' k'||"
    "coalesce(KAMOKU,-1) from M_2W order by L_KUBUN,M_KUBUN,S_KUBUN,CNT");

// The first column of a select on a database file that no process holds.
QStringList columnOf(const QString& file, const QString& select) {
    db::Database d;
    d.setDatabaseName(file);
    d.connect();
    db::Transaction tx(&d);
    db::Query q(&d, &tx);
    q.sql().setText(select);
    q.open();
    QStringList values;
    for (; !q.eof(); q.next()) values << q.field(0).asString();
    q.close();
    tx.commit();
    d.disconnect();
    return values;
}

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
    QProcess* launch(const QStringList& script) { return launchIn(areaPath(QString()), script); }
    QProcess* launchIn(const QString& area, const QStringList& script) {
        const QString path = QDir(area).filePath(QStringLiteral("script%1.txt").arg(runs_++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.join(u'\n').toUtf8() + '\n');
        f.close();
        auto* p = new QProcess;
        processes_.emplace_back(p);
        p->setWorkingDirectory(QDir(area).filePath("exe"));
        // The instance lock and socket that a killed program leaves stay in the work area.
        QDir(area).mkpath(QStringLiteral("tmp"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), QDir(area).filePath("tmp"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        p->setProcessEnvironment(environment);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(CRASH_HELPER), {QDir(area).filePath("settings.ini"), instanceKey_, path});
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
        return runAndKillIn(areaPath(QString()), script, label);
    }
    QString runAndKillIn(const QString& area, const QStringList& script, const QString& label) {
        QProcess& p = *launchIn(area, script);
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

    // The next start, in this process, on the same work area; the notice comes once the editor is on screen.
    void restart() {
        gCurrentTaxRate = 10;
        start();
        ASSERT_TRUE(gStartupComplete);
        const QDeadlineTimer deadline(harness().script().empty() ? 200 : 10000);
        while (!deadline.hasExpired() && !(noticed_ && harness().script().empty()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    void expectNotice(const QString& text = QStringLiteral(u"前回は正常に終了しませんでした。")) {
        noticed_ = false;
        harness().script().expectForm("MASSAGE_FORM", [this, text](ui::Form& f) {
            notice_ = MASSAGE_FORM->LABEL->caption();
            noticeDetails_ = messageBoxDetails();
            noticed_ = true;
            EXPECT_TRUE(notice_.contains(text)) << notice_.toStdString();
            // Over the editor window, once it is on screen.
            const QWindow* editor = form().widget()->windowHandle();
            EXPECT_TRUE(editor && editor->isVisible() && editor->isExposed());
            f.setModalResult(1);
        });
    }
    // A second work area as the first was made, for a run to compare with.
    QString otherArea(const QString& name = QStringLiteral("area")) {
        const QString area = other_.filePath(name);
        testsupport::makeWorkArea(area);
        QFile::remove(QDir(area).filePath("TKMO.FDB"));
        testsupport::copyPrepared(testsupport::Prepared::StartedShared, QDir(area).filePath("TKMO.FDB"));
        testsupport::copyPrepared(testsupport::Prepared::StartedLocal,
                                  QDir(area).filePath("LOCAL/TAKUMO_M.fdb"));
        QFile settings(QDir(area).filePath("settings.ini"));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        return area;
    }
    // The file the notice names for the lines it kept.
    QString keptFile() const {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(u"「([^」]+\\.CSV)」")).match(notice_);
        return m.hasMatch() ? m.captured(1) : QString();
    }
    QString keptText() const {
        QFile f(keptFile());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return text::Cp932::decode(f.readAll());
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
    QTemporaryDir other_;
    bool noticed_ = false;
    QString notice_, noticeDetails_;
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

    expectNotice(QStringLiteral(u"明細書 1 行"));
    restart();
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
            "KIN_03,KIN_04) VALUES (:I,0,1,1,:I+1000,'Line '||:I,1,1,10,10,10,10); I = I + 1; END END")
            .arg(kLines),
        QStringLiteral("sql\tupdate M_2W set KIN_03=%1,KIN_04=%1 where S_KUBUN=0").arg(kLines * 10)};
    // The first line's quantity changed to 7 and left, then the breakdown page asked for: the detail sheet's
    // write-back stores the sheet's lines in M_2W and rolls the sheet up, and the kill comes between the two.
    // (The lines inserted here lack the codes the copy stores, so the write-back replaces them all, by one
    // INSERT ... SELECT.)
    runAndKill(
        kTwoLevels + large + kToDetail +
            QStringList{"cell\t3\tM_KAZU", "type\t7", "key\tReturn", "key\tDown",
                        // Right after the lines were stored in M_2W, before the roll-up.
                        "stopafter\tINSERT INTO M_2W (\tmid", "page\t3"},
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

// The close stores the cover, the snapshot of the lines and the mark of its clean end by one commit: killed
// after its last statement, before that commit, it has stored none of them (the snapshot stood alone
// before), and the next start restores the run.
TEST_F(CrashRestore, AKillInTheCloseBeforeItsCommitLeavesTheRunToBeRestored) {
    runAndKill(kTwoLevels + kToDetail + kTypedLine +
                   QStringList{"page\t1", "focus\tE_KOUJI_NAME", "set\tE_KOUJI_NAME\t閉じかけた工事",
                               "focus\tNEN01", "stopafter\tset ENDED_CLEAN\tmid", "close"},
               "mid");
    EXPECT_EQ(testsupport::committedColumn(areaPath("LOCAL/TAKUMO_M.fdb"), "select count(*) from DAT_MITUMORI_M"),
              QStringList{"0"});
    expectNotice();
    restart();
    EXPECT_EQ(form().E_KOUJI_NAME->text(), QStringLiteral(u"閉じかけた工事"));
    EXPECT_EQ(localColumn("select NAME01 from M_2W where S_KUBUN>0 and NAME01 is not null"),
              QStringList{"Bolt"});
    expectConsistent();
}

// A case of work typed on a sheet: the lines it starts from and the keys up to a line typed and left.
struct TypedWork {
    const char* name;
    QStringList lines;       // statements run before the keys
    QStringList keys;        // from the cover on
    int sheet;               // the page the keys end on: 2 summary, 3 breakdown, 4 detail
    const char16_t* notice;  // what the notice counts
    const char* typed;       // the line typed as M_2W holds it after F5 up to the cover
};
void PrintTo(const TypedWork& w, std::ostream* os) { *os << w.name; }

const TypedWork kTypedWork[] = {
    // A new, empty breakdown line (Down), its detail sheet (the page's tab) and a line typed there: the
    // parent
    // exists only on the breakdown sheet.
    {"DetailsUnderANewBreakdownLine",
     QStringList{lineSql(1, 1, 0, 0, "Summary S", 1, 10), lineSql(1, 1, 1, 0, "Breakdown B", 1, 10),
                 lineSql(1, 1, 1, 1, "Nut", 1, 10)},
     QStringList{"page\t2", "page\t3"} + nextLine(2) + QStringList{"page\t4"} +
         typedLine(3, "Bolt", "3", "pc", "150"),
     4, u"明細書 1 行", "2 1.2.0 集計 式 1.0000 x 450.00 = 450.00"},
    // A new, empty summary line and a breakdown line typed under it.
    {"BreakdownUnderANewSummaryLine",
     QStringList{lineSql(1, 1, 0, 0, "Summary S", 1, 10), lineSql(1, 1, 1, 0, "Breakdown B", 1, 10)},
     QStringList{"page\t2"} + nextLine(1) + QStringList{"page\t3"} + typedLine(2, "Pipe", "2", "m", "100"), 3,
     u"内訳書 1 行", "1 2.1.0 Pipe m 2.0000 x 100.00 = 200.00"},
    // The second breakdown line of the second summary line: a detail line added after its own.
    {"DetailUnderTheSecondOfSeveralLines", threeByTwo(),
     QStringList{"page\t2", "cell\t1\tNAME01", "key\tDown", "key\tF6", "cell\t2\tNAME01", "key\tDown",
                 "key\tF6", "cell\t3\tNAME01", "key\tDown"} +
         typedLine(3, "Washer", "4", "pc", "25"),
     4, u"明細書 2 行", "2 2.2.2 Washer pc 4.0000 x 25.00 = 100.00"},
    // A breakdown line added under the third summary line, and the specification of its first one typed.
    {"BreakdownLinesUnderTheThirdOfSeveralLines", threeByTwo(),
     QStringList{"page\t2", "cell\t1\tNAME01", "key\tDown", "key\tDown", "key\tF6", "cell\t2\tNAME02",
                 "type\tspec", "key\tReturn", "cell\t2\tNAME01", "key\tDown", "key\tDown"} +
         typedLine(2, "Frame", "2", "set", "700"),
     3, u"内訳書 3 行", "3 3.3.0 Frame set 2.0000 x 700.00 = 1400.00"},
    // A summary line added after the others.
    {"ASummaryLineAddedAtTheEnd", threeByTwo(),
     QStringList{"page\t2", "cell\t1\tNAME01", "key\tDown", "key\tDown", "key\tDown"} +
         typedLine(1, "Extra", "1", "lot", "5000"),
     2, u"集計表 4 行", "4 4.0.0 Extra lot 1.0000 x 5000.00 = 5000.00"},
    // A detail line holding only a remark: the write-back writes no line, and the notice counts none.
    {"ADetailLineWithOnlyARemark",
     QStringList{lineSql(1, 1, 0, 0, "Summary S", 1, 10), lineSql(1, 1, 1, 0, "Breakdown B", 1, 10)},
     kToDetail + QStringList{"cell\t3\tNAME03", "type\tmemo", "key\tReturn", "cell\t3\tNAME01", "key\tDown"},
     4, u"明細書には書き戻す行がありませんでした", "1 1.1.0 Breakdown B"},
};

// The same after the rate change, which reprices M_2W and takes the sheets in anew.
const TypedWork kTypedAfterARateChange[] = {
    // The rate change on the breakdown page (row 1 at 110 %), then a breakdown line typed.
    {"ABreakdownLineAfterARateChangeOnTheBreakdownPage",
     QStringList{lineSql(1, 1, 0, 0, "Summary S", 1, 1000), lineSql(1, 1, 1, 0, "Breakdown B", 1, 1000)},
     QStringList{"page\t2", "page\t3", "rate\t1\t110", "run\tSBS_09"} + nextLine(2) +
         typedLine(2, "Pipe", "2", "m", "100"),
     3, u"内訳書 2 行", "2 1.2.0 Pipe m 2.0000 x 100.00 = 200.00"},
    // The rate change on the summary page, then a summary line added.
    {"ASummaryLineAfterARateChangeOnTheSummaryPage", threeByTwo(),
     QStringList{"page\t2", "cell\t1\tNAME01", "key\tDown", "rate\t1\t110", "run\tSBS_09", "cell\t1\tNAME01",
                 "key\tDown", "key\tDown"} +
         typedLine(1, "Extra", "1", "lot", "5000"),
     2, u"集計表 4 行", "4 4.0.0 Extra lot 1.0000 x 5000.00 = 5000.00"},
    // The rate change on the breakdown page, then the detail page of its first line and a line typed there.
    {"ADetailLineAfterARateChangeOnTheBreakdownPage", threeByTwo(),
     QStringList{"page\t2", "page\t3", "rate\t1\t110", "run\tSBS_09", "cell\t2\tNAME01", "key\tF6",
                 "cell\t3\tNAME01", "key\tDown"} +
         typedLine(3, "Washer", "4", "pc", "25"),
     4, u"明細書 2 行", "2 1.1.2 Washer pc 4.0000 x 25.00 = 100.00"},
    // The rate key on the detail page reprices nothing; the line typed after it.
    {"ADetailLineAfterTheRateKeyOnTheDetailPage", threeByTwo(),
     QStringList{"page\t2", "page\t3", "page\t4", "run\tSBS_09", "cell\t3\tNAME01", "key\tDown"} +
         typedLine(3, "Washer", "4", "pc", "25"),
     4, u"明細書 2 行", "2 1.1.2 Washer pc 4.0000 x 25.00 = 100.00"},
};

class RestoredAsThePageChange : public CrashRestore, public ::testing::WithParamInterface<TypedWork> {};

// The kill after the typing, and the start that follows, leave M_2W as F5 up to the cover leaves it.
TEST_P(RestoredAsThePageChange, TheLinesAfterTheKillAreThoseOfF5UpToTheCover) {
    const TypedWork& w = GetParam();
    QStringList setUp;
    for (const QString& line : w.lines) setUp << line;
    QStringList up;
    for (int page = w.sheet; page > 1; --page) up << "key\tF5";

    const QString reference = otherArea();
    runAndKillIn(reference, setUp + w.keys + up + QStringList{"ready\tup"}, "up");
    const QStringList expected = columnOf(QDir(reference).filePath("LOCAL/TAKUMO_M.fdb"), kLinesCompared);
    // The line typed is among them, under its parent.
    EXPECT_TRUE(expected.join(u'\n').contains(QString::fromUtf8(w.typed)))
        << expected.join(u'\n').toStdString();

    runAndKill(setUp + w.keys + QStringList{"ready\ttyped"}, "typed");
    expectNotice(QString::fromUtf16(w.notice));
    restart();
    // The lines are of this estimate: none was held back from the write-back.
    EXPECT_FALSE(notice_.contains(QStringLiteral(u"いまの見積から"))) << notice_.toStdString();
    EXPECT_EQ(localColumn(kLinesCompared), expected);
    expectConsistent();
    EXPECT_EQ(localColumn("select count(*) from M_2W3"), QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(Sheets, RestoredAsThePageChange, ::testing::ValuesIn(kTypedWork),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(AfterARateChange, RestoredAsThePageChange,
                         ::testing::ValuesIn(kTypedAfterARateChange),
                         [](const auto& info) { return std::string(info.param.name); });

// A detail line whose write-back the engine refuses at every try (an injected trigger).
const QStringList kRefusedLine = {
    "sql\tCREATE EXCEPTION E_REFUSED 'refused at every try'",
    "sql\tCREATE TRIGGER M_2W_REFUSED FOR M_2W BEFORE INSERT AS BEGIN IF (NEW.NAME01 = 'Refused') THEN "
    "EXCEPTION E_REFUSED; END"};

TEST_F(CrashRestore, ARestoreRefusedAtEveryTryIsToldOnceAndTheLinesAreWhereTheNoticeSays) {
    runAndKill(kTwoLevels + kRefusedLine + kToDetail + typedLine(3, "Refused", "3", "pc", "150") +
                   QStringList{"ready\ttyped"},
               "typed");
    // The first start tells what it kept and where, and goes on with M_2W as it stands.
    QProcess& first = *launch({"ready\tup", "close"});
    ASSERT_TRUE(first.waitForFinished(60000));
    const QString told = QString::fromUtf8(first.readAllStandardOutput());
    EXPECT_TRUE(told.contains(QStringLiteral(u"明細書の行は見積に書き戻せませんでした")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(u"見積にない 1 行は"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral(u"画面の内容はそのまま残っています"))) << told.toStdString();
    EXPECT_TRUE(told.contains("ready up")) << told.toStdString();
    notice_ = told;
    const QString kept = keptFile();
    ASSERT_FALSE(kept.isEmpty()) << told.toStdString();
    EXPECT_TRUE(kept.startsWith(QDir(areaPath("LOCAL")).absolutePath(), Qt::CaseInsensitive))
        << kept.toStdString();
    EXPECT_TRUE(keptText().contains(QStringLiteral(u"\"名称\",\"摘要\",\"単位\",\"見積数量\"")));
    EXPECT_TRUE(keptText().contains(QStringLiteral("\"Refused\",\"\",\"pc\",\"3\",\"3\",\"150\"")))
        << keptText().toStdString();

    // The second start opens the editor without a box: the harness fails on any box it was not told of.
    restart();
    EXPECT_EQ(localColumn("select count(*) from M_2W where NAME01='Refused'"), QStringList{"0"});
    EXPECT_EQ(localColumn("select NAME01 from M_2W where S_KUBUN=0 order by M_KUBUN"),
              (QStringList{"Summary S", "Breakdown B"}));
    expectConsistent();
}

// Lines that are restored or kept after a page show that failed, or kept and read back.
class RestoredOrKept : public CrashRestore {};

// A page show that fails after its take-in (the detail sheet's totals pass a double: two lines of an older
// database) leaves the page in use; the line typed there is written back under its parent after the kill
// (the write-back computes the lines' amounts anew, so nothing overflows there).
TEST_F(RestoredOrKept, ALineTypedAfterAPageShowThatFailedIsRestoredUnderItsParent) {
    const QString huge = QStringLiteral(
        "sql\tinsert into M_2W (CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,M_KAZU,J_KAZU,KIN_02,KIN_01,KIN_04,"
        "KIN_03,TAN) values (%1,0,1,1,%1,'Old %1',1,1,10,10,1E308,10,'pc')");
    const QString out =
        runAndKill(QStringList{lineSql(1, 1, 0, 0, "Summary S", 1, 10),
                               lineSql(1, 1, 1, 0, "Breakdown B", 1, 10), huge.arg(1), huge.arg(2)} +
                       kToDetail + QStringList{"cell\t3\tNAME01", "key\tDown", "key\tDown"} +
                       typedLine(3, "Bolt", "3", "pc", "150") + QStringList{"ready\ttyped"},
                   "typed");
    // The show of the detail page failed at the sheet's totals, after its take-in.
    ASSERT_TRUE(out.contains(QStringLiteral("failed page 4 arithmetic exception"))) << out.toStdString();
    expectNotice(QStringLiteral(u"明細書 3 行"));
    restart();
    EXPECT_EQ(localColumn("select NAME01||' '||cast(KIN_04 as integer) from M_2W where L_KUBUN=1 and "
                          "M_KUBUN=1 and S_KUBUN>0 order by S_KUBUN"),
              (QStringList{"Old 1 10", "Old 2 10", "Bolt 450"}));
    EXPECT_TRUE(keptFile().isEmpty()) << notice_.toStdString();
    expectConsistent();
}

// The kept file holds the lines that the estimate lacks, with every column as the sheet held it; read back
// with ﾌｧｲﾙ読込 under the parent line the notice names, they give the lines F5 would have written, each once,
// and the notice says which of their values the import does not take.
TEST_F(RestoredOrKept, TheKeptFileReadBackUnderTheParentNamedGivesEachLineOnce) {
    const QStringList lines{lineSql(1, 1, 0, 0, "Summary S", 1, 10),
                            lineSql(1, 1, 1, 0, "Breakdown B", 1, 10), lineSql(1, 1, 1, 1, "Nut", 1, 10)};
    // Nut stays as it was taken in; Bolt is typed after it, tax-exempt, with a quantity of 16 digits and a
    // remark wider than the import's box.
    const QStringList keys =
        kToDetail + QStringList{"cell\t3\tNAME01", "key\tDown"} +
        typedLine(3, "Bolt", "12345678901234.56", "pc", "1") +
        QStringList{"sql\tupdate M_2W3 set KU_TAX=2,NAME03='" +
                    QStringLiteral(u"搬入は午前中に北側の通用口から") + "' where NAME01='Bolt'"};
    const QString reference = otherArea();
    runAndKillIn(reference, lines + keys + QStringList{"key\tF5", "key\tF5", "key\tF5", "ready\tup"}, "up");
    const QStringList expected = columnOf(QDir(reference).filePath("LOCAL/TAKUMO_M.fdb"), kLinesCompared);
    ASSERT_TRUE(expected.join(u'\n').contains(" Bolt pc 12345678901234.5600 x 1.00 "))
        << expected.join(u'\n').toStdString();

    // M_2W replaced after the take-in: the sheet is not written back.
    runAndKill(lines + keys + QStringList{"sql\tupdate WORK_STATE set COPY_NO=COPY_NO+1", "ready\ttyped"},
               "typed");
    expectNotice(QStringLiteral(u"見積にない 1 行"));
    restart();
    EXPECT_TRUE(notice_.contains(QStringLiteral(u"集計表「Summary S」"))) << notice_.toStdString();
    EXPECT_TRUE(notice_.contains(QStringLiteral(u"内訳書「Breakdown B」"))) << notice_.toStdString();
    EXPECT_TRUE(notice_.contains(QStringLiteral(u"「ﾌｧｲﾙ読込」は税区分・備考の続きを取り込まない")))
        << notice_.toStdString();
    const QStringList kept = keptText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(kept.size(), 2) << keptText().toStdString();
    EXPECT_TRUE(
        kept[0].startsWith(QStringLiteral(u"\"名称\",\"摘要\",\"単位\",\"見積数量\",\"実行数量\",\"単価\"")))
        << kept[0].toStdString();
    EXPECT_TRUE(kept[0].contains(QStringLiteral(u"\"税区分\""))) << kept[0].toStdString();
    EXPECT_TRUE(kept[1].startsWith(
        QStringLiteral("\"Bolt\",\"\",\"pc\",\"12345678901234.56\",\"12345678901234.56\",\"1\"")))
        << kept[1].toStdString();

    // The detail page of the parent named, at its end: the file read back there.
    form().PageControl1->setActivePage(form().TabSheet2);
    form().PageControl1->setActivePage(form().TabSheet3);
    form().PageControl1->setActivePage(form().TabSheet4);
    harness().pressKey(ui::Key::Down);
    common::testing::expectMessage(harness().script(), QStringLiteral(u"読み込みますか"), 1);
    harness().script().expectFileDialog(ui::FileDialogKind::Open, keptFile());
    harness().script().expectForm<TBZAI_CMV>(QStringLiteral("BZAI_CMV"),
                                             [](TBZAI_CMV& d) { d.SpeedButton1->click(); });
    harness().pressKey(ui::Key::f(12));
    harness().script().verifyDone();
    for (int i = 0; i < 3; ++i) harness().pressKey(ui::Key::f(5));
    EXPECT_EQ(localColumn(kLinesCompared), expected);
    expectConsistent();
}

// A kill at a step of the restore itself (before the execute that follows the statement named), then a start.
class KillInTheRestore : public CrashRestore, public ::testing::WithParamInterface<const char*> {};

TEST_P(KillInTheRestore, LeavesEachLineOnce) {
    // A detail line under a new breakdown line: the restore writes the detail sheet back (a "集計" line made
    // for it), takes in the breakdown sheet, writes it back, and marks the state restored.
    runAndKill(QStringList{lineSql(1, 1, 0, 0, "Summary S", 1, 10), lineSql(1, 1, 1, 0, "Breakdown B", 1, 10),
                           lineSql(1, 1, 1, 1, "Nut", 1, 10), "page\t2", "page\t3"} +
                   nextLine(2) + QStringList{"page\t4"} + typedLine(3, "Bolt", "3", "pc", "150") +
                   QStringList{"ready\ttyped"},
               "typed");
    runAndKill({QStringLiteral("startstop\t%1\tmid").arg(QString::fromLatin1(GetParam()))}, "mid");
    expectNotice(QStringLiteral(u"明細書 1 行"));
    restart();
    EXPECT_EQ(localColumn("select NAME01||' '||cast(KIN_04 as integer) from M_2W where NAME01 is not null "
                          "order by L_KUBUN, M_KUBUN, S_KUBUN"),
              (QStringList{"Summary S 460", "Breakdown B 10", "Nut 10", "集計 450", "Bolt 450"}));
    expectConsistent();
}

INSTANTIATE_TEST_SUITE_P(Steps, KillInTheRestore,
                         ::testing::Values("delete from M_2W where L_kubun=",  // the detail lines deleted
                                           "UPDATE M_2W set",                  // the first roll-up
                                           "delete from M_2W2",  // the breakdown sheet taken in again
                                           "update WORK_STATE set ACTIVE_SHEET=0"),  // marked, not committed
                         [](const auto& info) { return "Step" + std::to_string(info.index); });

// The rate change (row 1 at 110 %) from a page, after a change typed there: the scripts up to the command,
// and the F5s from the page to the cover.
struct RateChangeFrom {
    const char* name;
    QStringList keys;
    QStringList up;
    const char* renamed;  // the line renamed by the keys, as M_2W holds it after F5 up to the cover
};
void PrintTo(const RateChangeFrom& r, std::ostream* os) { *os << r.name; }

class KillInTheRateChange : public CrashRestore, public ::testing::WithParamInterface<RateChangeFrom> {
  protected:
    // Where a kill meets each state the command can leave stored: between two commits every statement leaves
    // the same, so one point after each commit will do. The executes counted from the command's start before
    // which a run stops (1 before anything), and 0 for a kill once the command has ended.
    static std::vector<int> killPoints(const QString& traced) {
        std::vector<int> points{1};
        int executes = 0;
        for (const QString& line : traced.split(u'\n')) {
            if (line.startsWith(QStringLiteral("ready ran"))) break;
            const QStringList words = line.split(u' ');
            if (words.value(0) == "exec") executes = words.value(1).toInt();
            if (words.value(0) == "commit") points.push_back(words.value(1).toInt() + 1);
        }
        std::vector<int> kept;
        for (int p : points)
            if (p <= executes && std::find(kept.begin(), kept.end(), p) == kept.end()) kept.push_back(p);
        kept.push_back(0);
        return kept;
    }
};

// A kill at any statement of the command leaves, after the next start, M_2W as F5 up to the cover gives
// right before the command or right after it, before until the command's commit and after from then on,
// with no notice of lines not of this estimate or missing from it. The runs of the kill points are
// independent and go side by side.
TEST_P(KillInTheRateChange, LeavesTheEstimateOfF5UpToTheCoverBeforeOrAfterIt) {
    const RateChangeFrom& r = GetParam();
    const QStringList setUp = threeByTwo() + r.keys;
    const auto linesOf = [](const QString& area) {
        return columnOf(QDir(area).filePath("LOCAL/TAKUMO_M.fdb"), kLinesCompared);
    };
    const QString beforeArea = otherArea("before");
    const QString afterArea = otherArea("after");
    QProcess& beforeRun = *launchIn(beforeArea, setUp + r.up + QStringList{"ready\tup"});
    QProcess& afterRun =
        *launchIn(afterArea, setUp + QStringList{"rate\t1\t110", "trace", "run\tSBS_09", "ready\tran"} +
                                 r.up + QStringList{"ready\tup"});
    const auto killAt = [this](QProcess& p, const QString& label) {
        const QString out = waitFor(p, label);
        EXPECT_TRUE(out.contains("ready " + label)) << out.toStdString();
        ::kill(pid_t(p.processId()), SIGKILL);
        EXPECT_TRUE(p.waitForFinished(20000));
        return out;
    };
    killAt(beforeRun, "up");
    const QString traced = killAt(afterRun, "up");
    ASSERT_TRUE(traced.contains("ready ran")) << traced.toStdString();
    const QStringList before = linesOf(beforeArea), after = linesOf(afterArea);
    // What was typed before the command is in both.
    if (r.renamed)
        for (const QStringList* lines : {&before, &after})
            EXPECT_TRUE(lines->join(u'\n').contains(QString::fromUtf8(r.renamed)))
                << lines->join(u'\n').toStdString();

    const std::vector<int> points = killPoints(traced);
    std::vector<QString> areas;
    std::vector<QProcess*> runs;
    for (const int point : points) {
        areas.push_back(otherArea(QStringLiteral("kill%1").arg(areas.size())));
        runs.push_back(launchIn(
            areas.back(),
            setUp + (point ? QStringList{"rate\t1\t110", QStringLiteral("stopat\t%1\tkill").arg(point),
                                         "run\tSBS_09"}
                           : QStringList{"rate\t1\t110", "run\tSBS_09", "ready\tkill"})));
    }
    for (QProcess* p : runs) killAt(*p, "kill");
    std::vector<QProcess*> starts;
    for (const QString& area : areas) starts.push_back(launchIn(area, {"ready\tstarted", "close"}));

    bool committed = false;
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(points[i] ? "killed before execute " + std::to_string(points[i])
                               : std::string("killed after it"));
        ASSERT_TRUE(starts[i]->waitForFinished(60000));
        const QString told = QString::fromUtf8(starts[i]->readAllStandardOutput());
        EXPECT_TRUE(told.contains(QStringLiteral(u"前回は正常に終了しませんでした。"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral(u"いまの見積から"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral(u"見積にない"))) << told.toStdString();
        EXPECT_TRUE(QDir(QDir(areas[i]).filePath("LOCAL")).entryList({"RESTORE_*"}).isEmpty());
        const QStringList lines = linesOf(areas[i]);
        // Once the command's work is stored, every later kill leaves it.
        committed = committed || (lines == after && lines != before);
        EXPECT_EQ(lines.join(u'\n'), (committed ? after : before).join(u'\n'));
    }
    EXPECT_TRUE(committed || before == after);
}

INSTANTIATE_TEST_SUITE_P(
    From, KillInTheRateChange,
    ::testing::Values(
        RateChangeFrom{"TheSummaryPage",
                       {"page\t2", "cell\t1\tNAME01", "key\tDown", "type\tRenamed", "key\tReturn"},
                       {"key\tF5"},
                       "2.0.0 Renamed"},
        RateChangeFrom{"TheBreakdownPage",
                       {"page\t2", "page\t3", "cell\t2\tNAME01", "type\tRenamed", "key\tReturn"},
                       {"key\tF5", "key\tF5"},
                       "1.1.0 Renamed"},
        RateChangeFrom{
            "TheDetailPage", {"page\t2", "page\t3", "page\t4"}, {"key\tF5", "key\tF5", "key\tF5"}, nullptr},
        RateChangeFrom{"TheCover",
                       {"focus\tE_KOUJI_NAME", "set\tE_KOUJI_NAME\t掛率の工事", "focus\tNEN01"},
                       {},
                       nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A sheet table that did not come from the M_2W of its run is kept, not written back.
struct ForeignState {
    const char* name;
    std::vector<const char*> statements;  // what makes the state name another copy
};
void PrintTo(const ForeignState& f, std::ostream* os) { *os << f.name; }

class ForeignSheet : public CrashRestore, public ::testing::WithParamInterface<ForeignState> {};

TEST_P(ForeignSheet, IsNotWrittenBackAndItsLinesAreKept) {
    QStringList keys = kTwoLevels + kToDetail + typedLine(3, "Bolt", "3", "pc", "150");
    for (const char* statement : GetParam().statements)
        keys << QStringLiteral("sql\t") + QString::fromLatin1(statement);
    runAndKill(keys + QStringList{"ready\ttyped"}, "typed");
    expectNotice(QStringLiteral(u"明細書の行はいまの見積から取り込んだ行ではないため、書き戻していません"));
    restart();
    EXPECT_EQ(localColumn("select count(*) from M_2W where S_KUBUN>0"), QStringList{"0"});
    EXPECT_TRUE(keptText().contains("\"Bolt\"")) << notice_.toStdString();
    expectConsistent();
}

INSTANTIATE_TEST_SUITE_P(
    States, ForeignSheet,
    ::testing::Values(
        // M_2W replaced (a transfer read, a call-up) after the sheet was taken in.
        ForeignState{"AnotherCopyOfTheEstimate", {"update WORK_STATE set COPY_NO=COPY_NO+1"}},
        // The row as an earlier version of the program writes it: the run and the sheet's level only.
        ForeignState{
            "ARowOfAnOlderProgram",
            {"delete from WORK_STATE", "insert into WORK_STATE (ENDED_CLEAN,ACTIVE_SHEET) values (0,3)"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A full disk at F5 on a detail sheet of many lines: one box, naming the folder; a line typed while the disk
// is full is taken; once space is freed F5 stores every line, and the close and the next start are clean.
// The lines are numbered apart from their places, so F5 stores them all anew and the file must grow.
TEST_F(CrashRestore, AFullDiskAtF5IsToldOnceAndOnceFreedEveryLineIsStoredAndTheNextStartIsClean) {
    const QString local = QDir(areaPath("LOCAL")).absolutePath();
    const QStringList many = {QStringLiteral(
        "sql\tEXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1500) DO BEGIN "
        "INSERT INTO M_2W (CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,M_KAZU,J_KAZU,KIN_02,KIN_01,KIN_03,"
        "KIN_04) VALUES (:I,0,1,1,:I+1000,'Line '||:I,UUID_TO_CHAR(GEN_UUID()),1,1,10,10,10,10); I = I + 1; END "
        "END")};
    // A new line after the last.
    const QStringList atTheEnd = {"cell\t3\tNAME01", "last\t3", "key\tDown"};
    const QString out = runToItsEnd(
        kTwoLevels + many + kToDetail + atTheEnd + typedLine(3, "Nut", "2", "pc", "40") +
        QStringList{"fault\tfull\t" + local, "key\tF5"} + atTheEnd + typedLine(3, "Washer", "5", "pc", "8") +
        QStringList{"fault\tnone\t", "key\tF5", "key\tF5", "key\tF5", "close"});
    QStringList errors;
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(QStringLiteral("error "))) errors << ui::splitDetails(line.mid(6)).text;
    ASSERT_EQ(errors.size(), 1) << out.toStdString();
    EXPECT_TRUE(errors.front().startsWith(
        QStringLiteral(u"フォルダー「%1」のディスクに空きがないため、データベースに書き込めませんでした。")
            .arg(local)))
        << errors.front().toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("failed "))) << out.toStdString();

    // No notice is expected: the harness fails on any box it was not told of.
    restart();
    EXPECT_EQ(
        localColumn("select NAME01||' '||TAN||' '||cast(M_KAZU as integer)||' x '||cast(KIN_02 as integer) "
                    "from M_2W where NAME01 in ('Nut','Washer') order by S_KUBUN"),
        (QStringList{"Nut pc 2 x 40", "Washer pc 5 x 8"}));
    EXPECT_EQ(localColumn("select count(*) from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0"),
              QStringList{"1502"});
    expectConsistent();
}

// A start after a crash whose restore cannot be stored: the local database's file (or its folder) turns
// read-only after the start attached it, once the restore reads the sheet table. The start ends with one box
// that names the cause first and says that the last run's lines were not written back now, are still in the
// working database and come back at the next start; it tells nothing the restore reckoned in the
// transaction it could not commit (lines written back, lines the estimate lacks, a file of them), and leaves
// no file of them. Once the right is back the next start restores the lines, each once.
struct UnstoredRestore {
    const char* name;
    QStringList keys;         // from the cover on, up to the kill
    const char* faultPath;    // in the work area
    const char16_t* restore;  // what the box says of the lines, after the cause
    const char16_t* notice;   // what the notice of the next start says
    const char* lines;        // the detail lines in M_2W after it, by name
    const char* kept;         // the line the next start keeps in a file, if it keeps one
};
void PrintTo(const UnstoredRestore& u, std::ostream* os) { *os << u.name; }

class AStartThatMustEnd : public CrashRestore, public ::testing::WithParamInterface<UnstoredRestore> {};

TEST_P(AStartThatMustEnd, SaysTheLinesAreStillThereAndTheNextStartRestoresThemOnce) {
    const UnstoredRestore& u = GetParam();
    runAndKill(u.keys + QStringList{"ready\ttyped"}, "typed");
    const QString file = QDir(areaPath("LOCAL")).absoluteFilePath("TAKUMO_M.fdb");
    const QString out = runToItsEnd({"startfault\tM_2W3\t" + areaPath(u.faultPath) + "\treadonly"});
    QStringList errors;
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(QStringLiteral("error "))) errors << line.mid(6);
    ASSERT_EQ(errors.size(), 1) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("modal "))) << out.toStdString();
    const ui::MessageParts box = ui::splitDetails(errors.front());
    // The helper prints the box on one line, each line end a blank.
    const QString expected = QStringLiteral(
                                 u"データベース「%1」に書き込む権限がないため、書き込めませんでした。"
                                 u"ファイルが読み取り専用になっていないか、権限を確認してください。"
                                 u"プログラムを終了します。\r\n\r\n前回は正常に終了しませんでした。\r\n")
                                 .arg(file) +
                             QString::fromUtf16(u.restore);
    EXPECT_EQ(box.text, QString(expected).replace(u'\r', u' ').replace(u'\n', u' '));
    EXPECT_TRUE(box.details.contains(QStringLiteral("Operation not permitted"))) << box.details.toStdString();
    EXPECT_FALSE(box.details.contains(QStringLiteral("\"pc\""))) << box.details.toStdString();
    EXPECT_TRUE(QDir(areaPath("LOCAL")).entryList({"RESTORE_*"}).isEmpty());

    expectNotice(QString::fromUtf16(u.notice));
    restart();
    EXPECT_EQ(localColumn("select NAME01 from M_2W where S_KUBUN>0 order by S_KUBUN").join(u' '),
              QString::fromUtf8(u.lines));
    const QStringList files = QDir(areaPath("LOCAL")).entryList({"RESTORE_*"});
    if (u.kept) {
        ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
        EXPECT_TRUE(keptText().contains(QString::fromUtf8(u.kept))) << keptText().toStdString();
    } else {
        EXPECT_TRUE(files.isEmpty()) << files.join(u' ').toStdString();
    }
    expectConsistent();
}

const QStringList kBoltTyped = kTwoLevels + kToDetail + typedLine(3, "Bolt", "3", "pc", "150");
const char16_t* const kWrittenBackNext =
    u"明細書の行は、今回は見積に書き戻していません。行は作業用のデータベースに残っていて、"
    u"原因を取り除いてから起動すると、書き戻しをやり直します。";

INSTANTIATE_TEST_SUITE_P(
    Faults, AStartThatMustEnd,
    ::testing::Values(
        // A line typed on the detail sheet and not yet written back.
        UnstoredRestore{"TheFileReadOnly", kBoltTyped, "LOCAL/TAKUMO_M.fdb", kWrittenBackNext, u"明細書 1 行",
                        "Bolt", nullptr},
        // The same with the whole folder read-only: no file could take the lines either.
        UnstoredRestore{"TheFolderReadOnly", kBoltTyped, "LOCAL", kWrittenBackNext, u"明細書 1 行", "Bolt",
                        nullptr},
        // Lines written back before the kill, then taken in again: the sheet holds nothing M_2W lacks.
        UnstoredRestore{"ASheetAllInTheEstimate",
                        kBoltTyped + QStringList{"key\tF5", "cell\t2\tNAME01", "key\tF6"},
                        "LOCAL/TAKUMO_M.fdb", kWrittenBackNext, u"明細書 1 行", "Bolt", nullptr},
        // M_2W replaced after the take-in: the line is kept in a file, the file this start wrote is
        // removed and the next start keeps it in one.
        UnstoredRestore{"ASheetOfAnotherCopy",
                        kBoltTyped + QStringList{"sql\tupdate WORK_STATE set COPY_NO=COPY_NO+1"},
                        "LOCAL/TAKUMO_M.fdb",
                        u"明細書の行はいまの見積から取り込んだ行ではないため、書き戻していません。"
                        u"行は作業用のデータベースに残っていて、原因を取り除いてから起動すると、"
                        u"見積にない行をファイルに残します。",
                        u"見積にない 1 行は「", "", "\"Bolt\""},
        // A line the engine refuses at every try: the next start still cannot write it back, and keeps it.
        UnstoredRestore{"ALineRefusedAtEveryTry",
                        kTwoLevels + kRefusedLine + kToDetail + typedLine(3, "Refused", "3", "pc", "150"),
                        "LOCAL", kWrittenBackNext, u"見積にない 1 行は「", "",
                        "\"Refused\",\"\",\"pc\",\"3\",\"3\",\"150\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

