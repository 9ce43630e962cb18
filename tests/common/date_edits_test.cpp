#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <QDate>
#include <QString>

#include "common/dates.h"
#include "main_form_harness.h"
#include "os/date_time.h"
#include "ui/edit.h"

namespace {

class DateEditsFixture : public MainFormHarness {
  protected:
    DateEditsFixture() {
        year = new ui::Edit(main_, "NEN01");
        month = new ui::Edit(main_, "TUKI01");
        day = new ui::Edit(main_, "HI01");
    }
    void set(const QString& y, const QString& m, const QString& d) {
        year->setText(y);
        month->setText(m);
        day->setText(d);
    }
    QStringList texts() const { return {year->text(), month->text(), day->text()}; }

    ui::Edit *year, *month, *day;
};

double dateOf(int y, int m, int d) { return text::DateTime::fromYmd(y, m, d).value(); }

struct ReadRow {
    const char* name;
    QStringList typed;
    QStringList after;
    double date;
    bool message;
};
void PrintTo(const ReadRow& r, std::ostream* os) { *os << r.name; }

class ReadDateFromEditsTest : public DateEditsFixture, public ::testing::TestWithParam<ReadRow> {};

TEST_P(ReadDateFromEditsTest, ReadsAndCompletesTheEdits) {
    const auto& r = GetParam();
    set(r.typed[0], r.typed[1], r.typed[2]);
    if (r.message) h.script().expectSystemBox("", "日付が不正です", 1);
    EXPECT_DOUBLE_EQ(ReadDateFromEdits(*year, *month, *day), r.date);
    EXPECT_EQ(texts(), r.after);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ReadDateFromEditsTest,
    ::testing::Values(
        ReadRow{"PlainDate", {"2021", "3", "5"}, {"2021", "3", "5"}, dateOf(2021, 3, 5), false},
        ReadRow{"DayClippedInFebruary", {"2021", "2", "30"}, {"2021", "2", "28"}, dateOf(2021, 2, 28), false},
        ReadRow{
            "DayClippedInLeapFebruary", {"2020", "2", "30"}, {"2020", "2", "29"}, dateOf(2020, 2, 29), false},
        ReadRow{"DayClippedInThirtyDayMonth",
                {"2021", "4", "31"},
                {"2021", "4", "30"},
                dateOf(2021, 4, 30),
                false},
        ReadRow{
            "TwoDigitYearInTheCenturyWindow", {"21", "3", "5"}, {"21", "3", "5"}, dateOf(2021, 3, 5), false},
        ReadRow{"MonthThirteenIsInvalid", {"2021", "13", "1"}, {"2021", "13", "1"}, 0, true},
        ReadRow{"FiveDigitYearIsInvalid", {"20211", "1", "1"}, {"20211", "1", "1"}, 0, true},
        ReadRow{"DayZeroIsNoDateWithoutMessage", {"2021", "2", "0"}, {"2021", "2", "0"}, 0, false},
        ReadRow{"YearNotANumberIsNoDateAndNoClip", {"abc", "2", "31"}, {"abc", "2", "31"}, 0, false},
        ReadRow{"ABlankIsNotEmpty", {"2021", " ", "5"}, {"2021", " ", "5"}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

class DateEdits : public DateEditsFixture, public ::testing::Test {};

TEST_F(DateEdits, EmptyEditsAreFilledWithToday) {
    const QDate today = QDate::currentDate();
    set("", "", "");
    EXPECT_DOUBLE_EQ(ReadDateFromEdits(*year, *month, *day), text::DateTime::fromQDate(today).value());
    EXPECT_EQ(texts(), QStringList({QString::number(today.year()), QString::number(today.month()),
                                    QString::number(today.day())}));
    set("2021", "1", "");
    EXPECT_DOUBLE_EQ(ReadDateFromEdits(*year, *month, *day), dateOf(2021, 1, today.day()));
}

TEST_F(DateEdits, ShowDateInEditsWritesThePartsOrEmpties) {
    int changes = 0;
    day->onChange = [&](ui::Component*) { ++changes; };
    ShowDateInEdits(*year, *month, *day, 44260.75);
    EXPECT_EQ(texts(), QStringList({"2021", "3", "5"}));
    ShowDateInEdits(*year, *month, *day, 1);
    EXPECT_EQ(texts(), QStringList({"1899", "12", "31"}));
    ShowDateInEdits(*year, *month, *day, 0);
    EXPECT_EQ(texts(), QStringList({"", "", ""}));
    ShowDateInEdits(*year, *month, *day, -3);
    EXPECT_EQ(texts(), QStringList({"", "", ""}));
    EXPECT_EQ(changes, 3);  // the last write changed nothing
}

TEST_F(DateEdits, ShowDateInEditsSwallowsAFailingChangeHandler) {
    month->onChange = [](ui::Component*) { throw std::runtime_error("refused"); };
    EXPECT_NO_THROW(ShowDateInEdits(*year, *month, *day, 44260));
    EXPECT_EQ(texts(), QStringList({"2021", "3", ""}));
}

}  // namespace
