// The lines-file import: M_2W replaced by the lines file of the cover's number, or left as it was.
#include <gtest/gtest.h>

#include <QDir>

#include "common/testing/message_script.h"
#include "editor/globals.h"
#include "transfer_fixture.h"

namespace {

class LinesFile : public TransferFixture {
  protected:
    // A line as the register writes it: 24 TAB-separated fields, empty but for the ones given.
    static QString line(std::initializer_list<std::pair<int, QString>> fields, int count = 24) {
        QStringList f(count);
        for (const auto& [i, v] : fields) f[i] = v;
        return f.join('\t');
    }
    void import(const QString& notice = QStringLiteral(u"取込が終了しました。")) {
        common::testing::expectMessage(harness().script(), notice, 1);
        form().XT1Click(nullptr);
    }
};

TEST_F(LinesFile, BringsBackEveryLineWithItsTaxExemptMark) {
    form().E_MITU_NO->setText("123");
    writeLines(areaPath("LOCAL/123.CSV"), {line({{0, "123"},
                                                 {1, "1"},
                                                 {2, "0"},
                                                 {3, "0"},
                                                 {7, QStringLiteral(u"基礎, 工事")},
                                                 {11, "式"},
                                                 {13, "1"},
                                                 {15, "50000"},
                                                 {17, "50000"},
                                                 {18, "0"},
                                                 {19, "9999"},
                                                 {21, "1"},
                                                 {23, "1"}}),
                                           line({{0, "123"},
                                                 {1, "1"},
                                                 {2, "1"},
                                                 {6, "4"},
                                                 {8, QStringLiteral(u"!，!　")},
                                                 {12, "2.5"},
                                                 {14, QStringLiteral(u"▲300")},
                                                 {16, "-750"},
                                                 {20, "12"},
                                                 {21, "2"},
                                                 {22, "-999"}}),
                                           line({{1, "2"}, {21, "3"}}, 23)});
    addWorkingLine({"CNT=9", "NAME01='old'"});
    QDir::setCurrent(userPath(""));
    import();
    EXPECT_EQ(
        workingLines(),
        QStringList({QStringLiteral(u"CNT=1 M_NO=123 L_KUBUN=1 M_KUBUN=0 S_KUBUN=0 BL_KUBUN=0 BM_KUBUN=0 "
                                    u"BS_KUBUN=0 NAME01=基礎, 工事 TAN=式 M_KAZU=1 KIN_02=50000 "
                                    u"KIN_04=50000 G_MODE=0 KAMOKU=9999 KU_TAX=1"),
                     QStringLiteral(u"CNT=2 M_NO=123 L_KUBUN=1 M_KUBUN=1 S_KUBUN=0 BL_KUBUN=0 BM_KUBUN=0 "
                                    u"BS_KUBUN=4 NAME02=!，!　 J_KAZU=2.5 KIN_01=-300 KIN_03=-750 S_CD=12 "
                                    u"KU_S_KETA=-999"),
                     "CNT=3 M_NO=0 L_KUBUN=2 M_KUBUN=0 S_KUBUN=0 BL_KUBUN=0 BM_KUBUN=0 BS_KUBUN=0"}));
    EXPECT_EQ(QDir::currentPath(), gCurrentDir);
}

TEST_F(LinesFile, DropsControlCharactersInsideAFieldWithoutShiftingTheOthers) {
    form().E_MITU_NO->setText("8");
    writeLines(areaPath("LOCAL/8.CSV"), {line({{1, "1"},
                                               {7, QStringLiteral(u"\x01基\x1f礎\x7f")},
                                               {8, QStringLiteral(u"\x02")},
                                               {9, QStringLiteral(u"備\x0b考")},
                                               {11, QStringLiteral(u"式\x1b")},
                                               {13, QStringLiteral(u"1\x0c"
                                                                   u"2")},
                                               {19, QStringLiteral(u"\x07"
                                                                   u"99")},
                                               {21, QStringLiteral(u"4\x00")}})});
    import();
    EXPECT_EQ(
        workingLines(),
        QStringList({QStringLiteral(u"CNT=4 M_NO=0 L_KUBUN=1 M_KUBUN=0 S_KUBUN=0 BL_KUBUN=0 BM_KUBUN=0 "
                                    u"BS_KUBUN=0 NAME01=基礎 NAME03=備考 TAN=式 M_KAZU=12 KAMOKU=99")}));
}

TEST_F(LinesFile, AnEmptyFileEmptiesTheLines) {
    form().E_MITU_NO->setText("5");
    writeBytes(areaPath("LOCAL/5.CSV"), "");
    addWorkingLine({"CNT=9"});
    import();
    EXPECT_TRUE(workingLines().isEmpty());
}

TEST_F(LinesFile, NamesTheFileByTheDigitsOfTheNumber) {
    form().E_MITU_NO->setText("../7");
    writeLines(areaPath("LOCAL/7.CSV"), {line({{21, "1"}})});
    import();
    EXPECT_EQ(workingLines().size(), 1);
}

struct BadLines {
    const char* name;
    QStringList lines;  // empty: no file
    const char16_t* notice;
    bool utf8 = false;   // the lines written in UTF-8 without a byte-order mark
    bool utf16 = false;  // the lines written in UTF-16 (little-endian) without a byte-order mark
    int cutBytes = 0;    // the bytes cut off the end of the file as written
};
void PrintTo(const BadLines& b, std::ostream* os) { *os << b.name; }

class RefusedLinesFile : public LinesFile, public ::testing::WithParamInterface<BadLines> {};

TEST_P(RefusedLinesFile, LeavesTheLinesAsTheyWere) {
    form().E_MITU_NO->setText("123");
    const QString path = areaPath("LOCAL/123.CSV");
    const QString text = GetParam().lines.join("\r\n") + "\r\n";
    if (GetParam().utf8)
        writeBytes(path, text.toUtf8());
    else if (GetParam().utf16)
        writeBytes(path, QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    else if (!GetParam().lines.isEmpty())
        writeLines(path, GetParam().lines);
    if (GetParam().cutBytes > 0) writeBytes(path, bytesOf(path).chopped(GetParam().cutBytes));
    addWorkingLine({"CNT=9", "NAME01='kept'"});
    QDir::setCurrent(userPath(""));
    import(QString::fromUtf16(GetParam().notice));
    EXPECT_EQ(workingLines(), QStringList({"CNT=9 NAME01=kept"}));
    EXPECT_EQ(QDir::currentPath(), gCurrentDir);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedLinesFile,
    ::testing::Values(
        BadLines{"missing", {}, u"明細ファイル ..\\local\\123.CSV を読み込めませんでした。"},
        BadLines{"line_of_22_fields",
                 {QStringList(24, "1").join('\t'), QStringList(22, "1").join('\t')},
                 u"2行目の項目が足りません（23個必要なところ22個です）。"},
        BadLines{"comma_separated", {QStringList(24, "1").join(',')}, u"1行目の項目が足りません"},
        BadLines{"empty_line", {QStringList(24, "1").join('\t'), ""}, u"2行目の項目が足りません"},
        BadLines{
            "unit_too_long",
            // The quantities 1, so the line's amounts stay within the largest amount of a line.
            {QStringList(24, "1").join('\t'), QStringList(12, "1234567890123").join('\t') + "\t1\t1\t" +
                                                  QStringList(10, "1234567890123").join('\t')},
            u"2行目の「単位」を取り込めませんでした。\r\n「単位」の文字が長すぎて保存できません。12文字まで"
            u"入力できます。\n\nDynamic SQL Error"},
        BadLines{
            "price_that_does_not_read",
            {QStringList(24, "1").join('\t'), QString(QStringList(24, "1").join('\t')).replace(30, 1, "NaN")},
            u"2行目の「単価」（NaN）は数値として読めないか大きすぎるため、取り込めません。"},
        BadLines{"utf8_without_a_byte_order_mark",
                 {QStringLiteral(u"1\t1\t0\t0\t0\t0\t0\t基礎") + QString("\t").repeated(16)},
                 u"ファイルの文字コードがShift-JISではないため読み込めません。",
                 true},
        // The register's last line without its KU_TAX and its line end: read whole, a tax-exempt line would
        // come back taxable.
        BadLines{"last_line_cut_before_its_last_field",
                 {QStringList(24, "1").join('\t'), QStringList(24, "1").join('\t')},
                 u"2行目の終わりに改行がありません。ファイルが途中で切れている可能性があります。",
                 false,
                 false,
                 4},
        BadLines{"utf16_without_a_byte_order_mark",
                 {QStringList(24, "1").join('\t'), QStringList(24, "2").join('\t')},
                 u"ファイルの文字コードがShift-JISではなく、BOMのないUTF-16のため読み込めません。",
                 false,
                 true},
        BadLines{"specification_too_long",
                 {QString(QStringList(24, "1").join('\t')).replace(16, 1, QString(81, u'a'))},
                 u"1行目の「摘要」を取り込めませんでした。\r\n「摘要」の文字が長すぎて保存できません。"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
