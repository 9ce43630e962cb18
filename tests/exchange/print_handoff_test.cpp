// The print command: the estimate brought up to date, the number file, the print date and the local copy of
// the stored estimate for the print program, the program started and asked to close again.
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include "common/testing/message_script.h"
#include "db/table.h"
#include "editor/globals.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "store/register_choice.h"
#include "store/store_globals.h"
#include "stored_estimates_fixture.h"
#include "ui/key.h"
#include "ui/status_bar.h"

namespace {

using namespace Qt::StringLiterals;

const QString kNotice =
    u"見積内容に変更がある場合は必ず登録してから印刷してください。\n\r登録しない場合は見積印刷に反映されません。"_s;
const QString kLineColumns =
    u"CNT,M_NO,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,J_KAZU,KIN_02,G_MODE,S_KETA,KEISAN_1,KEISAN_2,E_DATE03,E_DATE04"_s;

class PrintHandOff : public StoredEstimatesFixture {
  protected:
    void SetUp() override {
        StoredEstimatesFixture::SetUp();
        const QString program = exePath(u"RQ_07_SHEET.exe"_s);
        QFile::remove(program);
        ASSERT_TRUE(QFile::copy(QStringLiteral(PRINT_PROBE), program));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        gCurrentDir = QDir::currentPath();
        schema::addMissingColumns(local(), u"DAT_MITUMORI_H"_s, {{u"KU_ROCK"_s, u"SMALLINT"_s}});
    }
    void TearDown() override {
        if (gPrintProcess.pid() > 0) {
            ::kill(gPrintProcess.pid(), SIGKILL);
            ::waitpid(gPrintProcess.pid(), nullptr, 0);
            gPrintProcess.isRunning();
        }
        StoredEstimatesFixture::TearDown();
    }

    // Stored header 123 as another workstation registered it, an older version of it, its live lines 1 and 2
    // and a deleted line 3; local copies of 123 from an earlier print and of 124.
    void storeEstimate123() {
        runShared(
            {"insert into DAT_MITUMORI_H (M_NO,NAME01,E_DATE04) values (123,'旧','2024-01-01')",
             "insert into DAT_MITUMORI_H (M_NO,T_CD,CD_SITEN,NAME01,NAME05,MEMO01,MEMO02,MEMO03,MEMO26,"
             "TANTOU_CD1,KIN_04,KIN_06,ZEI_RITU,KU_TAX,MITU_KU,E_DATE01,E_DATE02,E_DATE03,PC_NAME,KU_ROCK) "
             "values (123,7,3,'顧客','備考','m','m2','memo3','memo26',4,1500,9,10,1,2,'2020-01-01',"
             "'2020-01-02','2024-05-01','WS1',1)"});
        addStoredLine(123,
                      "CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,J_KAZU,KIN_02,G_MODE,KEISAN_1,KEISAN_2,E_DATE03",
                      "1,1,0,0,'X''S邸',2.5,400,2,'k1','2*3','2024-04-01'");
        addStoredLine(123, "CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_02", "2,1,1,0,'型枠',null");
        addStoredLine(123, "CNT,L_KUBUN,NAME01,E_DATE04", "3,2,'消した行','2024-01-01'");
        runShared({"COMMIT"});
        runLocal(
            {"insert into DAT_MITUMORI_H (M_NO,NAME01) values (123,'前の控え')",
             "insert into DAT_MITUMORI_M (CNT,M_NO,NAME01) values (9,123,'前の行')",
             "insert into DAT_MITUMORI_M (CNT,M_NO,NAME01,E_DATE04) values (8,123,'消した控え','2024-01-01')",
             "insert into DAT_MITUMORI_H (M_NO,NAME01) values (124,'別')",
             "insert into DAT_MITUMORI_M (CNT,M_NO,NAME01) values (1,124,'別の行')"});
        // What the screen shows but nobody registered.
        addWorkingLine("CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_04", "1,1,0,0,'画面だけ',99");
        form().E_MITU_NO->setText("123");
    }

