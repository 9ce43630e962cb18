// "→　見積取込": a transfer file read back into the cover and M_2W, or refused before anything changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/testing/message_script.h"
#include "editor/globals.h"
#include "exchange/cover_text_block.h"
#include "os/line_list.h"
#include "transfer_fixture.h"

namespace {

using namespace Qt::StringLiterals;

class TransferRead : public TransferFixture {
  protected:
    // A short-form file: the cover block as the editor shows it now, then the records.
    QStringList fileWithRecords(const QStringList& records) {
        return exchange::CoverTextBlock(form()) + records;
    }
    // Another estimate on screen and in M_2W, which a read declined or refused leaves as it is.
    struct Estimate {
        QStringList cover, lines;
    };
    Estimate anotherEstimate() {
        runLocal({"delete from M_2W"});
        addWorkingLine({"CNT=9", "L_KUBUN=1", "M_KUBUN=0", "S_KUBUN=0", "NAME01='kept'"});
        form().E_TOKUISAKI_NAME->setText(QStringLiteral(u"元の得意先"));
        return {exchange::CoverTextBlock(form(), true), workingLines()};
    }
    // A record of 34 fields, empty but for the ones given.
    static QString record(std::initializer_list<std::pair<int, QString>> fields) {
        QStringList f(34);
        for (const auto& [i, v] : fields) f[i] = v;
        return f.join('\t');
    }
};

TEST_F(TransferRead, BringsBackTheLinesAndTheCoverThatWereWritten) {
    form().E_MITU_NO->setText("123");
    form().E_TOKUISAKI_NAME->setText(QStringLiteral(u"㈱髙橋工務店"));
    form().E_BIKOU26->setText("m26");
    addWorkingLine({"CNT=1", "M_NO=123", "L_KUBUN=1", "M_KUBUN=0", "S_KUBUN=0", "NAME01='基礎'", "TAN='式'",
                    "M_KAZU=0.5", "KIN_02=-1234.75", "KIN_04=0.000001", "G_MODE=2", "KU_S_KETA=-999"});
    addWorkingLine({"CNT=2", "M_NO=123", "L_KUBUN=1", "M_KUBUN=1", "S_KUBUN=0", "NAME02='X?X?X?X !Z!Z!Z!Z!Z'",
                    "NAME03='!，!　'", "S_NAME='仕入 先'", "KAMOKU=777", "S_CD=12", "J_KAZU=3", "KIN_01=1000",
                    "KIN_03=3000"});
    writeTransfer(userPath("x.MIZ"));
    const QStringList cover = exchange::CoverTextBlock(form(), true);
    // A name with a comma and a blank, as another workstation might have typed it.
    QByteArray file = bytesOf(userPath("x.MIZ"));
    file.replace(QByteArray::fromHex("8AEE9162"), "A, B C");
    writeBytes(userPath("x.MIZ"), file);

    runLocal({"delete from M_2W", "insert into M_2W (CNT, NAME01) values (9, 'other')"});
    form().E_TOKUISAKI_NAME->setText("other");
    form().E_BIKOU26->setText("");
    readTransfer(userPath("x.MIZ"));

    EXPECT_EQ(
        workingLines(),
        QStringList({"CNT=1 M_NO=123 L_KUBUN=1 M_KUBUN=0 S_KUBUN=0 BL_KUBUN=0 BM_KUBUN=0 BS_KUBUN=0 "
                     "NAME01=A, B C TAN=式 M_KAZU=0.5 KIN_02=-1234.75 KIN_04=1E-6 G_MODE=2 KU_S_KETA=-999",
                     QStringLiteral(u"CNT=2 M_NO=123 L_KUBUN=1 M_KUBUN=1 S_KUBUN=0 BL_KUBUN=0 BM_KUBUN=0 "
                                    u"BS_KUBUN=0 NAME02=X?X?X?X !Z!Z!Z!Z!Z NAME03=!，!　 J_KAZU=3 "
                                    u"KIN_01=1000 KIN_03=3000 KAMOKU=777 S_CD=12 S_NAME=仕入 先")}));
    EXPECT_EQ(exchange::CoverTextBlock(form(), true), cover);
    EXPECT_EQ(QDir::currentPath(), gCurrentDir);
    EXPECT_EQ(focusedName(), "NEN01");
}

TEST_F(TransferRead, ComputesTheTaxOnceFromTheImportedCoverAndLines) {
    // Before: a tax-exempt line and rounding toward zero.
    addWorkingLine({"CNT=1", "L_KUBUN=1", "M_KUBUN=0", "S_KUBUN=0", "M_KAZU=1", "KIN_04=1000", "KU_TAX=1"});
    QStringList lines =
        fileWithRecords({record({{0, "1"}, {2, "1"}, {14, "1"}, {16, "10001"}, {18, "10001"}})});
    lines[16] = "999";     // the stale figures of the file are computed anew
    lines[17] = "10,001";  // estimate amount
    lines[18] = "";        // no discount
    lines[19] = "1";
    lines[20] = "2";
    lines[21] = "10.00";                      // tax rate
    lines[26] = QStringLiteral(u"切り上げ");  // rounding up, written after the rate
    writeLines(userPath("t.MIT"), lines);
    readTransfer(userPath("t.MIT"));
    // Tax on all of 10,001 (the exempt line is gone), rounded up: 1,000.1 → 1,001.
    EXPECT_EQ(form().E_KIN_00->text(), "10,001");
    EXPECT_EQ(form().E_KIN_03->text(), "1,001");
    EXPECT_EQ(form().E_KIN_04->text(), "11,002");
}

TEST_F(TransferRead, SkipsATitleLineAndReadsEmptyCodesAsZero) {
    QStringList title;
    for (int i = 0; i < 34; ++i) title << QStringLiteral("C%1").arg(i);
    title[0] = "CNT";
    writeLines(userPath("t.MIT"),
               fileWithRecords({title.join('\t'), record({{0, "5"}, {22, ""}, {26, "abc"}, {8, "n"}})}));
    readTransfer(userPath("t.MIT"));
    EXPECT_EQ(
        workingLines(),
        QStringList({"CNT=5 M_NO=0 L_KUBUN=0 M_KUBUN=0 S_KUBUN=0 BL_KUBUN=0 BM_KUBUN=0 BS_KUBUN=0 NAME01=n "
                     "KU_S_KETA=0"}));
}

TEST_F(TransferRead, ReadsCodesAsDecimalWholeNumbersWithin32Bits) {
    // Beyond 32 bits, a blank, a letter or a sign alone gives 0; an empty nullable code stays null.
    writeLines(userPath("t.MIT"),
               fileWithRecords({record({{0, "+7"},
                                        {1, "2147483647"},
                                        {2, "1x"},
                                        {3, "-"},
                                        {22, " 3"},
                                        {23, "-2147483648"},
                                        {26, "-12"}}),
                                record({{0, "8"}, {1, "2147483648"}, {23, "-2147483649"}, {26, "+"}})}));
    readTransfer(userPath("t.MIT"));
    EXPECT_EQ(
        workingLines(),
        QStringList({"CNT=7 M_NO=2147483647 L_KUBUN=0 M_KUBUN=0 S_KUBUN=0 BL_KUBUN=0 BM_KUBUN=0 BS_KUBUN=0 "
                     "KAMOKU=0 S_CD=-2147483648 KU_S_KETA=-12",
                     "CNT=8 M_NO=0 L_KUBUN=0 M_KUBUN=0 S_KUBUN=0 BL_KUBUN=0 BM_KUBUN=0 BS_KUBUN=0 S_CD=0 "
                     "KU_S_KETA=0"}));
}

TEST_F(TransferRead, ReadsFullWidthDigitsAsTheNumberTheyShow) {
    writeLines(userPath("t.MIT"),
               fileWithRecords({record(
                   {{0, "1"}, {2, "1"}, {14, u"１２"_s}, {16, u"▲１，２３４．５"_s}, {18, u"－３"_s}})}));
    readTransfer(userPath("t.MIT"));
    EXPECT_EQ(workingLines(), QStringList({"CNT=1 M_NO=0 L_KUBUN=1 M_KUBUN=0 S_KUBUN=0 BL_KUBUN=0 BM_KUBUN=0 "
                                           "BS_KUBUN=0 M_KAZU=12 KIN_02=-1234.5 KIN_04=-3"}));
}

// A file without a count (written by an earlier version) that lost records at a line end: the cover's
// estimate amount tells it.
TEST_F(TransferRead, AFileWhoseRecordsDoNotAddUpToItsCoverIsTakenOnlyWhenTheUserSaysSo) {
    addWorkingLine({"CNT=1", "L_KUBUN=1", "M_KUBUN=0", "S_KUBUN=0", "NAME01='躯体'", "TAN='式'", "M_KAZU=1",
                    "KIN_02=1000000", "KIN_04=1000000"});
    addWorkingLine({"CNT=2", "L_KUBUN=2", "M_KUBUN=0", "S_KUBUN=0", "NAME01='仕上'", "M_KAZU=2",
                    "KIN_02=282350", "KIN_04=564700"});
    addWorkingLine({"CNT=3", "L_KUBUN=2", "M_KUBUN=1", "S_KUBUN=0", "NAME01='内装'", "M_KAZU=2",
                    "KIN_02=282350", "KIN_04=564700"});
    addWorkingLine({"CNT=4", "L_KUBUN=3", "M_KUBUN=0", "S_KUBUN=0", "NAME01='外構'", "M_KAZU=1",
                    "KIN_02=50000", "KIN_04=50000"});
    addWorkingLine({"CNT=5", "L_KUBUN=4", "M_KUBUN=0", "S_KUBUN=0", "KU_S_KETA=-999", "KIN_04=1614700"});
    form().coverTotalsFromLines();
    ASSERT_EQ(form().E_KIN_01->text(), "1,614,700");
    // The file as written, without the count on its records, adds up: it is read without a question.
    writeTransfer(userPath("written.MIT"));
    QStringList whole = text::LineList::fromFile(userPath("written.MIT")).lines();
    for (int i = exchange::kCoverLinesShort; i < whole.size(); ++i) whole[i] = whole[i].section('\t', 0, 33);
    writeLines(userPath("whole.MIT"), whole);
    readTransfer(userPath("whole.MIT"));
    EXPECT_EQ(workingLines().size(), 5);

    // The same file without its last two records (外構 and the subtotal row).
    writeLines(userPath("cut.MIT"), whole.mid(0, whole.size() - 2));
    const Estimate before = anotherEstimate();
    const QString question =
        u"表紙の見積金額は1,614,700円ですが、明細の金額の合計は1,564,700円です。\r\n"
        u"ファイルが途中で切れている可能性があります。このまま取り込みますか？"_s;
    harness().script().expectFileDialog(ui::FileDialogKind::Open, userPath("cut.MIT"));
    common::testing::expectMessage(harness().script(), question, 2);
    form().N31->click();
    harness().script().verifyDone();
    EXPECT_EQ(exchange::CoverTextBlock(form(), true), before.cover) << "いいえ keeps the estimate on screen";
    EXPECT_EQ(workingLines(), before.lines);
    EXPECT_EQ(focusedName(), "NEN01");

    harness().script().expectFileDialog(ui::FileDialogKind::Open, userPath("cut.MIT"));
    common::testing::expectMessage(harness().script(), question, 1);
    common::testing::expectMessage(harness().script(), u"取込が終了しました。"_s, 1);
    form().N31->click();
    harness().script().verifyDone();
    EXPECT_EQ(workingLines().size(), 3);
    EXPECT_EQ(form().E_KIN_01->text(), "1,614,700") << "the cover as the file gives it";
}

// A file the program wrote is read without a question whatever its cover states: each record counts the
// records. A count that differs from the records the file holds asks.
TEST_F(TransferRead, AWrittenFileThatLostNothingIsReadWithoutAQuestionWhateverItsCoverStates) {
    addWorkingLine({"CNT=1", "L_KUBUN=1", "M_KUBUN=0", "S_KUBUN=0", "NAME01='躯体'", "M_KAZU=1",
                    "KIN_02=1000000", "KIN_04=1000000"});
    addWorkingLine({"CNT=2", "L_KUBUN=1", "M_KUBUN=1", "S_KUBUN=0", "NAME01='基礎'", "M_KAZU=1",
                    "KIN_02=1000000", "KIN_04=1000000"});
    addWorkingLine({"CNT=3", "L_KUBUN=2", "M_KUBUN=0", "S_KUBUN=0", "NAME01='仕上'", "M_KAZU=1",
                    "KIN_02=500000", "KIN_04=500000"});
    // An amount other than the lines' sum: typed on the cover, or stored with the estimate.
    form().E_KIN_01->setText("1,200,000");
    writeTransfer(userPath("typed.MIT"));
    const QStringList written = text::LineList::fromFile(userPath("typed.MIT")).lines();
    ASSERT_EQ(written.size(), 31);
    for (const QString& record : written.mid(exchange::kCoverLinesShort)) {
        EXPECT_EQ(record.split('\t').size(), 35);
        EXPECT_EQ(record.section('\t', 34), "3");
    }
    readTransfer(userPath("typed.MIT"));
    harness().script().verifyDone();
    EXPECT_EQ(workingLines().size(), 3);
    EXPECT_EQ(form().E_KIN_01->text(), "1,200,000");

    // As the writer before the count on every record wrote it: on its last record only.
    QStringList earlier = written;
    for (int i = exchange::kCoverLinesShort; i + 1 < earlier.size(); ++i)
        earlier[i] = earlier[i].section('\t', 0, 33);
    writeLines(userPath("earlier.MIT"), earlier);
    runLocal({"delete from M_2W"});
    readTransfer(userPath("earlier.MIT"));
    harness().script().verifyDone();
    EXPECT_EQ(workingLines().size(), 3);

    // Its breakdown line taken out: the count tells it, and いいえ keeps the estimate.
    writeLines(userPath("changed.MIT"), written.mid(0, 29) + written.mid(30));
    runLocal({"delete from M_2W"});
    harness().script().expectFileDialog(ui::FileDialogKind::Open, userPath("changed.MIT"));
    common::testing::expectMessage(
        harness().script(),
        u"ファイルの明細は3行のはずですが、2行です。\r\nファイルが途中で切れているか、書き換えられている"
        u"可能性があります。このまま取り込みますか？"_s,
        2);
    form().N31->click();
    harness().script().verifyDone();
    EXPECT_EQ(workingLines().size(), 0);
}

// A written file cut at a line end after its cover block, whatever records it lost: the records left state
// the count of the whole file, and a file of no records is told by the cover's amount. いいえ keeps the
// estimate as it was.
struct Cut {
    const char* name;
    const char* fileName;  // its form told by ".MIZ"
    int keptRecords;
};
void PrintTo(const Cut& c, std::ostream* os) { *os << c.name; }

class CutTransfer : public TransferRead, public ::testing::WithParamInterface<Cut> {};

TEST_P(CutTransfer, AsksWhetherToTakeItAsItIs) {
    // 躯体 1,000 over 基礎 1,000 over 掘削 400 and 型枠 600.
    addWorkingLine({"CNT=1", "L_KUBUN=1", "M_KUBUN=0", "S_KUBUN=0", "NAME01='躯体'", "TAN='式'", "M_KAZU=1",
                    "KIN_02=1000", "KIN_04=1000"});
    addWorkingLine({"CNT=2", "L_KUBUN=1", "M_KUBUN=1", "S_KUBUN=0", "NAME01='基礎'", "TAN='式'", "M_KAZU=1",
                    "KIN_02=1000", "KIN_04=1000"});
    addWorkingLine({"CNT=3", "L_KUBUN=1", "M_KUBUN=1", "S_KUBUN=1", "NAME01='掘削'", "TAN='m3'", "M_KAZU=4",
                    "KIN_02=100", "KIN_04=400"});
    addWorkingLine({"CNT=4", "L_KUBUN=1", "M_KUBUN=1", "S_KUBUN=2", "NAME01='型枠'", "TAN='m2'", "M_KAZU=6",
                    "KIN_02=100", "KIN_04=600"});
    form().coverTotalsFromLines();
    ASSERT_EQ(form().E_KIN_01->text(), "1,000");
    const QString written = userPath(GetParam().fileName);
    writeTransfer(written);
    const QStringList whole = text::LineList::fromFile(written).lines();
    const int coverLines =
        exchange::isLongFormPath(written) ? exchange::kCoverLinesLong : exchange::kCoverLinesShort;
    ASSERT_EQ(whole.size(), coverLines + 4);
    const QString cut = userPath(QStringLiteral("cut") + written.mid(written.lastIndexOf('.')));
    writeLines(cut, whole.mid(0, coverLines + GetParam().keptRecords));

    const Estimate before = anotherEstimate();
    const QString why =
        GetParam().keptRecords == 0
            ? u"表紙の見積金額は1,000円ですが、明細の金額の合計は0円です。\r\nファイルが途中で切れている"_s
            : u"ファイルの明細は4行のはずですが、%1行です。\r\nファイルが途中で切れているか、書き換えられて"
              u"いる"_s.arg(GetParam().keptRecords);
    harness().script().expectFileDialog(ui::FileDialogKind::Open, cut);
    common::testing::expectMessage(harness().script(), why + u"可能性があります。このまま取り込みますか？"_s,
                                   2);
    form().N31->click();
    harness().script().verifyDone();
    EXPECT_EQ(exchange::CoverTextBlock(form(), true), before.cover);
    EXPECT_EQ(workingLines(), before.lines);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutTransfer,
                         ::testing::Values(Cut{"short_every_record_lost", "e.MIT", 0},
                                           Cut{"short_breakdown_and_details_lost", "e.MIT", 1},
                                           Cut{"short_details_lost", "e.MIT", 2},
                                           Cut{"short_last_detail_lost", "e.MIT", 3},
                                           Cut{"long_every_record_lost", "e.MIZ", 0},
                                           Cut{"long_breakdown_and_details_lost", "e.MIZ", 1},
                                           Cut{"long_details_lost", "e.MIZ", 2},
                                           Cut{"long_last_detail_lost", "e.MIZ", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferRead, KeepsOnlyANumberOfDigits) {
    QStringList lines = fileWithRecords({});
    lines[0] = "../12";
    writeLines(userPath("t.MIT"), lines);
    readTransfer(userPath("t.MIT"));
    EXPECT_EQ(form().E_MITU_NO->text(), "");
}

struct BadFile {
    const char* name;
    // The file's lines, from the cover block the editor shows; empty: no file at all.
    std::function<QStringList(const QStringList& cover)> lines;
    const char* fileName;
    const char16_t* reason;  // the start of the reason given below the notice
    bool utf8 = false;       // the lines written in UTF-8 without a byte-order mark
    int cutBytes = 0;        // the bytes cut off the end of the file as written
};
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class RefusedTransfer : public TransferRead, public ::testing::WithParamInterface<BadFile> {};

QString fields(int n, const QString& value = "1") { return QStringList(n, value).join('\t'); }

// The short cover block, `before` records of 34 "1" fields, then one whose field `field` holds the value.
std::function<QStringList(const QStringList&)> recordWith(int field, const QString& value, int before = 0) {
    return [=](const QStringList& c) {
        QStringList r = QStringList(34, "1");
        r[field] = value;
        return c.mid(0, 28) + QStringList(before, fields(34)) + QStringList{r.join('\t')};
    };
}

TEST_P(RefusedTransfer, ChangesNeitherTheCoverNorTheLines) {
    form().E_TOKUISAKI_NAME->setText(QStringLiteral(u"元の得意先"));
    form().E_BIKOU3->setText("memo");
    addWorkingLine({"CNT=1", "L_KUBUN=1", "M_KUBUN=0", "S_KUBUN=0", "NAME01='kept'"});
    const QStringList cover = exchange::CoverTextBlock(form(), true);
    const QStringList before = workingLines();
    const QString path = userPath(GetParam().fileName);
    if (const QStringList content = GetParam().lines(cover); GetParam().utf8)
        writeBytes(path, (content.join("\r\n") + "\r\n").toUtf8());
    else if (!content.isEmpty())
        writeLines(path, content);
    if (GetParam().cutBytes > 0) writeBytes(path, bytesOf(path).chopped(GetParam().cutBytes));

    QDir::setCurrent(userPath(""));
    readTransfer(path, QStringLiteral(u"転送ファイルを取り込めませんでした。\r\n") +
                           QString::fromUtf16(GetParam().reason));
    EXPECT_EQ(exchange::CoverTextBlock(form(), true), cover);
    EXPECT_EQ(workingLines(), before);
    EXPECT_EQ(QDir::currentPath(), gCurrentDir);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedTransfer,
    ::testing::Values(
        BadFile{"missing", [](const QStringList&) { return QStringList(); }, "none.MIT", u""},
        BadFile{"too_few_cover_lines", [](const QStringList& c) { return c.mid(0, 20); }, "t.MIT",
                u"表紙の行が足りません（28行必要なところ20行です）。"},
        BadFile{"long_form_renamed_short", [](const QStringList& c) { return c + QStringList{fields(34)}; },
                "y.MIT", u"29行目の項目が足りません（30個必要なところ1個です）。"},
        BadFile{"short_record",
                [](const QStringList& c) {
                    return c.mid(0, 28) + QStringList{fields(34), fields(29)};
                },
                "t.MIT", u"30行目の項目が足りません（30個必要なところ29個です）。"},
        BadFile{"empty_line_among_records",
                [](const QStringList& c) {
                    return c.mid(0, 28) + QStringList{fields(34), "", fields(34)};
                },
                "t.MIT", u"30行目の項目が足りません"},
        BadFile{"unit_too_long_for_its_column", recordWith(12, "1234567890123", 1), "t.MIT",
                u"30行目の「単位」を取り込めませんでした。\r\n「単位」の文字が長すぎて保存できません。"
                u"12文字まで入力できます。\n\nDynamic SQL Error"},
        BadFile{"level_beyond_its_column", recordWith(2, "70000"), "t.MIT",
                u"29行目の「大項目番号」を取り込めませんでした。\r\n「大項目番号」の数値が扱える範囲を"
                u"超えているため保存できません。"},
        BadFile{"utf8_without_a_byte_order_mark", [](const QStringList& c) { return c; }, "u.MIT",
                u"ファイルの文字コードがShift-JISではないため読み込めません。ファイルをShift-JIS、"
                u"またはBOM付きのUTF-8で保存し直してから読み込んでください。",
                true},
        BadFile{"price_that_does_not_read", recordWith(16, "abc", 1), "t.MIT",
                u"30行目の「単価」（abc）は数値として読めないか大きすぎるため、取り込めません。"},
        BadFile{"quantity_beyond_a_double", recordWith(14, "1e309"), "t.MIT",
                u"29行目の「数量」（1e309）は数値として"},
        BadFile{"amount_of_more_than_fifteen_digits", recordWith(18, "1234567890123456"), "t.MIT",
                u"29行目の「見積金額」（1234567890123456）は数値として"},
        // Each figure within the largest number of a line, their product, the line's amount, past it.
        BadFile{"amount_past_the_largest",
                [](const QStringList& c) {
                    QStringList r = QStringList(34, "1");
                    r[14] = r[16] = "99999999";
                    r[18] = "";
                    return c.mid(0, 28) + QStringList{r.join('\t')};
                },
                "t.MIT",
                u"29行目の「見積金額」（「数量」×「単価」で9,999,999,800,000,000）は999,999,999,999,"
                u"999を超えるため、"
                u"取り込めません。"},
        BadFile{"cut_inside_the_last_record",
                [](const QStringList& c) {
                    return c.mid(0, 28) + QStringList{fields(34), fields(34), fields(31)};
                },
                "t.MIT",
                u"31行目の項目が31個で、前の行の34個より少なくなっています。ファイルが途中で切れて"
                u"いる可能性があります。"},
        BadFile{"last_record_without_its_line_end",
                [](const QStringList& c) {
                    return c.mid(0, 28) + QStringList{fields(34), fields(34, "12")};
                },
                "t.MIT", u"30行目の終わりに改行がありません。ファイルが途中で切れている可能性があります。",
                false, 2},
        BadFile{"cover_without_its_line_end", [](const QStringList& c) { return c.mid(0, 28); }, "t.MIT",
                u"28行目の終わりに改行がありません。", false, 2},
        // The line end and the second byte of 字 cut off.
        BadFile{
            "cut_inside_a_two_byte_character",
            [](const QStringList& c) {
                return c.mid(0, 28) + QStringList{fields(34), fields(33) + u"\t漢字"_s};
            },
            "t.MIT",
            u"30行目の最後の文字が途中で切れているため読み込めません。ファイルが途中で切れている可能性があり"
            u"ます。",
            false, 3},
        BadFile{
            "nul_inside_a_quantity", recordWith(14, u"1"_s + QChar(0) + u"2"_s), "t.MIT",
            u"29行目の「数量」に制御文字（文字コード0）が含まれているため、取り込めません。ファイルが壊れて"
            u"いる可能性があります。"},
        BadFile{"specification_too_long_for_its_column", recordWith(9, QString(81, u'a')), "t.MIT",
                u"29行目の「摘要」を取り込めませんでした。\r\n「摘要」の文字が長すぎて保存できません。"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
