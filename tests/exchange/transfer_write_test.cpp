// "→　見積転送": the transfer file written from the cover and M_2W, byte for byte, and what a failure leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "common/globals.h"
#include "common/testing/message_script.h"
#include "editor/globals.h"
#include "exchange/cover_text_block.h"
#include "os/line_list.h"
#include "transfer_fixture.h"

namespace {

class TransferWrite : public TransferFixture {
  protected:
    // The line of the example estimate: a summary line with a quantity, a negative unit price, a tiny amount
    // and the subtotal mark; as the last record it ends with the count of records, 1.
    void addExampleLine() {
        addWorkingLine({"CNT=1", "M_NO=123", "L_KUBUN=1", "M_KUBUN=0", "S_KUBUN=0", "NAME01='基礎'",
                        "TAN='式'", "M_KAZU=0.5", "KIN_02=-1234.75", "KIN_04=0.000001", "G_MODE=2",
                        "KU_S_KETA=-999"});
    }
    static QByteArray exampleRecord() {
        return QByteArray::fromHex(
            "3109313233093109300930090909098AEE9162090909098EAE0909302E3509092D313233342E37350909314"
            "52D360909093209090909092D39393909090909090909"
            "09310D0A");
    }
    // The bytes of the file after its first `coverLines` lines.
    static QByteArray afterCover(const QByteArray& file, int coverLines) {
        qsizetype at = 0;
        for (int i = 0; i < coverLines; ++i) at = file.indexOf("\r\n", at) + 2;
        return file.mid(at);
    }
};

TEST_F(TransferWrite, WritesTheCoverBlockThenEachLineAsItsTextsWithoutATitleLine) {
    form().E_MITU_NO->setText("123");
    form().E_KOUJI_NAME->setText(QStringLiteral(u"㈱髙橋邸新築工事"));
    addExampleLine();
    ASSERT_EQ(gExportHeader, 1);  // the first export since the start

    writeTransfer(userPath("x.mit"));
    const QByteArray file = bytesOf(userPath("x.mit"));
    const QStringList lines = text::LineList::fromFile(userPath("x.mit")).lines();
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines.mid(0, 28), exchange::CoverTextBlock(form()));
    EXPECT_EQ(lines[7], QStringLiteral(u"㈱髙橋邸新築工事"));
    EXPECT_EQ(afterCover(file, 28), exampleRecord());
    // The title request stays for the next export.
    EXPECT_EQ(gExportHeader, 1);
    EXPECT_EQ(gExportComma, 0);
    EXPECT_EQ(gExportQuote, 2);
    // The work files stay beside the local database.
    EXPECT_EQ(bytesOf(areaPath("LOCAL/TENSOU.MIT")), file);
    EXPECT_EQ(afterCover(bytesOf(areaPath("LOCAL/TENSOU.CSV")), 0), exampleRecord());
}

// The work files hold the estimate's lines and cover: they get the databases' mode, not the umask's.
TEST_F(TransferWrite, TheWorkFilesOfBothDirectionsGetTheDatabasesMode) {
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
    };
    addExampleLine();
    writeTransfer(userPath("x.MIT"));
    EXPECT_EQ(modeOf(areaPath("LOCAL/TENSOU.CSV")), 0660u);
    EXPECT_EQ(modeOf(areaPath("LOCAL/TENSOU.MIT")), 0660u);
    readTransfer(userPath("x.MIT"));
    EXPECT_EQ(modeOf(areaPath("LOCAL/TENSOU.CSV")), 0660u);
}

TEST_F(TransferWrite, WritesTheLongFormWhenTheNameHoldsTheCapitalExtension) {
    form().E_BIKOU3->setText("m3");
    form().E_BIKOU26->setText("m26");
    addExampleLine();
    writeTransfer(userPath("x.MIZ"));
    const QStringList lines = text::LineList::fromFile(userPath("x.MIZ")).lines();
    ASSERT_EQ(lines.size(), 53);
    EXPECT_EQ(lines[28], "m3");
    EXPECT_EQ(lines[51], "m26");
    EXPECT_EQ(afterCover(bytesOf(userPath("x.MIZ")), 52), exampleRecord());
}