    QStringList localLines(int no) {
        QStringList lines;
        for (const Row& r :
             localRows(QStringLiteral("select %1 from DAT_MITUMORI_M where M_NO=%2 order by CNT")
                           .arg(kLineColumns)
                           .arg(no))) {
            QStringList values;
            for (const QString& c : kLineColumns.split(u',')) values << r.at(c);
            lines << values.join(u'|');
        }
        return lines;
    }
    QStringList printRuns(int atLeast = 1) {
        return siblingRuns(u"RQ_07_SHEET.exe"_s, atLeast).filter(u"ran"_s);
    }
    QString numberFile() {
        QFile f(exePath(u"見積印刷番号.TXT"_s));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex(' ')) : u"<none>"_s;
    }
    void answerNotice(int registerAnswer) {
        common::testing::expectMessage(harness().script(), kNotice, 1);
        common::testing::expectMessage(harness().script(), u"登録しますか？"_s, registerAnswer);
    }
    QString printDate(int no) {
        return sharedColumn(
                   QStringLiteral("select E_DATE01 - current_date from DAT_MITUMORI_H where E_DATE04 is "
                                  "null and M_NO=%1")
                       .arg(no))
            .value(0, u"<none>"_s);
    }
};

TEST_F(PrintHandOff, AnswerNoHandsTheStoredVersionToThePrintProgram) {
    storeEstimate123();
    const std::vector<Row> other = localRows("select * from DAT_MITUMORI_M where M_NO=124");
    answerNotice(2);
    press(ui::Key::f(11));

    EXPECT_FALSE(form().IBTransaction1->active());
    EXPECT_EQ(numberFile(), "31 32 33 0d 0a");
    EXPECT_EQ(printDate(123), "0");
    const std::vector<Row> header = localRows("select * from DAT_MITUMORI_H where M_NO=123");
    ASSERT_EQ(header.size(), 1u);
    const Row& h = header[0];
    EXPECT_EQ(h.at("NAME01"), u"顧客"_s);
    EXPECT_EQ(h.at("NAME05"), u"備考"_s);
    EXPECT_EQ(h.at("MEMO03"), "memo3");
    EXPECT_EQ(h.at("MEMO26"), "memo26");
    EXPECT_EQ(h.at("T_CD"), "7");
    EXPECT_EQ(h.at("TANTOU_CD1"), "4");
    EXPECT_EQ(h.at("KIN_04"), "1500");
    EXPECT_EQ(h.at("MITU_KU"), "2");
    EXPECT_EQ(h.at("E_DATE03"), "2024/05/01");
    for (const char* empty : {"CD_SITEN", "MEMO01", "MEMO02", "KIN_06", "KU_TAX", "E_DATE01", "E_DATE02",
                              "E_DATE04", "PC_NAME", "KU_ROCK"})
        EXPECT_EQ(h.at(QString::fromLatin1(empty)), "") << empty;
    EXPECT_EQ(localLines(123), QStringList({u"1|123|1|0|0|X'S邸|2.5|400|2|||2*3|2024/04/01|"_s,
                                            u"2|123|1|1|0|型枠||||||||"_s}));
    EXPECT_EQ(localRows("select * from DAT_MITUMORI_M where M_NO=124"), other);
    EXPECT_EQ(localColumn("select NAME01 from DAT_MITUMORI_H where M_NO=124"), QStringList{u"別"_s});
    EXPECT_EQ(localColumn("select M_NO from M_1"), QStringList{"123"});
    EXPECT_EQ(printRuns(), QStringList{"ran\t3132330D0A"});
    EXPECT_EQ(gLaunchTarget, "RQ_07_SHEET.exe");
    EXPECT_FALSE(form().ProgressBar1->visible());
    EXPECT_EQ(gFocusHold, 0);
    EXPECT_EQ(focusedName(), "NEN01");
}

TEST_F(PrintHandOff, LinesOfEqualCountKeepTheirStoredOrder) {
    runShared({"insert into DAT_MITUMORI_H (M_NO,NAME01) values (5,'客')"});
    for (const char* values : {"2,'二つ目の先'", "1,'一'", "2,'二つ目の後'", "null,'番号なし'"})
        addStoredLine(5, "CNT,NAME01", QString::fromUtf8(values));
    runShared({"COMMIT"});
    addWorkingLine("CNT,NAME01", "1,'a'");
    form().E_MITU_NO->setText("5");
    answerNotice(2);
    press(ui::Key::f(11));
    EXPECT_EQ(localColumn("select NAME01 from DAT_MITUMORI_M where M_NO=5 order by RDB$DB_KEY"),
              QStringList({u"番号なし"_s, u"一"_s, u"二つ目の先"_s, u"二つ目の後"_s}));
}

