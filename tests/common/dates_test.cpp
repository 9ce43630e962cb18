#include "common/dates.h"

#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>

#include <QDate>
#include <QString>

namespace {

constexpr double k2021_03_05 = 44260;
constexpr double k2019_10_01 = 43739;

struct SqlRow {
    const char* name;
    double date;
    int quoted;
    QString expected;
};
void PrintTo(const SqlRow& r, std::ostream* os) { *os << r.name; }

class DateToSqlTextTest : public ::testing::TestWithParam<SqlRow> {};

TEST_P(DateToSqlTextTest, Formats) {
    const auto& r = GetParam();
    EXPECT_EQ(DateToSqlText(r.date, r.quoted), r.expected);
}

INSTANTIATE_TEST_SUITE_P(Dates, DateToSqlTextTest,
                         ::testing::Values(SqlRow{"Plain", k2021_03_05, 0, "3/5/2021"},
                                           SqlRow{"Quoted", k2021_03_05, 1, "'3/5/2021'"},
                                           SqlRow{"AnyNonZeroFlagQuotes", k2019_10_01, 5, "'10/1/2019'"},
                                           SqlRow{"TimeOfDayDropped", k2021_03_05 + 0.75, 1, "'3/5/2021'"},
                                           SqlRow{"ZeroIsNoDateWithoutQuotes", 0, 1, ""},
                                           SqlRow{"BelowThousandthIsNoDate", 0.0005, 1, ""},
                                           SqlRow{"NegativeBelowThousandthIsNoDate", -0.0005, 1, ""},
                                           SqlRow{"ExactlyThousandthIsADate", 0.001, 0, "12/30/1899"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MonthRow {
    const char* name;
    unsigned short year, month;
    int days;
};
void PrintTo(const MonthRow& r, std::ostream* os) { *os << r.name; }

class DaysInMonthTest : public ::testing::TestWithParam<MonthRow> {};

TEST_P(DaysInMonthTest, CountsDays) {
    const auto& r = GetParam();
    EXPECT_EQ(DaysInMonth(r.year, r.month), r.days);
}

INSTANTIATE_TEST_SUITE_P(Months, DaysInMonthTest,
                         ::testing::Values(MonthRow{"LeapFebruary", 2024, 2, 29},
                                           MonthRow{"February", 2023, 2, 28},
                                           MonthRow{"CenturyFebruary", 1900, 2, 28},
                                           MonthRow{"FourCenturyFebruary", 2000, 2, 29},
                                           MonthRow{"DecemberRollsIntoJanuary", 2021, 12, 31},
                                           MonthRow{"ThirtyDays", 2021, 4, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DaysInMonthFailureTest, MonthThirteenIsNoDate) {
    EXPECT_THROW(DaysInMonth(2021, 13), std::runtime_error);
}

TEST(DatePartsTest, DecodeTheDateAndToday) {
    EXPECT_EQ(YearOfDate(k2019_10_01 + 0.9), 2019);
    EXPECT_EQ(MonthOfDate(k2019_10_01 + 0.9), 10);
    EXPECT_EQ(DayOfDate(k2019_10_01 + 0.9), 1);
    EXPECT_EQ(DayOfDate(1), 31);
    QDate today = QDate::currentDate();
    EXPECT_EQ(CurrentYear(), today.year());
    EXPECT_EQ(CurrentMonth(), today.month());
    EXPECT_EQ(CurrentDay(), today.day());
}

}  // namespace
