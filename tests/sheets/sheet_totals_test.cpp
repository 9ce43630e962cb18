#include "sheets/sheet_totals.h"

#include <gtest/gtest.h>
#include <ostream>

#include "ui/qt_print.h"

namespace {

struct TotalsRow {
    const char* name;
    QString estimate, cost, profit, rate;
};

void PrintTo(const TotalsRow& r, std::ostream* os) { *os << r.name; }

class ProfitTextsTest : public ::testing::TestWithParam<TotalsRow> {};

TEST_P(ProfitTextsTest, ShowsProfitAndRate) {
    const TotalsRow& r = GetParam();
    const sheets::ProfitTexts t = sheets::profitTexts(r.estimate, r.cost);
    EXPECT_EQ(t.profit, r.profit);
    EXPECT_EQ(t.rate, r.rate);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProfitTextsTest,
                         ::testing::Values(TotalsRow{"quarter_profit", "1,000,000", "750,000", "250,000",
                                                     "25.00%"},
                                           TotalsRow{"no_cost", "1,000,000", "", "1,000,000", "100.00%"},
                                           TotalsRow{"no_estimate", "", "5,000", "-5,000", ""},
                                           TotalsRow{"loss", "800", "1,000", "-200", "-25.00%"},
                                           TotalsRow{"break_even", "1,000", "1,000", "", "0.00%"},
                                           TotalsRow{"beyond_32_bits", "3,000,000,000", "1,000,000,000",
                                                     "2,000,000,000", "66.67%"}));

}  // namespace
