#pragma once

#include <QString>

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
int DaysInMonth(unsigned short year, unsigned short month);

// "m/d/yyyy" without leading zeros, in single quotes when quoted is not 0; "" for a date strictly between
// -0.001 and 0.001.
QString DateToSqlText(double date, int quoted);