// F11 and the menu item on the detail page: each page on the way back writes back the sheet it leaves, so
// the detail line changed there reaches the cover's total.
class PrintFromDetail : public PrintHandOff, public ::testing::WithParamInterface<bool> {};

TEST_P(PrintFromDetail, StepsBackPageByPageBeforeTheCoverIsSummed) {
    auto line = [&](const char* values) {
        addWorkingLine("CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,J_KAZU,M_KAZU,KIN_02,KIN_04,KIN_01,KIN_03",
                       values);
    };
    line("1,1,0,0,'躯体工事',1,1,1000,1000,0,0");
    line("2,1,1,0,'型枠',1,1,1000,1000,0,0");
    line("3,1,1,1,'合板',10,10,100,1000,0,0");
    line("4,2,0,0,'仕上工事',1,1,500,500,0,0");
    form().PageControl1->setActivePage(form().TabSheet2);
    form().PageControl1->setActivePage(form().TabSheet3);
    form().PageControl1->setActivePage(form().TabSheet4);
    db::Table& detail = *DM2->IBT_03;
    ASSERT_EQ(detail.fieldByName("NAME01").asString(), u"合板"_s);
    detail.edit();
    detail.fieldByName("KIN_02").setFloat(300);
    detail.fieldByName("KIN_04").setFloat(3000);
    detail.post();
    harness().trace().clear();

    common::testing::expectMessage(harness().script(), u"登録してください。"_s, 1);
    if (GetParam())
        press(ui::Key::f(11));
    else
        form().Print1->click();

    EXPECT_EQ(form().PageControl1->activePage(), form().TabSheet1);
    EXPECT_EQ(form().E_KIN_01->text(), "3,500");
    QStringList shown;
    for (const QString& e : harness().trace().entries())
        if (e.startsWith(u"Form1.TabSheet"_s) && e.endsWith(u".onShow"_s)) shown << e;
    EXPECT_EQ(shown,
              QStringList({"Form1.TabSheet3.onShow", "Form1.TabSheet2.onShow", "Form1.TabSheet1.onShow"}));
    EXPECT_EQ(numberFile(), "<none>");
    EXPECT_EQ(gFocusHold, 0);
}

INSTANTIATE_TEST_SUITE_P(Triggers, PrintFromDetail, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "F11" : "MenuItem"; });

TEST_F(PrintHandOff, AnEstimateWithoutLinesOrNumberStopsWithNothingHandedOver) {
    form().E_MITU_NO->setText("123");
    form().SB11->click();  // no line: silent
    addWorkingLine("CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01", "1,1,0,0,'a'");
    form().E_MITU_NO->setText("");
    common::testing::expectMessage(harness().script(), u"登録してください。"_s, 1);
    form().SB11->click();
    EXPECT_EQ(numberFile(), "<none>");
    EXPECT_TRUE(localRows("select * from DAT_MITUMORI_H").empty());
    EXPECT_EQ(printRuns(0), QStringList{});
    EXPECT_EQ(gFocusHold, 0);
}

TEST_F(PrintHandOff, RegisteringUnderANewNumberPrintsThatNumberWithoutACopy) {
    storeEstimate123();
    Form_kakunin = harness().createForm<TForm_kakunin>(u"Form_kakunin"_s);
    form().E_KOUJI_NAME->setText(u"新築"_s);
    answerNotice(1);
    harness().script().expectForm<TForm_kakunin>("Form_kakunin",
                                                 [](TForm_kakunin& k) { k.SpeedButton2->userClick(); });
    common::testing::expectMessage(harness().script(), u"本日日付をセットしますか？"_s, 2);
    common::testing::expectMessage(harness().script(), u"登録しました。"_s, 1);
    press(ui::Key::f(11));
    Form_kakunin = nullptr;

    const QString number = form().E_MITU_NO->text();
    ASSERT_NE(number, "123");
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(printDate(number.toInt()), "0");
    EXPECT_NE(printDate(123), "0");
    const QByteArray bytes = (number + "\r\n").toLatin1();
    EXPECT_EQ(numberFile(), QString::fromLatin1(bytes.toHex(' ')));
    EXPECT_EQ(printRuns(), QStringList{"ran\t" + QString::fromLatin1(bytes.toHex().toUpper())});
    // The register's own copy (locked, the lines on the screen), which the print copy would not leave.
    EXPECT_EQ(localColumn("select KU_ROCK from DAT_MITUMORI_H where M_NO=" + number), QStringList{"1"});
    EXPECT_EQ(localColumn("select NAME01 from DAT_MITUMORI_M where M_NO=" + number),
              QStringList{u"画面だけ"_s});
    EXPECT_EQ(localColumn("select NAME01 from DAT_MITUMORI_H where M_NO=123"), QStringList{u"前の控え"_s});
}

