// "取込開始", "対応CD登録" and "対応CD呼出" of the file import: the records converted into BUSAI_SEL, the
// notice of the records left out, the stored mapping and what a failure leaves.
#include <gtest/gtest.h>

#include <QFile>

#include "common/testing/message_script.h"
#include "db/query.h"
#include "db/table.h"
#include "file_import_fixture.h"
#include "materials/material_globals.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace {

using namespace Qt::StringLiterals;

class ImportRun : public FileImportFixture {
  protected:
    // Types the code into the row of the field as a user does, staying in the row.
    static void typeCode(TBZAI_CMV& d, int field, const QString& code) {
        db::Table& t = *d.IBTable1;
        t.first();
        t.moveBy(field - 1);
        t.edit();
        t.fieldByName("CD2").setText(code);
    }
    void expectNotice(const QString& text) { common::testing::expectMessage(harness().script(), text, 1); }
    QStringList handedOver() {
        return localRows(
            "select CNT, NAME01, NAME02, NAME03, B_CD, TAN, J_KAZU, M_KAZU, KIN_01, KIN_02, KIN_03, KIN_04, "
            "KAMOKU, "
            "S_CD, S_NAME, L_KUBUN, M_KUBUN, S_KUBUN from BUSAI_SEL order by CNT");
    }
};

TEST_F(ImportRun, RecordsBecomeNumberedHandOverRowsAndTheShortOnesAreNamedInTheNotice) {
    writeWorkingCopy({u"名称,数量,単価,科目"_s, u"\"ﾎﾞﾙﾄ,M12\",10,\"1,234\",12"_s,
                      u"ナット,▲5,100,\"1,234\""_s, u"ワッシャ,3"_s, u"座金 大,2,50,7"_s});
    QString previewOfLine4;
    showDialog([&](TBZAI_CMV& d) {
        for (int i = 0; i < 3; ++i) d.SpeedButton5->click();
        previewOfLine4 = mapping().value(0).section('|', 2, 2);
        expectNotice(u"取り込みませんでした。\r\n3"_s);
        harness().click(*d.SpeedButton1);
        EXPECT_NE(d.modalResult(), 0);  // the run closed the dialog
    });
    EXPECT_EQ(previewOfLine4, u"座金大"_s);
    EXPECT_EQ(handedOver(),
              QStringList({u"1|ﾎﾞﾙﾄ,M12||||||10||1234|||12|||||"_s, u"2|ナット||||||-5||100|||1234|||||"_s,
                           u"3|座金 大||||||2||50|||7|||||"_s}));
    EXPECT_EQ(gImportRecord, 5);
}

TEST_F(ImportRun, ConversionsCutTextsToTheirBoxAndColumnAndReadEmptyNumbersAsZero) {
    // Tab-delimited; every target but 原価 and 実行数量 mapped by its title.
    writeWorkingCopy(
        {u"№\t名称\t摘要\t単位\t数量\t単価\t備考\t科目\t発注先ＣＤ\t発注先名\t部材CD"_s,
         u"7\t%1\t\tmmmmmmmmmmmmmmmm\t \t\t%2\t\t　\t%3\t%4"_s.arg(
             QString(30, u'あ'), u"ab cd ef gh ij kl mn op qr st uv"_s, QString(25, u'発'), QString(25, 'B')),
         u"\t\t\t\t\t\t\t99999\t\t\t"_s});
    showDialog([&](TBZAI_CMV& d) {
        expectNotice(u"取り込みませんでした。\r\n2"_s);
        d.SpeedButton1->click();
    });
    // 名称 keeps the 22 full-width characters of the wide box's first line, 摘要 stays empty, the unit the 13
    // of the narrow box cut to its 12, 備考 its first words as the box shows them, 発注先名 and 部材CD their
    // 20; empty numbers (blanks only among them) are 0.
    EXPECT_EQ(handedOver(),
              QStringList({u"1|"_s + QString(22, u'あ') + u"||ab cd ef gh ij kl mn |"_s + QString(20, 'B') +
                           u"|mmmmmmmmmmmm||0||0|||0|0|"_s + QString(20, u'発') + u"|||"_s}));
}