TEST_F(TransferWrite, ListsTheLinesByTheirLevelsThenTheirPlaceAnEmptyLevelFirst) {
    // CNT, L_KUBUN, M_KUBUN, S_KUBUN, stored in another order than the file's.
    const char* const stored[][4] = {{"5", "2", "0", "0"}, {"3", "1", "1", "0"},    {"9", "1", "0", "0"},
                                     {"1", "1", "1", "0"}, {"2", "1", "1", "2"},    {"7", "1", "1", "null"},
                                     {"4", "1", "1", "10"}};
    for (const auto& l : stored)
        addWorkingLine({QStringLiteral("CNT=") + l[0], QStringLiteral("L_KUBUN=") + l[1],
                        QStringLiteral("M_KUBUN=") + l[2], QStringLiteral("S_KUBUN=") + l[3]});
    writeTransfer(userPath("order.MIT"));
    QStringList places;
    for (const QString& record : text::LineList::fromFile(userPath("order.MIT")).lines().mid(28))
        places << record.section('\t', 0, 0);
    EXPECT_EQ(places, QStringList({"9", "7", "1", "3", "2", "4", "5"}));
}

TEST_F(TransferWrite, AnEstimateWithoutLinesIsItsCoverAlone) {
    writeTransfer(userPath("empty.MIZ"));
    EXPECT_EQ(text::LineList::fromFile(userPath("empty.MIZ")).count(), 52);
    EXPECT_EQ(gExportHeader, 1);
}

TEST_F(TransferWrite, ReplacesAnExistingFileWithoutAQuestion) {
    writeBytes(userPath("x.MIT"), "old");
    writeTransfer(userPath("x.MIT"));
    EXPECT_EQ(text::LineList::fromFile(userPath("x.MIT")).count(), 28);
}

TEST_F(TransferWrite, ProposesTheNumberWithTheLongExtensionAndChangesNothingWhenCancelled) {
    form().E_MITU_NO->setText("12/../3");
    harness().script().expectFileDialogCancel(ui::FileDialogKind::Save);
    form().N32->click();
    EXPECT_EQ(form().SaveDialog1->fileName, "123.MIZ");
    EXPECT_EQ(form().SaveDialog1->filter, "MIT File  MIZ|*.MIZ|MIT|*.MIT");
    EXPECT_EQ(form().SaveDialog1->defaultExt, "MIZ");
    EXPECT_FALSE(QFile::exists(areaPath("LOCAL/TENSOU.MIT")));
    EXPECT_EQ(focusedName(), "NEN01");
}

TEST_F(TransferWrite, AFailureIsShownOnceAndLeavesTheChosenFileAsItWas) {
    writeBytes(userPath("keep.MIZ"), "old");
    // A character no CP932 file can hold.
    form().E_KOUJI_NAME->setText(QStringLiteral(u"家🏠"));
    QDir::setCurrent(userPath(""));
    writeTransfer(userPath("keep.MIZ"), QStringLiteral(u"転送ファイルを作成できませんでした。"));
    EXPECT_EQ(bytesOf(userPath("keep.MIZ")), "old");
    EXPECT_EQ(QDir::currentPath(), gCurrentDir);
}

// An estimate of an older database holding an amount of 16 digits: the reader refuses such a file, so the
// writer names the line and the column and writes nothing.
TEST_F(TransferWrite, AValueTheReaderRefusesIsNamedByLineAndColumnAndNothingIsWritten) {
    writeBytes(userPath("keep.MIZ"), "old");
    addWorkingLine({"CNT=1", "L_KUBUN=1", "M_KUBUN=0", "S_KUBUN=0", "NAME01='外構'", "M_KAZU=1", "KIN_02=5"});
    addWorkingLine({"CNT=1", "L_KUBUN=1", "M_KUBUN=1", "S_KUBUN=1", "NAME01='掘削'", "M_KAZU=99999999",
                    "KIN_02=99999999", "KIN_04=9999999800000000"});
    writeTransfer(
        userPath("keep.MIZ"),
        QStringLiteral(u"転送ファイルを作成できませんでした。\r\n明細書の「掘削」の行（ファイルの54行目）の"
                       u"「見積金額」（9,999,999,800,000,000）は、見積取込で読める999,999,999,999,999までの"
                       u"数値を超えるため、転送ファイルに書けません。"));
    EXPECT_EQ(bytesOf(userPath("keep.MIZ")), "old");
    EXPECT_FALSE(QFile::exists(areaPath("LOCAL/TENSOU.MIT")));
    EXPECT_FALSE(QFile::exists(areaPath("LOCAL/TENSOU.CSV")));
}

