#include "common/dates.h"

#include <cmath>
#include <stdexcept>

#include "os/date_time.h"

namespace {

struct Ymd {
    int y = 0, m = 0, d = 0;
};

Ymd decode(double date) {
    Ymd r;
    text::DateTime(date).ymd(r.y, r.m, r.d);
    return r;
}

}  // namespace

unsigned short CurrentYear() {
    return static_cast<unsigned short>(decode(text::DateTime::today().value()).y);
}
int CurrentMonth() { return decode(text::DateTime::today().value()).m; }
int CurrentDay() { return decode(text::DateTime::today().value()).d; }
int YearOfDate(double date) { return decode(date).y; }
int MonthOfDate(double date) { return decode(date).m; }
int DayOfDate(double date) { return decode(date).d; }

int DaysInMonth(int year, int month) {
    int y = year;
    int m = month + 1;
    if (m == 13) {
        m = 1;
        ++y;
    }
    QString firstOfNext = QStringLiteral("%1/%2/01").arg(y).arg(m);
    auto first = text::DateTime::parse(firstOfNext);
    if (!first.isValid())
        throw std::runtime_error(QStringLiteral("'%1' is not a valid date").arg(firstOfNext).toStdString());
    return decode(first.value() - 1).d;
}

QString DateToSqlText(double date, int quoted) {
    if (date > -0.001 && date < 0.001) return QString();
    Ymd p = decode(date);
    QString t = QStringLiteral("%1/%2/%3").arg(p.m).arg(p.d).arg(p.y);
    return quoted ? QLatin1Char('\'') + t + QLatin1Char('\'') : t;
}