TEST_F(ImportRun, FullWidthDigitsReadAndNumbersThatDoNotReadOrAreTooLargeAreNamedWithTheirRecords) {
    writeWorkingCopy({u"名称,数量,単価,実行数量,原価,科目"_s,
                      u"全角,１２,\"▲１，２３４．５\",,,\"　１２　\""_s, u"非数,1,NaN,,,"_s,
                      u"無限,1e309,1,,,"_s, u"科目,1,1,,,abc"_s, u"大きい単価,1,1e300,,,"_s,
                      u"大きい金額,100000000,100000000,,,"_s, u"大きい原価,1,1,100000000,100000000,"_s,
                      u"普通,3,100,,,"_s, u"長い,1,%1,,,"_s.arg(QString(100, 'x'))});
    showDialog([&](TBZAI_CMV& d) {
        expectNotice(
            u"次のレコード№は数値として読めないか大きすぎる値があるため、取り込みませんでした。\r\n"
            u"2（単価「NaN」）, 3（見積数量「1e309」）, 4（科目「abc」）, 5（単価「1e300」）, "
            u"6（見積数量×単価）, 7（実行数量×原価）, 9（単価「xxxxxxxxxxxxxxxxxxxx…」）"_s);
        d.SpeedButton1->click();
    });
    EXPECT_EQ(
        localRows("select CNT, NAME01, M_KAZU, KIN_02, J_KAZU, KIN_01, KAMOKU from BUSAI_SEL order by CNT"),
        QStringList({u"1|全角|12|-1234.5|0|0|12"_s, u"2|普通|3|100|0|0|0"_s}));
}

TEST_F(ImportRun, AFileThatIsNotShiftJisIsRefusedSayingHowToSaveItAndOneWithAMarkReads) {
    addEstimate();
    for (int i = 0; i < 3; ++i) press(ui::Key::f(6));
    const QStringList before = localRows("select CNT, NAME01, M_KAZU, KIN_02 from M_2W3 order by CNT");
    const QByteArray text = u"名称,数量,単価\r\nボルト,10,120\r\n"_s.toUtf8();
    writeUserFile("u.csv", text);
    expectNotice(u"読み込みますか"_s);
    harness().script().expectFileDialog(ui::FileDialogKind::Open, userFile("u.csv"));
    expectNotice(
        u"ファイル「%1」を読み込めませんでした。\r\nファイルの文字コードがShift-JISではないため読み込め"
        u"ません。ファイルをShift-JIS、またはBOM付きのUTF-8で保存し直してから読み込んでください。"_s.arg(
            userFile("u.csv")));
    press(ui::Key::f(12));
    harness().script().verifyDone();
    EXPECT_EQ(localRows("select CNT, NAME01, M_KAZU, KIN_02 from M_2W3 order by CNT"), before);

    writeUserFile("u.csv", "\xEF\xBB\xBF" + text);
    expectNotice(u"読み込みますか"_s);
    harness().script().expectFileDialog(ui::FileDialogKind::Open, userFile("u.csv"));
    harness().script().expectForm<TBZAI_CMV>(u"BZAI_CMV"_s, [](TBZAI_CMV& d) { d.SpeedButton1->click(); });
    press(ui::Key::f(12));
    EXPECT_EQ(localRows("select CNT, NAME01, M_KAZU, KIN_02 from M_2W3 order by CNT").value(0),
              u"1|ボルト|10|120"_s);
}

TEST_F(ImportRun, WithNothingMappedEveryRecordGivesAnEmptyLineInFileOrder) {
    writeWorkingCopy({u"品名,数"_s, u"a,1"_s, u""_s, u"c,3"_s});
    showDialog([&](TBZAI_CMV& d) { d.SpeedButton1->click(); });
    EXPECT_EQ(localRows("select CNT, NAME01, M_KAZU from BUSAI_SEL order by CNT"),
              QStringList({"1||", "2||", "3||"}));
}

TEST_F(ImportRun, OnlyATitleLineImportsNothingUnlessItIsData) {
    writeWorkingCopy({u"名称,備考"_s});
    showDialog([&](TBZAI_CMV& d) {
        d.SpeedButton1->click();
        EXPECT_NE(d.modalResult(), 0);
    });
    EXPECT_EQ(handedOver(), QStringList());
    showDialog([&](TBZAI_CMV& d) {
        d.CheckBox1->setChecked(true);
        d.SpeedButton1->click();
    });
    EXPECT_EQ(handedOver(), QStringList({u"1|名称||備考"_s + QString(14, '|')}));
}

TEST_F(ImportRun, FromF12ToTheSheetTheRecordsStandInFrontOfTheCurrentLineAndReachTheBreakdown) {
    addEstimate();
    for (int i = 0; i < 3; ++i) press(ui::Key::f(6));
    ASSERT_EQ(form->PageControl1->activePage(), form->TabSheet4);
    writeUserLines("x.csv", {u"名称,数量,単価"_s, u"ボルト,10,120"_s, u"ナット,20,30"_s});
    expectNotice(u"読み込みますか"_s);
    harness().script().expectFileDialog(ui::FileDialogKind::Open, userFile("x.csv"));
    harness().script().expectForm<TBZAI_CMV>(u"BZAI_CMV"_s, [](TBZAI_CMV& d) { d.SpeedButton1->click(); });
    press(ui::Key::f(12));
    EXPECT_EQ(localRows("select CNT, NAME01, M_KAZU, KIN_02 from M_2W3 order by CNT"),
              QStringList(
                  {u"1|ボルト|10|120"_s, u"2|ナット|20|30"_s, u"3|掘削|10|1500"_s, u"4|残土処分|5|2000"_s}));
    harness().clickTab(*form->TabSheet3);
    EXPECT_EQ(localRows("select KIN_04 from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=0"),
              QStringList({"26800"}));
}

