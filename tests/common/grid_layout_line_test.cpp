#include "common/grid_layout_line.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include <QString>

#include "os/cp932.h"

namespace {

const QString kExample =
    "E_DATE02                , 43,2,確認                                    ,2,1, 0x00F7F7F7,1,ＭＳ 明朝     "
    "  ,12, 7";

// The example line with one field's bytes replaced (1-based positions).
QByteArray exampleWith(int first, const QByteArray& field) {
    QByteArray b = text::Cp932::encode(kExample);
    return b.replace(first - 1, field.size(), field);
}

TEST(GridLayoutLineTest, ReadsEveryFieldOfTheExampleLine) {
    auto r = readGridLayoutLine(text::Cp932::encode(kExample));
    EXPECT_EQ(r.fieldsRead, GridLayoutLine::kFieldCount);
    EXPECT_EQ(r.line.fieldName, "E_DATE02");
    EXPECT_EQ(r.line.width, 43);
    EXPECT_EQ(r.line.alignment, 2);
    EXPECT_EQ(r.line.title, "確認");
    EXPECT_EQ(r.line.titleAlignment, 2);
    EXPECT_EQ(r.line.readOnly, 1);
    EXPECT_EQ(r.line.color, 0x00F7F7F7);
    EXPECT_EQ(r.line.imeMode, 1);
    EXPECT_EQ(r.line.fontName, "ＭＳ 明朝");
    EXPECT_EQ(r.line.fontSize, 12);
    EXPECT_EQ(r.line.dropDownRows, 7);
}

struct Row {
    const char* name;
    QByteArray bytes;
    int fieldsRead;
    int alignment;
    int32_t color;
    int dropDownRows;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class GridLayoutReadTest : public ::testing::TestWithParam<Row> {};

TEST_P(GridLayoutReadTest, ReadsUpToTheFirstBadNumber) {
    const auto& r = GetParam();
    auto got = readGridLayoutLine(r.bytes);
    EXPECT_EQ(got.fieldsRead, r.fieldsRead);
    EXPECT_EQ(got.line.fieldName, "E_DATE02");
    EXPECT_EQ(got.line.alignment, r.alignment);
    EXPECT_EQ(got.line.color, r.color);
    EXPECT_EQ(got.line.dropDownRows, r.dropDownRows);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GridLayoutReadTest,
    ::testing::Values(
        Row{"BlankWidthLeavesOnlyTheName", exampleWith(26, "   "), 1, 0, 0, 7},
        Row{"LetterAlignmentReadsLeft", exampleWith(30, "x"), 11, 0, 0x00F7F7F7, 7},
        Row{"BlankDropDownRowsReadSeven", exampleWith(111, "  "), 11, 2, 0x00F7F7F7, 7},
        Row{"DropDownRowsRead", exampleWith(111, "12"), 11, 2, 0x00F7F7F7, 12},
        Row{"SystemWindowColourInDecimal", exampleWith(77, "-2147483643"), 11, 2, int32_t(0x80000005), 7},
        Row{"BadColourStopsBeforeIt", exampleWith(77, "  light    "), 6, 2, 0, 7},
        Row{"BadImeModeKeepsTheColour", exampleWith(89, "x"), 7, 2, 0x00F7F7F7, 7},
        Row{"ShortLineStopsAtTheMissingColour", text::Cp932::encode(kExample).left(76), 6, 2, 0, 7},
        Row{"LineWithoutDropDownRowsReadsSeven", text::Cp932::encode(kExample).left(109), 11, 2, 0x00F7F7F7,
            7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridLayoutLineTest, ShortLinesReadTheirTextFieldsAsFarAsTheyGo) {
    auto nameOnly = readGridLayoutLine("NAME01");
    EXPECT_EQ(nameOnly.fieldsRead, 1);
    EXPECT_EQ(nameOnly.line.fieldName, "NAME01");
    auto empty = readGridLayoutLine("");
    EXPECT_EQ(empty.fieldsRead, 1);
    EXPECT_EQ(empty.line.fieldName, "");
}

TEST(GridLayoutLineTest, WritesTheFixedWidthPatternThatReadsBack) {
    GridLayoutLine l;
    l.fieldName = "E_DATE02";
    l.width = 43;
    l.alignment = 2;
    l.title = "確認";
    l.titleAlignment = 2;
    l.readOnly = 1;
    l.color = int32_t(0x80000005);
    l.imeMode = 1;
    l.fontName = "ＭＳ 明朝";
    l.fontSize = 12;
    l.dropDownRows = 7;
    QString written = writeGridLayoutLine(l);
    QString expected = kExample;
    expected.replace(" 0x00F7F7F7", "-2147483643");
    EXPECT_EQ(written, expected);
    EXPECT_EQ(text::Cp932::encode(written).size(), 112);
    auto back = readGridLayoutLine(text::Cp932::encode(written));
    EXPECT_EQ(back.fieldsRead, GridLayoutLine::kFieldCount);
    EXPECT_EQ(back.line.color, l.color);
    EXPECT_EQ(back.line.title, l.title);
}

}  // namespace
