#include "os/date_time.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using text::DateTime;

struct DayRow {
    const char* name;
    double value;
    int y, m, d;
};
void PrintTo(const DayRow& row, std::ostream* os) { *os << row.name; }

class DateValue : public ::testing::TestWithParam<DayRow> {};
TEST_P(DateValue, CountsDaysFrom18991230) {
    const auto& row = GetParam();
    DateTime dt = DateTime::fromYmd(row.y, row.m, row.d);
    ASSERT_TRUE(dt.isValid());
    EXPECT_EQ(dt.value(), row.value);
    int y, m, d;
    DateTime(row.value).ymd(y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, row.y * 10000 + row.m * 100 + row.d);
    EXPECT_EQ(DateTime::fromQDate(QDate(row.y, row.m, row.d)).value(), row.value);
}
INSTANTIATE_TEST_SUITE_P(
    Days, DateValue,
    ::testing::Values(DayRow{"epoch", 0, 1899, 12, 30}, DayRow{"day_one", 1, 1899, 12, 31},
                      DayRow{"before_epoch", -1, 1899, 12, 29}, DayRow{"tax_change_2019", 43739, 2019, 10, 1},
                      DayRow{"tax_change_2014", 41730, 2014, 4, 1}, DayRow{"leap_day", 45351, 2024, 2, 29},
                      DayRow{"last_day", 2958465, 9999, 12, 31}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateValue, EngineDaysDifferBy15018) {
    EXPECT_EQ(58757 - DateTime::kEngineDayOffset, 43739);
    // The engine counts from 1858-11-17.
    EXPECT_EQ(QDate(1858, 11, 17).addDays(58757), QDate(2019, 10, 1));
}

TEST(DateValue, FractionIsTheTimeOfDay) {
    DateTime evening(43739.75);
    EXPECT_EQ(evening.hour(), 18);
    EXPECT_EQ(evening.minute(), 0);
    EXPECT_EQ(evening.shortText(), "2019/10/01");
    EXPECT_EQ(evening.toQDateTime(), QDateTime(QDate(2019, 10, 1), QTime(18, 0)));

    DateTime roundTrip = DateTime::fromQDateTime(QDateTime(QDate(2019, 10, 1), QTime(9, 30, 15)));
    EXPECT_EQ(roundTrip.hour() * 10000 + roundTrip.minute() * 100 + roundTrip.second(), 93015);

    // Before the epoch the fraction still counts forward from that day's midnight.
    DateTime early(-1.25);
    EXPECT_EQ(early.toQDateTime(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(DateTime::fromQDateTime(early.toQDateTime()).value(), -1.25);

    // A time a hair before midnight rounds into the next day rather than to 24:00.
    EXPECT_EQ(DateTime(43739.9999999999).toQDateTime(), QDateTime(QDate(2019, 10, 2), QTime(0, 0)));
}

TEST(DateValue, ImpossibleDatesAreInvalid) {
    EXPECT_EQ(DateTime::daysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::daysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::daysInMonth(2023, 13), 0);
    EXPECT_FALSE(DateTime::fromYmd(2023, 2, 29).isValid());
    EXPECT_FALSE(DateTime::fromYmd(2023, 4, 31).isValid());
    EXPECT_FALSE(DateTime::fromYmd(0, 1, 1).isValid());
    EXPECT_FALSE(DateTime().isValid());
    EXPECT_EQ(DateTime().shortText(), "");
    EXPECT_FALSE(DateTime().toQDate().isValid());
}

TEST(DateValue, TodayIsMidnightOfTheCurrentDate) {
    DateTime today = DateTime::today();
    EXPECT_EQ(today.value(), std::floor(today.value()));
    EXPECT_EQ(today.toQDate(), QDate::currentDate());
}

struct ParseRow {
    const char* name;
    QString text;
    QDate date;  // invalid: the text is no date
};
void PrintTo(const ParseRow& row, std::ostream* os) { *os << row.name; }

class DateParse : public ::testing::TestWithParam<ParseRow> {};
TEST_P(DateParse, ReadsYearMonthDayWithTheCenturyWindow) {
    DateTime dt = DateTime::parse(GetParam().text, 2026);
    EXPECT_EQ(dt.isValid(), GetParam().date.isValid());
    if (dt.isValid()) {
        EXPECT_EQ(dt.toQDate(), GetParam().date);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Texts, DateParse,
    ::testing::Values(ParseRow{"four_digit_year", "2019/10/01", QDate(2019, 10, 1)},
                      ParseRow{"single_digit_month_and_day", "2019/1/5", QDate(2019, 1, 5)},
                      ParseRow{"blanks_around", " 2019/10/01 ", QDate(2019, 10, 1)},
                      ParseRow{"window_start", "76/1/1", QDate(1976, 1, 1)},
                      ParseRow{"window_end", "75/12/31", QDate(2075, 12, 31)},
                      ParseRow{"year_00", "00/4/1", QDate(2000, 4, 1)},
                      ParseRow{"three_digit_year_is_literal", "999/1/1", QDate(999, 1, 1)},
                      ParseRow{"impossible_day", "2023/02/29", {}}, ParseRow{"month_13", "2019/13/01", {}},
                      ParseRow{"dashes", "2019-10-01", {}}, ParseRow{"missing_day", "2019/10", {}},
                      ParseRow{"five_digit_year", "12345/1/1", {}},
                      ParseRow{"trailing_text", "2019/10/01x", {}},
                      ParseRow{"full_width_digits", "２０１９/1/1", {}}, ParseRow{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateParse, TwoDigitYearsFollowTheCurrentYearByDefault) {
    int start = QDate::currentDate().year() - 50;
    EXPECT_EQ(
        DateTime::parse(QStringLiteral("%1/1/1").arg(start % 100, 2, 10, QLatin1Char('0'))).toQDate().year(),
        start);
}

struct FormatRow {
    const char* name;
    QString pattern;
    QString text;
};
void PrintTo(const FormatRow& row, std::ostream* os) { *os << row.name; }

class DateFormat : public ::testing::TestWithParam<FormatRow> {};
TEST_P(DateFormat, WritesTheDateByPattern) {
    EXPECT_EQ(text::formatDate(GetParam().pattern, DateTime(43739)), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Patterns, DateFormat,
                         ::testing::Values(FormatRow{"month_day", "mm/dd", "10/01"},
                                           FormatRow{"short_year", "yy/mm/dd", "19/10/01"},
                                           FormatRow{"long_year", "yyyy/mm/dd", "2019/10/01"},
                                           FormatRow{"unpadded", "yyyy/m/d", "2019/10/1"},
                                           FormatRow{"quoted_literals", "yyyy'年'm\"月\"d'日'",
                                                     "2019年10月1日"},
                                           FormatRow{"upper_case_letters", "YYYY/MM/DD", "2019/10/01"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DateFormat, InvalidDateGivesEmptyText) { EXPECT_EQ(text::formatDate("yyyy/mm/dd", DateTime()), ""); }

TEST(DateFormat, AValueBeyondEveryCalendarDayGivesNoDate) {
    // A value read from a file or a column as a date: past the range of days it is no date, not a wrapped one.
    for (double v : {1e300, -1e300, 9.3e18, -1e11}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(text::formatDate("yyyy/mm/dd", DateTime(v)), "");
        EXPECT_FALSE(DateTime(v).toQDateTime().isValid());
        EXPECT_EQ(DateTime(v).hour(), 0);
    }
    EXPECT_EQ(DateTime(2958465).shortText(), "9999/12/31");
}

}  // namespace