TEST_F(ImportRun, AStoredMappingIsRecalledByPositionAtTheNextShowing) {
    writeWorkingCopy({u"名称,数量,単価,備考"_s, u"a,1,2,r"_s});
    showDialog([&](TBZAI_CMV& d) {
        typeCode(d, 1, "3");
        typeCode(d, 2, "6");
        typeCode(d, 4, "");   // 備考 unmapped: stored as 0
        typeCode(d, 3, "8");  // still in the row when the key is pressed
        d.SpeedButton2->click();
    });
    EXPECT_EQ(sharedRows("select CD, CD2 from CMV_M order by CD"), QStringList({"1|3", "2|6", "3|8", "4|0"}));

    writeWorkingCopy({u"x,y,z,w,科目"_s, u"1,2,3,4,5"_s});
    QStringList recalled;
    showDialog([&](TBZAI_CMV& d) {
        typeCode(d, 1, "9");  // dropped by the recall
        d.SpeedButton3->click();
        recalled = mapping();
        EXPECT_EQ(d.IBTable1->recNo(), 1);
    });
    EXPECT_EQ(recalled, QStringList({u"1|x|1||3|摘要"_s, u"2|y|2||6|実行数量"_s, u"3|z|3||8|原価"_s,
                                     u"4|w|4|||"_s, u"5|科目|5|科目|10|科目"_s}));
}

TEST_F(ImportRun, AStoreReplacesWhatAnotherWorkstationStoredSinceTheShowing) {
    writeWorkingCopy({u"名称,単価"_s});
    showDialog([&](TBZAI_CMV& d) {
        runShared("insert into CMV_M (CD, CD2) values (7, 7)");
        d.SpeedButton2->click();
    });
    EXPECT_EQ(sharedRows("select CD, CD2 from CMV_M order by CD"), QStringList({"1|2", "2|7"}));
}

TEST_F(ImportRun, AFailedStoreKeepsTheOldMapping) {
    runShared("CREATE TABLE CMV_M (CD SMALLINT, CD2 SMALLINT)");
    runShared("insert into CMV_M values (1, 5)");
    runShared("insert into CMV_M values (2, 6)");
    runShared("CREATE EXCEPTION STORE_REFUSED 'injected store fault'");
    runShared(
        "CREATE TRIGGER CMV_M_REFUSE FOR CMV_M BEFORE INSERT AS BEGIN IF (NEW.CD = 2) THEN EXCEPTION "
        "STORE_REFUSED; END");
    writeWorkingCopy({u"名称,単価"_s});
    showDialog([&](TBZAI_CMV& d) {
        harness().script().expectError(u"injected store fault"_s);
        harness().click(*d.SpeedButton2);
    });
    EXPECT_EQ(sharedRows("select CD, CD2 from CMV_M order by CD"), QStringList({"1|5", "2|6"}));
}

TEST_F(ImportRun, ACopyIntoTheHandOverTableThatFailsLeavesItEmptyTheSheetUnchangedAndTheDialogOpen) {
    addEstimate();
    for (int i = 0; i < 3; ++i) press(ui::Key::f(6));
    run("CREATE EXCEPTION HAND_OVER_REFUSED 'injected hand-over fault'");
    run("CREATE TRIGGER BUSAI_SEL_REFUSE FOR BUSAI_SEL BEFORE INSERT AS BEGIN IF (NEW.CNT = 2) THEN "
        "EXCEPTION "
        "HAND_OVER_REFUSED; END");
    const QStringList before = localRows("select CNT, NAME01, M_KAZU, KIN_02 from M_2W3 order by CNT");
    writeUserLines("x.csv", {u"名称,数量"_s, u"a,1"_s, u"b,2"_s, u"c,3"_s});
    expectNotice(u"読み込みますか"_s);
    harness().script().expectFileDialog(ui::FileDialogKind::Open, userFile("x.csv"));
    harness().script().expectForm<TBZAI_CMV>(u"BZAI_CMV"_s, [&](TBZAI_CMV& d) {
        expectNotice(u"injected hand-over fault"_s);
        harness().click(*d.SpeedButton1);
        EXPECT_EQ(d.modalResult(), 0);
        EXPECT_EQ(localRows("select count(*) as n from BUSAI_SEL"), QStringList({"0"}));
        d.close();
    });
    press(ui::Key::f(12));
    EXPECT_EQ(localRows("select CNT, NAME01, M_KAZU, KIN_02 from M_2W3 order by CNT"), before);
}

}  // namespace
