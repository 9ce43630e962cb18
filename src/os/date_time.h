#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>

namespace text {

// The program's date value: days since 1899-12-30, the fraction being the time of day; 0 is "no date" where
// the program says so. Firebird day numbers are this value plus 15018.
class DateTime {
  public:
    DateTime() = default;
    explicit DateTime(double v) : value_(v), valid_(true) {}

    static DateTime fromYmd(int y, int m, int d);  // invalid for impossible dates
    static DateTime fromQDate(const QDate& d);
    static DateTime fromQDateTime(const QDateTime& dt);
    static DateTime today();
    static DateTime now();
    // "y/m/d" with "/", one to four year digits; two-digit years in the hundred years starting 50 years
    // before the current year (or before referenceYear when given).
    static DateTime parse(const QString& t, std::optional<int> referenceYear = {});
    static int daysInMonth(int y, int m);

    bool isValid() const { return valid_; }
    double value() const { return value_; }
    void ymd(int& y, int& m, int& d) const;
    int hour() const;
    int minute() const;
    int second() const;
    QDate toQDate() const;
    QDateTime toQDateTime() const;
    QString shortText() const;  // "yyyy/MM/dd"

    static constexpr int kEngineDayOffset = 15018;

  private:
    double value_ = 0;
    bool valid_ = false;
};

// "yyyy", "yy", "mm", "m", "dd", "d", "/" and quoted literals; an invalid date gives "".
QString formatDate(const QString& pattern, const DateTime& d);

}  // namespace text
