#include "os/numbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <locale.h>
#include <ostream>
#include <vector>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

struct FloatTextRow {
    const char* name;
    double value;
    QString text;
};
void PrintTo(const FloatTextRow& row, std::ostream* os) { *os << row.name; }

const std::vector<FloatTextRow> kFloatTexts = {
    {"whole_number", 3500, "3500"},
    {"one_decimal", 1234.5, "1234.5"},
    {"binary_noise_is_rounded_away", 0.1 + 0.2, "0.3"},
    {"third_keeps_fifteen_digits", 1.0 / 3, "0.333333333333333"},
    {"smallest_fixed", 0.00001, "0.00001"},
    {"below_fixed_range", 1e-6, "1E-6"},
    {"fifteen_nines_stay_fixed", 999999999999999, "999999999999999"},
    {"ten_to_fifteen_is_scientific", 1e15, "1E15"},
    {"large_scientific", 1.5e20, "1.5E20"},
    {"long_scientific_rounds", 123456789012345678.0, "1.23456789012346E17"},
    {"negative_zero", -0.0, "0"},
    {"negative_fraction", -1234.5, "-1234.5"},
    {"negative_whole_number", -120000, "-120000"},
    {"product_noise", 1500 * 2.34, "3510"},
    {"small_negative_exponent", -2.5e-7, "-2.5E-7"},
    {"not_a_number", kNan, "NAN"},
    {"infinity", kInf, "INF"},
    {"minus_infinity", -kInf, "-INF"},
};