TEST_F(PrintHandOff, ARefusedRegistrationPrintsTheStoredVersion) {
    storeEstimate123();
    form().E_KOUJI_NAME->setText(u"新築"_s);
    answerNotice(1);
    common::testing::expectMessage(harness().script(), u"上書きするには、ロックを解除して下さい!"_s, 1);
    press(ui::Key::f(11));
    EXPECT_EQ(gRegisterFailed, 1);
    EXPECT_EQ(localColumn("select NAME01 from DAT_MITUMORI_H where M_NO=123"), QStringList{u"顧客"_s});
    EXPECT_EQ(localLines(123).size(), 2);
    EXPECT_EQ(numberFile(), "31 32 33 0d 0a");
    EXPECT_EQ(printRuns(), QStringList{"ran\t3132330D0A"});
}

TEST_F(PrintHandOff, AFailedCopyKeepsTheEarlierCopyAndStartsNothing) {
    // A local line table of an older program, too narrow for a stored name.
    local().close();
    local().sql().clear();
    runLocal({"drop table DAT_MITUMORI_M"});
    runLocal(
        {"create table DAT_MITUMORI_M (CNT INTEGER, M_NO INTEGER, L_KUBUN SMALLINT, M_KUBUN SMALLINT, "
         "S_KUBUN INTEGER, BL_KUBUN SMALLINT, BM_KUBUN SMALLINT, BS_KUBUN INTEGER, S_KETA SMALLINT, "
         "NAME01 VARCHAR(5), NAME02 VARCHAR(80), NAME03 VARCHAR(80), B_CD VARCHAR(20), TAN VARCHAR(12), "
         "J_KAZU DOUBLE PRECISION, M_KAZU DOUBLE PRECISION, KIN_01 DOUBLE PRECISION, KIN_02 DOUBLE "
         "PRECISION, "
         "KIN_03 DOUBLE PRECISION, KIN_04 DOUBLE PRECISION, KIN_05 DOUBLE PRECISION, KIN_06 DOUBLE "
         "PRECISION, "
         "G_MODE DOUBLE PRECISION, KAMOKU SMALLINT, S_CD INTEGER, KEISAN_1 VARCHAR(255), KEISAN_2 "
         "VARCHAR(255), "
         "KU_S_KETA SMALLINT, KU_TAX SMALLINT, KU_TAX_K SMALLINT, S_NAME VARCHAR(20), E_DATE01 DATE, "
         "E_DATE02 DATE, E_DATE03 DATE, E_DATE04 DATE, PC_NAME VARCHAR(40))"});
    storeEstimate123();
    addStoredLine(123, "CNT,NAME01", u"4,'とても長い名前の行'"_s);
    runLocal({"delete from DAT_MITUMORI_M where M_NO=123",
              "insert into DAT_MITUMORI_M (CNT,M_NO,NAME01) values (9,123,'前')"});
    answerNotice(2);
    common::testing::expectMessage(harness().script(), u"印刷の準備ができなかったため"_s, 1);
    press(ui::Key::f(11));
    EXPECT_EQ(localColumn("select NAME01 from DAT_MITUMORI_H where M_NO=123"), QStringList{u"前の控え"_s});
    EXPECT_EQ(localColumn("select NAME01 from DAT_MITUMORI_M where M_NO=123"), QStringList{u"前"_s});
    EXPECT_EQ(printRuns(0), QStringList{});
    EXPECT_FALSE(form().ProgressBar1->visible());
    EXPECT_EQ(gFocusHold, 0);
}

