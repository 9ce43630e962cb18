// The cover's money block as arithmetic: worked cases to the last yen.
#include "cover/cover_amounts.h"

#include <gtest/gtest.h>
#include <ostream>

#include "ui/qt_print.h"

namespace {

using cover::kTaxInUnitPrices;

struct ForwardRow {
    const char* name;
    cover::ForwardInputs in;
    const char* revised;
    const char* taxable;
    const char* tax;
    const char* total;
    const char* profit;
    const char* profitRate;
};
void PrintTo(const ForwardRow& r, std::ostream* os) { *os << r.name; }

class ForwardCalculation : public ::testing::TestWithParam<ForwardRow> {};

TEST_P(ForwardCalculation, GivesTheFiguresTheCoverShows) {
    const ForwardRow& r = GetParam();
    const cover::CoverFigures f = cover::forwardFigures(r.in);
    EXPECT_EQ(f.revised, QString::fromUtf8(r.revised));
    EXPECT_EQ(f.taxable, QString::fromUtf8(r.taxable));
    EXPECT_EQ(f.tax, QString::fromUtf8(r.tax));
    EXPECT_EQ(f.total, QString::fromUtf8(r.total));
    EXPECT_EQ(f.profit, QString::fromUtf8(r.profit));
    EXPECT_EQ(f.profitRate, QString::fromUtf8(r.profitRate));
}

// estimate, discount, exempt lines, rate, budget, rounding
INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardCalculation,
    ::testing::Values(
        ForwardRow{"discount_rate_10_cut",
                   {1000000, 50000, 0, 10, 0, -1},
                   "950,000",
                   "950,000",
                   "95,000",
                   "1,045,000",
                   "950,000",
                   ""},
        ForwardRow{"half_yen_rate_10_cut",
                   {12345, 0, 0, 10, 0, -1},
                   "12,345",
                   "12,345",
                   "1,234",
                   "13,579",
                   "12,345",
                   ""},
        ForwardRow{"half_yen_rate_10_up",
                   {12345, 0, 0, 10, 0, 1},
                   "12,345",
                   "12,345",
                   "1,235",
                   "13,580",
                   "12,345",
                   ""},
        ForwardRow{"half_yen_rate_10_half",
                   {12345, 0, 0, 10, 0, 2},
                   "12,345",
                   "12,345",
                   "1,235",
                   "13,580",
                   "12,345",
                   ""},
        ForwardRow{"rate_8_cut", {12345, 0, 0, 8, 0, -1}, "12,345", "12,345", "987", "13,332", "12,345", ""},
        ForwardRow{"rate_8_up", {12345, 0, 0, 8, 0, 1}, "12,345", "12,345", "988", "13,333", "12,345", ""},
        ForwardRow{"rate_8_half", {12345, 0, 0, 8, 0, 2}, "12,345", "12,345", "988", "13,333", "12,345", ""},
        ForwardRow{
            "rate_8_5_cut", {12345, 0, 0, 8.5, 0, -1}, "12,345", "12,345", "1,049", "13,394", "12,345", ""},
        ForwardRow{
            "rate_8_5_up", {12345, 0, 0, 8.5, 0, 1}, "12,345", "12,345", "1,050", "13,395", "12,345", ""},
        ForwardRow{"rate_8_5_half_below",
                   {12345, 0, 0, 8.5, 0, 2},
                   "12,345",
                   "12,345",
                   "1,049",
                   "13,394",
                   "12,345",
                   ""},
        ForwardRow{"rate_8_5_half_exactly", {100, 0, 0, 8.5, 0, 2}, "100", "100", "9", "109", "100", ""},
        ForwardRow{"rate_8_5_large_cut",
                   {123456789, 0, 0, 8.5, 0, -1},
                   "123,456,789",
                   "123,456,789",
                   "10,493,827",
                   "133,950,616",
                   "123,456,789",
                   ""},
        ForwardRow{"beyond_two_to_the_31",
                   {3000000000.0, 0, 0, 10, 0, -1},
                   "3,000,000,000",
                   "3,000,000,000",
                   "300,000,000",
                   "3,300,000,000",
                   "3,000,000,000",
                   ""},
        ForwardRow{"exempt_lines_left_out",
                   {100000, 0, 30000, 10, 0, -1},
                   "100,000",
                   "70,000",
                   "7,000",
                   "107,000",
                   "100,000",
                   ""},
        ForwardRow{"budget_gives_profit_rate",
                   {1000000, 50000, 0, 10, 600000, -1},
                   "950,000",
                   "950,000",
                   "95,000",
                   "1,045,000",
                   "350,000",
                   "36.84"},
        ForwardRow{"budget_above_revised_negative_rate",
                   {100000, 0, 0, 10, 125000, -1},
                   "100,000",
                   "100,000",
                   "10,000",
                   "110,000",
                   "-25,000",
                   "-25.00"},
        ForwardRow{"discount_above_estimate",
                   {10000, 15000, 0, 10, 0, -1},
                   "-5,000",
                   "-5,000",
                   "-500",
                   "-5,500",
                   "-5,000",
                   ""},
        ForwardRow{"negative_revised_no_profit_rate",
                   {1000, 2000, 0, 10, 500, -1},
                   "-1,000",
                   "-1,000",
                   "-100",
                   "-1,100",
                   "-1,500",
                   ""},
        ForwardRow{"negative_cut_toward_zero",
                   {-12345, 0, 0, 10, 0, -1},
                   "-12,345",
                   "-12,345",
                   "-1,234",
                   "-13,579",
                   "-12,345",
                   ""},
        ForwardRow{"negative_up_away_from_zero",
                   {-12345, 0, 0, 10, 0, 1},
                   "-12,345",
                   "-12,345",
                   "-1,235",
                   "-13,580",
                   "-12,345",
                   ""},
        ForwardRow{"negative_half_away_from_zero",
                   {-12345, 0, 0, 10, 0, 2},
                   "-12,345",
                   "-12,345",
                   "-1,235",
                   "-13,580",
                   "-12,345",
                   ""},
        ForwardRow{"discount_with_half_yen_shown_rounded",
                   {10000, 1234.5, 0, 10, 0, -1},
                   "8,766",
                   "8,766",
                   "876",
                   "9,642",
                   "8,766",
                   ""},
        ForwardRow{"tax_in_unit_prices_rate_0",
                   {50000, 0, 0, 0, 0, kTaxInUnitPrices},
                   "50,000",
                   "50,000",
                   "",
                   "50,000",
                   "50,000",
                   ""},
        ForwardRow{"all_empty", {0, 0, 0, 10, 0, -1}, "", "", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct BackwardRow {
    const char* name;
    cover::BackwardInputs in;
    const char* discount;
};
void PrintTo(const BackwardRow& r, std::ostream* os) { *os << r.name; }

class BackwardCalculation : public ::testing::TestWithParam<BackwardRow> {};

TEST_P(BackwardCalculation, DerivesTheDiscountFromTheTotal) {
    EXPECT_EQ(cover::backwardDiscount(GetParam().in), QString::fromUtf8(GetParam().discount));
}

// estimate, typed total, exempt lines, rate, rounding
INSTANTIATE_TEST_SUITE_P(
    Cases, BackwardCalculation,
    ::testing::Values(BackwardRow{"rate_10_cut", {1000000, 1045000, 0, 10, -1}, "50,000"},
                      BackwardRow{"rate_10_half_allows_half_a_yen", {1000000, 1045000, 0, 10, 2}, "50,001"},
                      BackwardRow{"rate_10_up_allows_most_of_a_yen", {1000000, 1045000, 0, 10, 1}, "50,001"},
                      BackwardRow{"rate_8", {500000, 486000, 0, 8, -1}, "50,000"},
                      BackwardRow{"rate_8_5", {200000, 162750, 0, 8.5, -1}, "50,000"},
                      BackwardRow{"exempt_lines_carry_no_tax", {1000000, 1090000, 100000, 10, -1}, ""},
                      BackwardRow{
                          "total_above_estimate_negative_discount", {100000, 121000, 0, 10, -1}, "-10,000"},
                      BackwardRow{"tax_in_unit_prices", {100000, 90000, 0, 0, kTaxInUnitPrices}, "10,000"},
                      BackwardRow{"total_within_exempt_lines", {100000, 20000, 30000, 10, -1}, "80,000"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CodeRow {
    const char* name;
    const char16_t* text;
    std::optional<int> rounding, status;
};
void PrintTo(const CodeRow& r, std::ostream* os) { *os << r.name; }

class BoxCodes : public ::testing::TestWithParam<CodeRow> {};

TEST_P(BoxCodes, FollowTheItemTexts) {
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(cover::taxRoundingOf(text), GetParam().rounding);
    EXPECT_EQ(cover::statusOf(text), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BoxCodes,
    ::testing::Values(CodeRow{"cut", u"切り捨て", -1, {}}, CodeRow{"up", u"切り上げ", 1, {}},
                      CodeRow{"half", u"四捨五入", 2, {}}, CodeRow{"in_unit_prices", u"単価内税", 999, {}},
                      CodeRow{"in_business", u"営業中", {}, 0}, CodeRow{"ordered", u"受注", {}, 1},
                      CodeRow{"void", u"無効", {}, -1}, CodeRow{"invoiced", u"請求書", {}, -2},
                      CodeRow{"typed_other", u"保留", {}, {}}, CodeRow{"item_with_blank", u" 受注", {}, {}},
                      CodeRow{"empty", u"", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