// A figure past the largest number of a line that no record holds (the cover's total with its tax, the
// summary sheet's total of two lines within it) is not written as another number: the writer names it and
// writes nothing, and the cover stays as it is.
TEST_F(TransferWrite, AFigurePastTheLimitOutsideTheRecordsIsNamedAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::vector<QStringList> lines;
        const char* estimate;  // 見積金額 on the cover
        const char16_t* said;
    };
    const QStringList summary{"M_KUBUN=0", "S_KUBUN=0", "TAN='式'", "M_KAZU=1"};
    const Case cases[] = {
        {"cover total with tax",
         {summary + QStringList{"CNT=1", "L_KUBUN=1", "NAME01='A'", "KIN_02=999999890000701",
                                "KIN_04=999999890000701"}},
         "999,999,890,000,701",
         u"表紙の「合計金額」（1,099,999,879,000,771）は、見積取込で読める999,999,999,999,"
         u"999までの数値を超える"
         u"ため、転送ファイルに書けません。"},
        {"summary total",
         {summary + QStringList{"CNT=1", "L_KUBUN=1", "NAME01='A'", "KIN_02=500000000000000",
                                "KIN_04=500000000000000"},
          summary + QStringList{"CNT=2", "L_KUBUN=2", "NAME01='B'", "KIN_02=500000000000000",
                                "KIN_04=500000000000000"}},
         "1,000,000,000,000,000",
         u"集計表の合計の「見積金額」（1,000,000,000,000,000）は、見積取込で読める999,999,999,999,999まで"},
    };
    writeBytes(userPath("keep.MIZ"), "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runLocal({"delete from M_2W"});
        for (const QStringList& line : c.lines) addWorkingLine(line);
        gCoverCalcHold = 1;
        form().E_ZEI_RITU->setText("10");
        form().E_KIN_01->setText(QString::fromLatin1(c.estimate));
        gCoverCalcHold = 0;
        form().SB_KEISAN_1->click();
        const QString total = form().E_KIN_04->text();
        writeTransfer(userPath("keep.MIZ"), QStringLiteral(u"転送ファイルを作成できませんでした。\r\n") +
                                                QString::fromUtf16(c.said));
        EXPECT_EQ(bytesOf(userPath("keep.MIZ")), "old");
        EXPECT_FALSE(QFile::exists(areaPath("LOCAL/TENSOU.MIT")));
        EXPECT_FALSE(QFile::exists(areaPath("LOCAL/TENSOU.CSV")));
        EXPECT_EQ(form().E_KIN_04->text(), total);
        EXPECT_EQ(form().E_KIN_01->text(), QString::fromLatin1(c.estimate));
    }
}

// The largest numbers of a line, either sign, in every number column the reader takes: written, and read
// back as they were.
TEST_F(TransferWrite, TheLargestNumbersPassBothWays) {
    // The levels and codes as the reader gives them (0 for an empty one).
    const QStringList codes{"M_NO=0", "BL_KUBUN=0", "BM_KUBUN=0", "BS_KUBUN=0"};
    addWorkingLine(codes + QStringList{"CNT=1", "L_KUBUN=1", "M_KUBUN=0", "S_KUBUN=0", "NAME01='大'",
                                       "M_KAZU=1", "KIN_02=999999999999999", "KIN_04=999999999999999",
                                       "J_KAZU=-1", "KIN_01=999999999999999", "KIN_03=-999999999999999"});
    addWorkingLine(codes + QStringList{"CNT=1", "L_KUBUN=1", "M_KUBUN=1", "S_KUBUN=1", "NAME01='量'",
                                       "M_KAZU=999999999999999", "KIN_02=-1", "KIN_04=-999999999999999",
                                       "J_KAZU=-999999999999999", "KIN_01=1", "KIN_03=-999999999999999",
                                       "G_MODE=999999999999999"});
    const QStringList before = workingLines();
    writeTransfer(userPath("x.MIZ"));
    runLocal({"delete from M_2W"});
    readTransfer(userPath("x.MIZ"));
    EXPECT_EQ(workingLines(), before);
}

TEST_F(TransferWrite, ACopyThatFailsSaysSoAndLeavesTheWorkFile) {
    writeTransfer(userPath("no-such-folder/x.MIZ"),
                  QStringLiteral(u"転送ファイルのコピーができませんでした。"));
    EXPECT_EQ(text::LineList::fromFile(areaPath("LOCAL/TENSOU.MIT")).count(), 52);
    EXPECT_EQ(QDir::currentPath(), gCurrentDir);
}

}  // namespace
