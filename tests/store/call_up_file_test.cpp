// The call-up list file: the listed headers as cp932 lines with CR LF, comma- or TAB-separated by the name.
#include <gtest/gtest.h>

#include <QFile>

#include "call_up_fixture.h"
#include "common/globals.h"
#include "common/testing/message_script.h"
#include "os/cp932.h"
#include "sheets/sheet_globals.h"

namespace {

using namespace Qt::StringLiterals;

class CallUpFile : public CallUpFixture {
  protected:
    void SetUp() override {
        CallUpFixture::SetUp();
        addHeader(1, "NAME01,NAME02,KIN_01,KIN_02,KIN_05,ZEI_RITU,MITU_KU,E_DATE03,T_CD",
                  "'山田建設','\"特別\"工事',1000000,0,800000,10,1,'2025-04-03',55");
        addHeader(2, "NAME02", "'二番'");
    }
    // Answers the question and the save dialog, and returns the file's lines.
    QStringList write(const QString& name) {
        harness().script().expectSystemBox("確認", "ファイル出力しましますか。", ui::ModalResult::Yes);
        harness().script().expectFileDialog(ui::FileDialogKind::Save, areaPath(name));
        list().SpeedButton3->click();
        QFile f(areaPath(name));
        if (!f.open(QIODevice::ReadOnly)) return {"<no file>"};
        const QByteArray bytes = f.readAll();
        if (bytes.isEmpty()) return {};
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = text::Cp932::decode(bytes).split("\r\n");
        lines.removeLast();
        return lines;
    }
};

TEST_F(CallUpFile, ACsvNameGivesATitleLineAndTwentyOneQuotedCommaValuesPerHeader) {
    gExportHeader = 0;  // left so by an earlier export: this file still has its title line
    gExportQuote = 2;
    showList();
    const QStringList lines = write("a.csv");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              "\"見積番号\",\"見積日付\",\"得意先CD\",\"請負先名\",\"工事名称\",\"工事場所\","
              "\"見積有効期限\",\"備考１\","
              "\"備考２\",\"工事担当\",\"見積担当\",\"受注番号\",\"税抜見積金額\",\"値引金額\",\"消費税額\","
              "\"KIN_04\","
              "\"実行予算\",\"粗利益\",\"消費税率\",\"区分\",\"区分名\"");
    EXPECT_EQ(lines[1],
              "\"2\",\"\",\"\",\"\",\"二番\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
              "\"\",\"\",\"\","
              "\"\"");
    EXPECT_EQ(
        lines[2],
        "\"1\",\"25/04/03\",\"55\",\"山田建設\",\"\"\"特別\"\"工事\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
        "\"1,000,000\",\"\",\"\",\"\",\"800,000\",\"200,000\",\"10%\",\"1\",\"受注\"");
    EXPECT_EQ(gNoRecalc, 1);
    EXPECT_EQ(list().IBQuery1->recNo(), 1);
}

// A spreadsheet opening the file runs a value that begins with "=", "+", "-" or "@" as a formula: such a
// text gets an apostrophe before it and shows as text, while numbers, negative amounts among them, stay.
TEST_F(CallUpFile, TextsThatASpreadsheetWouldRunAsFormulasAreWrittenAsTextAndNumbersAsTheyStand) {
    addHeader(3, "NAME01,NAME02,NAME03,NAME04,NAME05,JU_BAN,KIN_01,T_CD",
              "'=HYPERLINK(\"http://x\")','+81 3','-工事','@SUM(A1)',' =x','-12',-1000,7");
    showList();
    QString third;
    for (const QString& line : write("f.csv"))
        if (line.startsWith("\"3\"")) third = line;
    const QStringList fields = third.mid(1, third.size() - 2).split("\",\"");
    ASSERT_EQ(fields.size(), 21) << third.toStdString();
    EXPECT_EQ(fields.mid(2, 10), QStringList({"7", "'=HYPERLINK(\"\"http://x\"\")", "'+81 3", u"'-工事"_s,
                                              "'@SUM(A1)", " =x", "", "", "", "'-12"}));
    EXPECT_EQ(fields[12], "-1,000");
    EXPECT_EQ(fields[17], "-1,000");
}

TEST_F(CallUpFile, OtherNamesGetTabsAndAnEmptyListAnEmptyFile) {
    showList();
    const QStringList lines = write("a.txt");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].split(u'\t').size(), 21);
    EXPECT_EQ(write("csvdir.Txt").size(), 3);
    EXPECT_TRUE(write("x.Csv")[0].contains(u'\t'));
    list().MITU_NO1->setText("99");
    list().SpeedButton1->click();
    EXPECT_TRUE(write("empty.csv").isEmpty());
    EXPECT_TRUE(QFile::exists(areaPath("empty.csv")));
}

TEST_F(CallUpFile, NoAndAFileThatCannotBeMadeWriteNothing) {
    showList();
    harness().script().expectSystemBox("確認", "ファイル出力しましますか。", ui::ModalResult::No);
    list().SpeedButton3->click();
    harness().script().expectSystemBox("確認", "ファイル出力しましますか。", ui::ModalResult::Yes);
    harness().script().expectFileDialog(ui::FileDialogKind::Save, areaPath("missing/a.csv"));
    common::testing::expectMessage(harness().script(), "missing/a.csv", 1);
    list().SpeedButton3->click();
    EXPECT_FALSE(QFile::exists(areaPath("missing/a.csv")));
    EXPECT_EQ(list().IBQuery1->recNo(), 1);
}

}  // namespace
