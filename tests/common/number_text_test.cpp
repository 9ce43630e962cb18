#include "common/number_text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>

#include <QString>

#include "os/numbers.h"

namespace {

struct TextRow {
    const char* name;
    QString text;
    double expected;
};
void PrintTo(const TextRow& r, std::ostream* os) { *os << r.name; }

class TextToNumberTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(TextToNumberTest, ReadsTheText) {
    const auto& r = GetParam();
    EXPECT_DOUBLE_EQ(TextToNumber(r.text), r.expected) << r.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextToNumberTest,
    ::testing::Values(
        TextRow{"ThousandsComma", "1,234", 1234}, TextRow{"TriangleIsMinus", "▲1,234.5", -1234.5},
        TextRow{"QuotedValue", "\"12,000\"", 12000}, TextRow{"BlanksAround", " 3 ", 3},
        TextRow{"BlankInside", "1 000", 1000}, TextRow{"PlusSign", "+7", 7},
        TextRow{"LeadingPoint", "-.5", -0.5}, TextRow{"TrailingPoint", "5.", 5},
        TextRow{"Exponent", "1.5e3", 1500}, TextRow{"Empty", "", 0}, TextRow{"Letters", "abc", 0},
        TextRow{"FullWidthDigits", "１２３", 0}, TextRow{"TriangleAfterDigits", "1,234▲", 0},
        TextRow{"FullWidthBlankInside", "12　3", 0}, TextRow{"TriangleAlone", "▲", 0},
        TextRow{"SignAlone", "-", 0}, TextRow{"TwoPoints", "1.2.3", 0}, TextRow{"TabBeforeDigits", "\t5", 0},
        TextRow{"TriangleAndMinus", "▲-5", 0}, TextRow{"ExponentWithoutDigits", "1e", 0},
        TextRow{"OutOfRange", "1e400", 0}, TextRow{"Infinity", "INF", 0},
        TextRow{"VeryLongText", "0." + QString(300, u'0') + "1", 1e-301}),
    [](const auto& info) { return std::string(info.param.name); });

// Every number the program writes reads back as the same number, through both readers: the extremes of
// the double range included, whose 15-digit texts lie just outside it or below the normal numbers.
struct FileNumberRow {
    const char* name;
    QString text;
    std::optional<double> number;
    std::optional<int> whole;
};
void PrintTo(const FileNumberRow& r, std::ostream* os) { *os << r.name; }

class FileNumberTest : public ::testing::TestWithParam<FileNumberRow> {};

// A number field of a file reads what it shows, full-width or not; what does not read, or would not fit the
// sheets, is told apart from 0.
TEST_P(FileNumberTest, ReadsWhatTheFieldShowsAndTellsWhatDoesNot) {
    const auto& r = GetParam();
    EXPECT_EQ(FileNumber(r.text), r.number);
    EXPECT_EQ(FileWholeNumber(r.text), r.whole);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FileNumberTest,
    ::testing::Values(FileNumberRow{"Empty", "", 0.0, 0},
                      FileNumberRow{"BlanksOnly", QStringLiteral(u" 　 "), 0.0, 0},
                      FileNumberRow{"Plain", "1,234", 1234.0, 1234},
                      FileNumberRow{"Decimal", "12.5", 12.5, std::nullopt},
                      FileNumberRow{"FullWidthDigits", QStringLiteral(u"１２３"), 123.0, 123},
                      FileNumberRow{"FullWidthGroupedWithTriangle", QStringLiteral(u"▲１，２３４．５"),
                                    -1234.5, std::nullopt},
                      FileNumberRow{"FullWidthMinusAndBlanks", QStringLiteral(u"　－１２　"), -12.0, -12},
                      FileNumberRow{"Letters", "abc", std::nullopt, std::nullopt},
                      FileNumberRow{"DigitsAndLetters", "12a", std::nullopt, std::nullopt},
                      FileNumberRow{"NotANumber", "NaN", std::nullopt, std::nullopt},
                      FileNumberRow{"BeyondADouble", "1e309", std::nullopt, std::nullopt},
                      FileNumberRow{"FiniteButBeyondFifteenDigits", "1e300", std::nullopt, std::nullopt},
                      FileNumberRow{"FifteenNines", "999999999999999", 999999999999999.0, std::nullopt},
                      FileNumberRow{"SixteenDigits", "1000000000000000", std::nullopt, std::nullopt},
                      FileNumberRow{"LargestWholeNumber", "2147483647", 2147483647.0, 2147483647},
                      FileNumberRow{"BeyondThirtyTwoBits", "2147483648", 2147483648.0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberTextRoundTrip, EveryWrittenNumberReadsBackAsTheSameNumber) {
    const double max = std::numeric_limits<double>::max();
    for (double v : {max, -max, 1.7976931348623155e308, std::numeric_limits<double>::min(),
                     std::numeric_limits<double>::denorm_min(), -4.9e-324, 1e308, 123456789.125, -0.1 + 0.3,
                     3510.0, 0.0}) {
        const QString written = text::floatToStr(v);
        const std::optional<double> strict = text::strToFloat(written);
        ASSERT_TRUE(strict.has_value()) << written.toStdString();
        EXPECT_EQ(text::floatToStr(*strict), written);
        EXPECT_EQ(text::floatToStr(TextToNumber(written)), written);
        if (std::fabs(v) == max) {
            EXPECT_EQ(*strict, v) << written.toStdString();
            EXPECT_EQ(TextToNumber(written), v);
        }
    }
    // Beyond the 15-digit form of the largest double a text is still out of range.
    EXPECT_FALSE(text::strToFloat("1.79769313486233E308").has_value());
    EXPECT_EQ(TextToNumber(u"-1.8E308"), 0);
}

struct RoundRow {
    const char* name;
    double value;
    int mode;
    int unit;
    double expected;
};
void PrintTo(const RoundRow& r, std::ostream* os) { *os << r.name; }

class RoundFractionTest : public ::testing::TestWithParam<RoundRow> {};

TEST_P(RoundFractionTest, Rounds) {
    const auto& r = GetParam();
    EXPECT_DOUBLE_EQ(RoundFraction(r.value, r.mode, r.unit), r.expected);
}

// The worked table (value, unit, mode) and the edge cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundFractionTest,
    ::testing::Values(RoundRow{"Worked_1234_5_Unit0_TowardZero", 1234.5, -1, 0, 1234},
                      RoundRow{"Worked_1234_5_Unit0_Unchanged", 1234.5, 0, 0, 1234.5},
                      RoundRow{"Worked_1234_5_Unit0_AwayFromZero", 1234.5, 1, 0, 1235},
                      RoundRow{"Worked_1234_5_Unit0_HalfAway", 1234.5, 2, 0, 1235},
                      RoundRow{"Worked_Minus1234_5_Unit0_TowardZero", -1234.5, -1, 0, -1234},
                      RoundRow{"Worked_Minus1234_5_Unit0_Unchanged", -1234.5, 0, 0, -1234.5},
                      RoundRow{"Worked_Minus1234_5_Unit0_AwayFromZero", -1234.5, 1, 0, -1235},
                      RoundRow{"Worked_Minus1234_5_Unit0_HalfAway", -1234.5, 2, 0, -1235},
                      RoundRow{"Worked_1234_5_Unit1_TowardZero", 1234.5, -1, 1, 1234},
                      RoundRow{"Worked_1234_5_Unit1_Unchanged", 1234.5, 0, 1, 1234.5},
                      RoundRow{"Worked_1234_5_Unit1_AwayFromZero", 1234.5, 1, 1, 1234},
                      RoundRow{"Worked_1234_5_Unit1_HalfAway", 1234.5, 2, 1, 1235},
                      RoundRow{"Worked_1234_5_Unit10_TowardZero", 1234.5, -1, 10, 1230},
                      RoundRow{"Worked_1234_5_Unit10_Unchanged", 1234.5, 0, 10, 1234.5},
                      RoundRow{"Worked_1234_5_Unit10_AwayFromZero", 1234.5, 1, 10, 1240},
                      RoundRow{"Worked_1234_5_Unit10_HalfAway", 1234.5, 2, 10, 1230},
                      RoundRow{"Worked_1234_5_Unit100_TowardZero", 1234.5, -1, 100, 1200},
                      RoundRow{"Worked_1234_5_Unit100_Unchanged", 1234.5, 0, 100, 1234.5},
                      RoundRow{"Worked_1234_5_Unit100_AwayFromZero", 1234.5, 1, 100, 1300},
                      RoundRow{"Worked_1234_5_Unit100_HalfAway", 1234.5, 2, 100, 1200},
                      RoundRow{"Worked_1201_Unit100_TowardZero", 1201, -1, 100, 1200},
                      RoundRow{"Worked_1201_Unit100_Unchanged", 1201, 0, 100, 1201},
                      RoundRow{"Worked_1201_Unit100_AwayFromZero", 1201, 1, 100, 1200},
                      RoundRow{"Worked_1201_Unit100_HalfAway", 1201, 2, 100, 1200},
                      RoundRow{"Worked_1210_Unit100_TowardZero", 1210, -1, 100, 1200},
                      RoundRow{"Worked_1210_Unit100_Unchanged", 1210, 0, 100, 1210},
                      RoundRow{"Worked_1210_Unit100_AwayFromZero", 1210, 1, 100, 1300},
                      RoundRow{"Worked_1210_Unit100_HalfAway", 1210, 2, 100, 1200},
                      RoundRow{"Worked_0_125_Hundredths_TowardZero", 0.125, -1, -100, 0.12},
                      RoundRow{"Worked_0_125_Hundredths_Unchanged", 0.125, 0, -100, 0.125},
                      RoundRow{"Worked_0_125_Hundredths_AwayFromZero", 0.125, 1, -100, 0.13},
                      RoundRow{"Worked_0_125_Hundredths_HalfAway", 0.125, 2, -100, 0.13},
                      RoundRow{"Worked_Minus0_125_Hundredths_TowardZero", -0.125, -1, -100, -0.12},
                      RoundRow{"Worked_Minus0_125_Hundredths_Unchanged", -0.125, 0, -100, -0.125},
                      RoundRow{"Worked_Minus0_125_Hundredths_AwayFromZero", -0.125, 1, -100, -0.13},
                      RoundRow{"Worked_Minus0_125_Hundredths_HalfAway", -0.125, 2, -100, -0.13},
                      RoundRow{"Worked_0_124_Hundredths_TowardZero", 0.124, -1, -100, 0.12},
                      RoundRow{"Worked_0_124_Hundredths_Unchanged", 0.124, 0, -100, 0.124},
                      RoundRow{"Worked_0_124_Hundredths_AwayFromZero", 0.124, 1, -100, 0.13},
                      RoundRow{"Worked_0_124_Hundredths_HalfAway", 0.124, 2, -100, 0.12},
                      RoundRow{"Worked_1_23456_TenThousandths_TowardZero", 1.23456, -1, -10000, 1.2345},
                      RoundRow{"Worked_1_23456_TenThousandths_Unchanged", 1.23456, 0, -10000, 1.23456},
                      RoundRow{"Worked_1_23456_TenThousandths_AwayFromZero", 1.23456, 1, -10000, 1.2346},
                      RoundRow{"Worked_1_23456_TenThousandths_HalfAway", 1.23456, 2, -10000, 1.2346},
                      RoundRow{"Worked_2_9999_Unit0_TowardZero", 2.9999, -1, 0, 3},
                      RoundRow{"Worked_2_9999_Unit0_Unchanged", 2.9999, 0, 0, 2.9999},
                      RoundRow{"Worked_2_9999_Unit0_AwayFromZero", 2.9999, 1, 0, 3},
                      RoundRow{"Worked_2_9999_Unit0_HalfAway", 2.9999, 2, 0, 3},
                      RoundRow{"TowardZeroGuardReachesNextWhole", 1234.9999, -1, 0, 1235},
                      RoundRow{"TowardZeroNoGuardForPositiveUnits", 1299.99999, -1, 100, 1200},
                      RoundRow{"TowardZeroProductBelowWhole", 1500 * 2.34, -1, -1, 3510},
                      RoundRow{"TowardZeroHundredths", 2.345, -1, -100, 2.34},
                      RoundRow{"TowardZeroWholeYen", 2.5, -1, -1, 2},
                      RoundRow{"TowardZeroBelowOne", 0.4, -1, -1, 0},
                      RoundRow{"HalfAwayGuardReachesHalf", 1234.49999, 2, 0, 1235},
                      RoundRow{"HalfAwayJustBelowGuard", 1234.499989, 2, 0, 1234},
                      RoundRow{"AwayFromZeroIgnoresTwoDigitsBelowUnit", 1050, 1, 1000, 1000},
                      RoundRow{"AwayFromZeroDigitBelowThousands", 1250, 1, 1000, 2000},
                      RoundRow{"AwayFromZeroNegativeUnit100", -1210, 1, 100, -1300},
                      RoundRow{"AwayFromZeroNegativeIgnoresBelowDigit", -1201, 1, 100, -1200},
                      RoundRow{"AwayFromZeroExactMultipleStays", 1300, 1, 100, 1300},
                      RoundRow{"AwayFromZeroHundredthsExact", 0.12, 1, -100, 0.12},
                      RoundRow{"ZeroTowardZero", 0, -1, 0, 0}, RoundRow{"ZeroAwayFromZero", 0, 1, -100, 0},
                      RoundRow{"ZeroHalfAway", 0, 2, 100, 0}, RoundRow{"ZeroUnchanged", 0, 0, 0, 0},
                      RoundRow{"UnknownModeLeavesValue", 1234.5, 999, -1, 1234.5}),
    [](const auto& info) { return std::string(info.param.name); });

// -0.0 counts as non-negative: where a guard is added, the non-negative branch gives +0 and the negative one
// would give -0.
TEST(RoundFractionSignTest, MinusZeroTakesTheNonNegativeBranch) {
    const std::pair<int, int> guarded[] = {{-1, 0}, {-1, -100}, {2, 0}, {2, 100}, {2, -100}};
    for (auto [mode, unit] : guarded) {
        double r = RoundFraction(-0.0, mode, unit);
        EXPECT_EQ(r, 0.0) << "mode " << mode << " unit " << unit;
        EXPECT_FALSE(std::signbit(r)) << "mode " << mode << " unit " << unit;
    }
}

}  // namespace
