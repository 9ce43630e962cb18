#pragma once

#include <QString>

namespace ui {
class Edit;
}

// Dates are the program's date values: days since 1899-12-30, the fraction being the time of day.

unsigned short CurrentYear();
int CurrentMonth();
int CurrentDay();
int YearOfDate(double date);
int MonthOfDate(double date);
int DayOfDate(double date);

// The day before the first of the following month, read from the text "year/month/01" like a typed date, so
// a two-digit year takes the date conversion's century window. Throws std::runtime_error when that text is
// no date (a month of 13 or more).
int DaysInMonth(int year, int month);

// "m/d/yyyy" without leading zeros, in single quotes when quoted is not 0; "" for a date strictly between
// -0.001 and 0.001.
QString DateToSqlText(double date, int quoted);

// Writes the year, month and day without leading zeros into the three edits, or empties them for a date of
// 0 or below. A failure (a change handler that throws) is swallowed.
void ShowDateInEdits(ui::Edit& year, ui::Edit& month, ui::Edit& day, double date);

// Fills empty edits with today's parts, clips the day edit to the month's last day, and reads the date from
// the three texts; 0 when a part reads as 0 or is no number. A date that cannot be read shows the plain
// message "日付が不正です" and gives 0.
double ReadDateFromEdits(ui::Edit& year, ui::Edit& month, ui::Edit& day);