TEST_F(PrintHandOff, ANumberWithoutAStoredHeaderIsNamedAndChangesNothing) {
    storeEstimate123();
    form().E_MITU_NO->setText("124");
    answerNotice(2);
    common::testing::expectMessage(harness().script(), u"見積番号 124 の登録済みの見積が見つからない"_s, 1);
    press(ui::Key::f(11));
    EXPECT_EQ(localColumn("select NAME01 from DAT_MITUMORI_H where M_NO=124"), QStringList{u"別"_s});
    EXPECT_EQ(localColumn("select NAME01 from DAT_MITUMORI_M where M_NO=124"), QStringList{u"別の行"_s});
    EXPECT_EQ(printRuns(0), QStringList{});
}

TEST_F(PrintHandOff, ComingBackToTheCoverAsksTheRunningPrintProgramToCloseOnce) {
    storeEstimate123();
    answerNotice(2);
    press(ui::Key::f(11));
    ASSERT_EQ(printRuns().size(), 1);
    ASSERT_EQ(gPrintProcess.closeRequests(), 0);

    form().PageControl1->setActivePage(form().TabSheet2);
    const int afterSheet = gPrintProcess.closeRequests();
    EXPECT_EQ(afterSheet, 1) << "the sheet page's show";
    form().TUKI01->setText("13");
    harness().clickTab(*form().TabSheet1);
    EXPECT_EQ(gPrintProcess.closeRequests(), afterSheet + 1);
    EXPECT_EQ(focusedName(), "NEN01");
    EXPECT_EQ(form().TUKI01->text(), QString::number(QDate::currentDate().month()));
    EXPECT_EQ(form().StatusBar1->simpleText(), form().NEN01->hint());
    harness().click(*form().E_TOKUISAKI_NAME);
    harness().click(*form().NEN01);
    EXPECT_EQ(gPrintProcess.closeRequests(), afterSheet + 1);
    EXPECT_EQ(siblingRuns(u"RQ_07_SHEET.exe"_s, 3).filter(u"close"_s).size(), 2);
}

TEST_F(PrintHandOff, APrintProgramThatCannotStartIsNamedWithWhereItWasLookedForAndTheHandOffStays) {
    const QString program = exePath(u"RQ_07_SHEET.exe"_s);
    const struct {
        const char* name;
        bool present;  // without its execute permission
        QString reason;
    } cases[] = {{"missing", false, u"が見つかりません。"_s},
                 {"not_executable", true, u"は実行できるファイルではありません。"_s}};
    storeEstimate123();
    for (const auto& c : cases) {
        QFile::remove(program);
        if (c.present) {
            QFile f(program);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QFile::remove(exePath(u"見積印刷番号.TXT"_s));
        runLocal({"delete from DAT_MITUMORI_M where M_NO=123"});
        answerNotice(2);
        common::testing::expectMessage(
            harness().script(),
            u"印刷の準備はできましたが、見積印刷を起動できませんでした。\r\n見積印刷の"
            u"プログラム「RQ_07_SHEET.exe」"_s +
                c.reason + u"\r\n探した場所: "_s + program,
            1);
        press(ui::Key::f(11));
        EXPECT_EQ(numberFile(), "31 32 33 0d 0a") << c.name;
        EXPECT_EQ(printDate(123), "0") << c.name;
        EXPECT_EQ(localLines(123).size(), 2) << c.name;
        EXPECT_FALSE(gPrintProcess.isRunning()) << c.name;
        EXPECT_EQ(focusedName(), "NEN01") << c.name;
        EXPECT_EQ(gFocusHold, 0) << c.name;
    }
}

TEST_F(PrintHandOff, EnteringTheCoverFromASheetBringsTheMonthIntoForm) {
    const QString month = QString::number(QDate::currentDate().month());
    const struct {
        const char* typed;
        QString shown;
    } cases[] = {{"0", ""}, {"x", ""}, {"13", month}, {"7", "7"}, {"", ""}};
    for (const auto& c : cases) {
        harness().clickTab(*form().TabSheet2);
        form().TUKI01->setText(QString::fromLatin1(c.typed));
        harness().clickTab(*form().TabSheet1);
        EXPECT_EQ(form().TUKI01->text(), c.shown) << c.typed;
        EXPECT_EQ(focusedName(), "NEN01") << c.typed;
        EXPECT_EQ(form().NEN01->color(), ui::colors::FocusPink) << c.typed;
        EXPECT_EQ(form().StatusBar1->simpleText(), form().NEN01->hint()) << c.typed;
    }
}

}  // namespace