class FloatToStr : public ::testing::TestWithParam<FloatTextRow> {};
TEST_P(FloatToStr, GivesTheShortestFifteenDigitText) {
    EXPECT_EQ(text::floatToStr(GetParam().value), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Values, FloatToStr, ::testing::ValuesIn(kFloatTexts),
                         [](const auto& info) { return std::string(info.param.name); });

struct ParseRow {
    const char* name;
    QString text;
    std::optional<double> value;
};
void PrintTo(const ParseRow& row, std::ostream* os) { *os << row.name; }

const std::vector<ParseRow> kParses = {
    {"leading_point", ".5", 0.5},
    {"trailing_point", "1.", 1.0},
    {"comma_is_not_a_point", "1,5", std::nullopt},
    {"blanks_at_both_ends", " 2 ", 2.0},
    {"exponent", "1e3", 1000.0},
    {"signed_exponent", "-.5E-1", -0.05},
    {"plus_sign", "+3.25", 3.25},
    {"sign_alone", "-", std::nullopt},
    {"empty", "", std::nullopt},
    {"point_alone", ".", std::nullopt},
    {"exponent_without_digits", "1e", std::nullopt},
    {"two_points", "1.2.3", std::nullopt},
    {"inner_blank", "1 2", std::nullopt},
    {"full_width_letters", "ＩＮＦ", std::nullopt},
    {"full_width_digits", "１２", std::nullopt},
    {"infinity_word", "INF", std::nullopt},
    {"hexadecimal", "0x10", std::nullopt},
    {"overflow_is_not_finite", "1e400", std::nullopt},
};

class StrToFloat : public ::testing::TestWithParam<ParseRow> {};
TEST_P(StrToFloat, AcceptsOnlyPlainDecimalTexts) {
    EXPECT_EQ(text::strToFloat(GetParam().text), GetParam().value);
}
INSTANTIATE_TEST_SUITE_P(Texts, StrToFloat, ::testing::ValuesIn(kParses),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets LC_NUMERIC to a locale whose decimal point is ",", compiling it into a temporary folder when the
// system has none. Returns false when no such locale can be had.
bool useCommaLocale(QTemporaryDir& dir) {
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8")) return true;
    QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty()) return false;
    QProcess p;
    p.start(localedef, {"-i", "de_DE", "-f", "UTF-8", dir.filePath("de_DE.UTF-8")});
    if (!p.waitForFinished(60000)) return false;
    setenv("LOCPATH", QFile::encodeName(dir.path()).constData(), 1);
    return setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST(NumberTexts, IgnoreACommaDecimalLocale) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // scripts/setup installs the locale sources (package locales) that localedef compiles from.
    if (!useCommaLocale(dir)) GTEST_SKIP() << "no de_DE locale could be made (install the package locales)";
    char buf[16];
    snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5") << "the comma locale is not in force";
    for (const auto& row : kFloatTexts) EXPECT_EQ(text::floatToStr(row.value), row.text) << row.name;
    for (const auto& row : kParses) EXPECT_EQ(text::strToFloat(row.text), row.value) << row.name;
    EXPECT_EQ(text::formatFloat("#,##0.00", 1234.5), "1,234.50");
    setlocale(LC_NUMERIC, "C");
}

struct IntRow {
    const char* name;
    QString text;
    std::optional<int32_t> value;
};
void PrintTo(const IntRow& row, std::ostream* os) { *os << row.name; }

class ToIntStrict : public ::testing::TestWithParam<IntRow> {};
TEST_P(ToIntStrict, ReadsDecimalAndHexadecimalWithin32Bits) {
    EXPECT_EQ(text::toIntStrict(GetParam().text), GetParam().value);
    EXPECT_EQ(text::toIntDef(GetParam().text, -7), GetParam().value.value_or(-7));
}
INSTANTIATE_TEST_SUITE_P(
    Texts, ToIntStrict,
    ::testing::Values(
        IntRow{"leading_zero", "03", 3}, IntRow{"leading_blank", " 7", 7}, IntRow{"negative", "-999", -999},
        IntRow{"plus_sign", "+12", 12}, IntRow{"hex_colour", "0x00F7F7F7", 16250871},
        IntRow{"dollar_hex", "$ff", 255}, IntRow{"hex_all_bits_is_minus_one", "$FFFFFFFF", -1},
        IntRow{"hex_beyond_32_bits", "0x100000000", std::nullopt},
        IntRow{"hex_prefix_alone", "0x", std::nullopt}, IntRow{"largest", "2147483647", 2147483647},
        IntRow{"smallest", "-2147483648", std::numeric_limits<int32_t>::min()},
        IntRow{"one_past_largest", "2147483648", std::nullopt},
        IntRow{"one_past_smallest", "-2147483649", std::nullopt}, IntRow{"empty", "", std::nullopt},
        IntRow{"letters", "abc", std::nullopt}, IntRow{"fraction", "1.5", std::nullopt},
        IntRow{"trailing_letter", "12a", std::nullopt}, IntRow{"trailing_blank", "7 ", std::nullopt},
        IntRow{"full_width_digit", "３", std::nullopt}, IntRow{"sign_alone", "-", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntToStr, WritesDecimalWithMinus) {
    EXPECT_EQ(text::intToStr(0), "0");
    EXPECT_EQ(text::intToStr(-42), "-42");
    EXPECT_EQ(text::intToStr(9007199254740993LL), "9007199254740993");
}

struct FormatRow {
    const char* name;
    QString pattern;
    double value;
    QString text;
};
void PrintTo(const FormatRow& row, std::ostream* os) { *os << row.name; }

class FormatFloat : public ::testing::TestWithParam<FormatRow> {};
TEST_P(FormatFloat, FollowsThePattern) {
    EXPECT_EQ(text::formatFloat(GetParam().pattern, GetParam().value), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatFloat,
    ::testing::Values(
        FormatRow{"grouped_rounds_half_up", "#,###", 1234.6, "1,235"},
        FormatRow{"grouped_zero_is_empty", "#,###", 0, ""},
        FormatRow{"grouped_negative_gets_minus", "#,###", -1234, "-1,234"},
        FormatRow{"grouped_negative_rounding_to_zero_is_empty", "#,###", -0.4, ""},
        FormatRow{"hash_zero_is_empty", "#", 0, ""}, FormatRow{"hash_whole", "#", 12, "12"},
        FormatRow{"hash_half_away_from_zero", "#", 2.5, "3"},
        FormatRow{"hash_negative_half_away_from_zero", "#", -2.5, "-3"},
        FormatRow{"three_hashes", "###", 1234.56, "1235"}, FormatRow{"three_hashes_zero", "###", 0, ""},
        FormatRow{"fixed_two_decimals", "###0.00", 1234.56, "1234.56"},
        FormatRow{"fixed_two_decimals_zero", "###0.00", 0, "0.00"},
        FormatRow{"optional_decimals_whole", "#,###.##", 1234567, "1,234,567"},
        FormatRow{"optional_decimals_one", "#,###.##", 1234.5, "1,234.5"},
        FormatRow{"optional_decimals_no_leading_zero", "#,###.##", 0.5, ".5"},
        FormatRow{"optional_decimals_zero", "#,###.##", 0, ""},
        FormatRow{"ungrouped_optional_decimals", "###.##", 1234567.891, "1234567.89"},
        FormatRow{"point_optional_one_decimal", "#.##", 1.5, "1.5"},
        FormatRow{"point_optional_whole_drops_point", "#.##", 10, "10"},
        FormatRow{"point_optional_zero", "#.##", 0, ""},
        FormatRow{"percent_is_a_literal", "#.##%", 1.5, "1.5%"},
        FormatRow{"percent_whole", "#.##%", 10, "10%"},
        FormatRow{"percent_zero_keeps_literal", "#.##%", 0, "%"},
        FormatRow{"one_decimal", "#,##0.0", 3, "3.0"}, FormatRow{"two_decimals", "#,##0.00", 3, "3.00"},
        FormatRow{"three_decimals", "#,##0.000", 3, "3.000"},
        FormatRow{"one_decimal_grouped", "#,##0.0", 1234.5, "1,234.5"},
        FormatRow{"two_decimals_grouped", "#,##0.00", 1234.5, "1,234.50"},
        FormatRow{"three_decimals_grouped", "#,##0.000", 1234.5, "1,234.500"},
        FormatRow{"one_decimal_zero", "#,##0.0", 0, "0.0"},
        FormatRow{"two_decimals_zero", "#,##0.00", 0, "0.00"},
        FormatRow{"three_decimals_zero", "#,##0.000", 0, "0.000"},
        FormatRow{"rounds_on_fifteen_digit_form", "#,##0.00", 1.005, "1.01"},
        FormatRow{"carry_into_new_digit", "#,##0.00", 999.995, "1,000.00"},
        FormatRow{"large_value_all_digits", "#,###", 1e20, "100,000,000,000,000,000,000"},
        // From 10^15 on the 15-digit form would drop the last digits of a whole number.
        FormatRow{"sixteen_digits_all_kept", "#,###", 1099999879000771, "1,099,999,879,000,771"},
        FormatRow{"sixteen_digits_negative_all_kept", "#,##0", -1000000000000001, "-1,000,000,000,000,001"},
        FormatRow{"two_to_the_fifty_third_all_kept", "#,###", 9007199254740992.0, "9,007,199,254,740,992"},
        FormatRow{"fraction_above_fifteen_digits_rounds", "#,###", 1000000000000000.5,
                  "1,000,000,000,000,001"},
        FormatRow{"eighteen_digits_as_written", "#,##0", 9.99999999999999e17, "999,999,999,999,999,000"},
        FormatRow{"sections_positive", "#,##0.00;-#,##0.00;#", 1234.5, "1,234.50"},
        FormatRow{"sections_negative", "#,##0.00;-#,##0.00;#", -2, "-2.00"},
        FormatRow{"sections_zero", "#,##0.00;-#,##0.00;#", 0, ""},
        FormatRow{"sections_rounds_to_zero", "#,##0.00;-#,##0.00;#", 0.001, ""},
        FormatRow{"sections_negative_rounds_to_zero", "#,##0.00;-#,##0.00;#", -0.001, ""},
        FormatRow{"sections_four_decimals", "#,##0.0000;-#,##0.0000;#", 1.2345, "1.2345"},
        FormatRow{"sections_four_decimals_zero", "#,##0.0000;-#,##0.0000;#", 0, ""},
        FormatRow{"percent_two_decimals", "#,##0.00%", 25.5, "25.50%"},
        FormatRow{"percent_negative", "#,##0.00%", -3, "-3.00%"},
        FormatRow{"percent_zero", "#,##0.00%", 0, "0.00%"},
        FormatRow{"percent_sections_positive", "#,##0.00%;-#,##0.00%;#", 25.5, "25.50%"},
        FormatRow{"percent_sections_negative", "#,##0.00%;-#,##0.00%;#", -3, "-3.00%"},
        FormatRow{"percent_sections_zero", "#,##0.00%;-#,##0.00%;#", 0, ""},
        FormatRow{"own_company_positive", "#;'自社';#", 12, "12"},
        FormatRow{"own_company_negative_is_literal", "#;'自社';#", -5, "自社"},
        FormatRow{"own_company_zero", "#;'自社';#", 0, ""},
        FormatRow{"tax_exempt_positive_is_literal", "'非課税';#;#", 1, "非課税"},
        FormatRow{"tax_exempt_zero", "'非課税';#;#", 0, ""},
        FormatRow{"tax_exempt_negative_without_sign", "'非課税';#;#", -1, "1"},
        FormatRow{"empty_literal_positive", "#;'';#", 3, "3"},
        FormatRow{"empty_literal_negative", "#;'';#", -3, ""},
        FormatRow{"empty_literal_zero", "#;'';#", 0, ""},
        FormatRow{"double_quoted_literal", "#\"円\"", 5, "5円"},
        FormatRow{"empty_negative_section_uses_positive_with_minus", "0.0;;'zero'", -1.25, "-1.3"},
        FormatRow{"infinity", "#,###", kInf, "INF"}, FormatRow{"minus_infinity", "#,###", -kInf, "-INF"},
        FormatRow{"not_a_number", "#,###", kNan, "NAN"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number text as the user writes one reads as its value; any other text reads as nothing, which tells it
// apart from a written 0.
TEST(ReadNumber, ReadsWrittenNumbersAndNothingElse) {
    struct Row {
        QString text;
        std::optional<double> value;
    };
    const Row rows[] = {
        {"0", 0.0},
        {"1,234,567", 1234567.0},
        {QStringLiteral(u"▲1,500"), -1500.0},
        {"\"12.5\"", 12.5},
        {" 7 ", 7.0},
        {"1E3", 1000.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {QStringLiteral(u"１２"), std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(text::readNumber(r.text), r.value) << r.text.toStdString();
}

}  // namespace

namespace {

// Every value comes back from its exact text, read as a user's number is, and the text is the shortest one.
TEST(ExactFloatToStr, ReadsBackAsTheSameDouble) {
    struct Row {
        double value;
        QString text;
    };
    const Row rows[] = {
        {12345678901234.56, "12345678901234.56"},
        {999999999999999, "999999999999999"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-1234.5, "-1234.5"},
        {0.0001, "0.0001"},
        {1e-300, "1e-300"},
        {-0.0, "0"},
        {1e308, ""},
    };
    for (const Row& r : rows) {
        const QString t = text::exactFloatToStr(r.value);
        if (!r.text.isEmpty()) EXPECT_EQ(t, r.text);
        EXPECT_EQ(text::readNumber(t), std::optional<double>(r.value)) << t.toStdString();
    }
}

}  // namespace
