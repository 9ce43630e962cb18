#include "ui/measure.h"

#include <gtest/gtest.h>

#include "qt_print.h"
#include "ui/color.h"
#include "ui/font.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/testing/harness.h"

namespace {

struct ColorRow {
    const char* name;
    std::uint32_t value;
    QRgb rendered;
};

void PrintTo(const ColorRow& r, std::ostream* os) { *os << r.name; }

class Colors : public ::testing::TestWithParam<ColorRow> {};

TEST_P(Colors, RenderByTheFixedTable) {
    EXPECT_EQ(ui::Color(GetParam().value).toQColor().rgb() & 0xFFFFFF, GetParam().rendered);
}

const ColorRow kColors[] = {
    {"PlainWhite", 0x00FFFFFF, 0xFFFFFF},
    {"PlainRedIsStoredBgr", 0x000000FF, 0xFF0000},
    {"SkyBlue", 0x00F0CAA6, 0xA6CAF0},
    {"FocusPink", 0x00E9D2FF, 0xFFD2E9},
    {"SystemWindow", 0x80000005, 0xFFFFFF},
    {"SystemWindowOtherForm", 0xFF000005, 0xFFFFFF},
    {"SystemHighlight", 0x8000000D, 0x0078D7},
    {"SystemButtonFace", 0x8000000F, 0xF0F0F0},
    {"SystemInfoBackground", 0x80000018, 0xFFFFE1},
    {"SystemInactiveCaptionGradient", 0x8000001C, 0xD7E4F2},
};

INSTANTIATE_TEST_SUITE_P(Rows, Colors, ::testing::ValuesIn(kColors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColorValues, CompareAsWrittenNotAsRendered) {
    EXPECT_NE(ui::colors::Window, ui::colors::White);
    EXPECT_NE(ui::Color(0x80000005), ui::Color(0xFF000005));
    EXPECT_EQ(ui::Color::rgb(255, 210, 233), ui::colors::FocusPink);
}

TEST(Fonts, OriginalFamiliesAreKeptAndSubstitutedAtRenderTime) {
    const ui::Font gothic(QStringLiteral(u"ＭＳ ゴシック"), 16);
    EXPECT_EQ(gothic.family(), QStringLiteral(u"ＭＳ ゴシック"));
    EXPECT_EQ(gothic.toQFont().family(), "Noto Sans Mono CJK JP");
    EXPECT_EQ(ui::Font::substitute(QStringLiteral(u"ＭＳ Ｐ明朝")), "Noto Serif CJK JP");
    EXPECT_EQ(ui::Font::substitute("Tahoma"), "Noto Sans CJK JP");
    EXPECT_EQ(ui::Font::points("Tahoma", 9).pixelHeight(), 12);
}

struct WidthRow {
    const char* name;
    QString text;
    int width;
};

void PrintTo(const WidthRow& r, std::ostream* os) { *os << r.name; }

class RulerWidth : public ::testing::TestWithParam<WidthRow> {};

TEST_P(RulerWidth, CountsCp932BytesInTheFixedPitchFamilies) {
    EXPECT_EQ(ui::measure::width(GetParam().text, ui::Font(QStringLiteral(u"ＭＳ ゴシック"), 16)),
              GetParam().width);
    EXPECT_EQ(ui::measure::width(GetParam().text, ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16)),
              GetParam().width);
}

const WidthRow kWidths[] = {
    {"Ascii", "ABC", 24},
    {"Kanji", QStringLiteral(u"見積"), 32},
    {"HalfWidthKanaWithMark", QStringLiteral(u"ｶﾞ"), 16},
    {"OutsideCp932CountsTwoBytes", QStringLiteral(u"😀"), 16},
    {"Empty", "", 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, RulerWidth, ::testing::ValuesIn(kWidths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineBreaks, EachOfTheFourFormsIsOneBreak) {
    EXPECT_EQ(ui::measure::splitLines("a\r\nb\n\rc\nd\re"), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(ui::measure::splitLines("a\n\nb"), QStringList({"a", "", "b"}));
}

struct WrapRow {
    const char* name;
    QString text;
    int width;  // outer width of the edit
    QStringList lines;
};

void PrintTo(const WrapRow& r, std::ostream* os) { *os << r.name; }

class Wrap : public ::testing::TestWithParam<WrapRow> {};

TEST_P(Wrap, GivesTheLinesAWrappingEditShows) {
    EXPECT_EQ(
        ui::measure::wrap(GetParam().text, ui::Font(QStringLiteral(u"ＭＳ ゴシック"), 16), GetParam().width),
        GetParam().lines);
}

const WrapRow kWraps[] = {
    {"FitsInTheTextArea", "ABCDEFGHI", 78, {"ABCDEFGHI"}},
    {"ALineAsWideAsTheLabelWraps", "ABCDEFGHIJ", 82, {"ABCDEFGHI", "J"}},
    {"BreaksAtTheLastBlankThatFits", "AB CD EFGH", 78, {"AB CD ", "EFGH"}},
    {"FullWidthBreaksBetweenCharacters",
     QStringLiteral(u"見積見積見積"),
     60,
     {QStringLiteral(u"見積見"), QStringLiteral(u"積見積")}},
    {"ExplicitBreaksFirst", "AB\r\nCD", 200, {"AB", "CD"}},
    {"TrailingBreakGivesAnEmptyLine", "AB\r\n", 200, {"AB", ""}},
    {"EmptyTextIsOneEmptyLine", "", 200, {""}},
};

INSTANTIATE_TEST_SUITE_P(Rows, Wrap, ::testing::ValuesIn(kWraps),
                         [](const auto& info) { return std::string(info.param.name); });

struct FirstLineRow {
    const char* name;
    QString text;
    int width;  // outer width of the edit
    QString line;
};

void PrintTo(const FirstLineRow& r, std::ostream* os) { *os << r.name; }

class FirstLine : public ::testing::TestWithParam<FirstLineRow> {};

// The first line is the one the edit shows first, and a long text costs only what that line keeps: the
// ruler is asked about a few times as many characters as the line holds, never about the rest of the text.
TEST_P(FirstLine, IsTheFirstWrappedLineAndCostsWhatItKeeps) {
    const ui::Font font(QStringLiteral(u"ＭＳ 明朝"), 16);
    const FirstLineRow& row = GetParam();
    const int64_t before = ui::measure::measuredCharacters();
    const QString line = ui::measure::firstLine(row.text, font, row.width);
    const int64_t measured = ui::measure::measuredCharacters() - before;
    EXPECT_EQ(line, row.line);
    EXPECT_LE(measured, 16 * (row.line.size() + 64)) << "of " << row.text.size() << " characters";
    if (row.text.size() < 10000) {
        EXPECT_EQ(line, ui::measure::wrap(row.text, font, row.width).value(0));
    }
}

const QString kLong = QString(100000, u'あ');
const QString kLongWords = QString("ab cd ").repeated(20000);

const FirstLineRow kFirstLines[] = {
    {"WholeWhenItFits", "ABCDEFGHI", 78, "ABCDEFGHI"},
    {"CutAtTheLastBlankThatFits", "AB CD EFGH", 78, "AB CD "},
    {"FullWidthCutBetweenCharacters", QStringLiteral(u"見積見積見積"), 60, QStringLiteral(u"見積見")},
    {"UpToTheFirstBreak", "AB\r\nCD", 200, "AB"},
    {"ABreakAfterALongFirstLine", QString(100, 'x') + "\nyz", 200, QString(24, 'x')},
    {"ASurrogatePairStaysWhole", QStringLiteral(u"ab😀cd"), 38, QStringLiteral(u"ab😀")},
    {"EmptyText", "", 200, ""},
    {"AHundredThousandCharacterNameInTheWideBox", kLong, 364, QString(22, u'あ')},
    {"AHundredThousandCharactersOfWords", kLongWords, 364, QString("ab cd ").repeated(7) + "ab "},
    {"ABreakFarBehindTheFirstLine", kLong + "\r\n" + kLong, 116, QString(6, u'あ')},
};

INSTANTIATE_TEST_SUITE_P(Rows, FirstLine, ::testing::ValuesIn(kFirstLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LabelAndMemo, AutoSizeAndWrapUseTheRuler) {
    ui::testing::Harness h;
    auto* f = h.createForm<ui::Form>("F");
    auto* label = new ui::Label(f, "L");
    label->setFont(ui::Font(QStringLiteral(u"ＭＳ ゴシック"), 16));
    label->setCaption("ABCDEFGHIJ\n\rXY");
    EXPECT_EQ(label->width(), 80);
    EXPECT_EQ(label->height(), 32);
    auto* memo = new ui::Memo(f, "M");
    memo->setFont(label->font());
    memo->setWidth(label->width() + 2);
    memo->setText(label->caption());
    EXPECT_EQ(memo->lines(), QStringList({"ABCDEFGHI", "J", "XY"}));
}

}  // namespace
