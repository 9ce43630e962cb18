#include "os/date_time.h"

#include <cmath>

namespace text {
namespace {

constexpr qint64 kMsPerDay = 86400000;

qint64 epochJulianDay() { return QDate(1899, 12, 30).toJulianDay(); }

// A value that names a day: finite and within the days a calendar date can have (a larger one, read from a
// file or a column, would overflow the whole days).
bool namesADay(double v) { return std::isfinite(v) && std::fabs(v) < 1e11; }

// Whole days and milliseconds of the day. Before the epoch the fraction still counts forward from midnight
// (-1.25 is 1899-12-29 06:00).
void split(double v, qint64& days, qint64& ms) {
    double whole = std::trunc(v);
    days = static_cast<qint64>(whole);
    ms = std::llround(std::fabs(v - whole) * kMsPerDay);
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += v < 0 ? -1 : 1;
    }
}

double combine(qint64 days, qint64 ms) {
    double frac = static_cast<double>(ms) / kMsPerDay;
    return days < 0 ? days - frac : days + frac;
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// One "/"-separated number of 1..maxDigits ASCII digits; returns its digit count, 0 when malformed.
int readNumber(const QString& t, qsizetype& i, int maxDigits, int& value) {
    int count = 0;
    value = 0;
    while (i < t.size() && isAsciiDigit(t[i])) {
        if (++count > maxDigits) return 0;
        value = value * 10 + (t[i].unicode() - '0');
        ++i;
    }
    return count;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

DateTime DateTime::fromYmd(int y, int m, int d) {
    if (y < 1 || y > 9999 || !QDate::isValid(y, m, d)) return {};
    return DateTime(static_cast<double>(QDate(y, m, d).toJulianDay() - epochJulianDay()));
}

DateTime DateTime::fromQDate(const QDate& d) {
    if (!d.isValid()) return {};
    return DateTime(static_cast<double>(d.toJulianDay() - epochJulianDay()));
}

DateTime DateTime::fromQDateTime(const QDateTime& dt) {
    if (!dt.isValid()) return {};
    return DateTime(combine(dt.date().toJulianDay() - epochJulianDay(), dt.time().msecsSinceStartOfDay()));
}

DateTime DateTime::today() { return fromQDate(QDate::currentDate()); }

DateTime DateTime::now() { return fromQDateTime(QDateTime::currentDateTime()); }

DateTime DateTime::parse(const QString& t, std::optional<int> referenceYear) {
    QString s = t.trimmed();
    qsizetype i = 0;
    int y = 0, m = 0, d = 0;
    int yearDigits = readNumber(s, i, 4, y);
    if (yearDigits == 0 || i >= s.size() || s[i++] != u'/') return {};
    if (readNumber(s, i, 2, m) == 0 || i >= s.size() || s[i++] != u'/') return {};
    if (readNumber(s, i, 2, d) == 0 || i != s.size()) return {};
    if (yearDigits <= 2) {
        int start = referenceYear.value_or(QDate::currentDate().year()) - 50;
        y += start - start % 100;
        if (y < start) y += 100;
    }
    return fromYmd(y, m, d);
}

int DateTime::daysInMonth(int y, int m) {
    QDate d(y, m, 1);
    return d.isValid() ? d.daysInMonth() : 0;
}

void DateTime::ymd(int& y, int& m, int& d) const {
    QDate date = toQDate();
    y = date.year();
    m = date.month();
    d = date.day();
    if (!date.isValid()) y = m = d = 0;
}

namespace {
qint64 msOfDay(const DateTime& dt) {
    if (!dt.isValid() || !namesADay(dt.value())) return 0;
    qint64 days, ms;
    split(dt.value(), days, ms);
    return ms;
}
}  // namespace

int DateTime::hour() const { return static_cast<int>(msOfDay(*this) / 3600000); }
int DateTime::minute() const { return static_cast<int>(msOfDay(*this) / 60000 % 60); }
int DateTime::second() const { return static_cast<int>(msOfDay(*this) / 1000 % 60); }

QDate DateTime::toQDate() const {
    if (!valid_ || !namesADay(value_)) return {};
    qint64 days, ms;
    split(value_, days, ms);
    return QDate::fromJulianDay(epochJulianDay() + days);
}

QDateTime DateTime::toQDateTime() const {
    if (!valid_ || !namesADay(value_)) return {};
    qint64 days, ms;
    split(value_, days, ms);
    return QDateTime(QDate::fromJulianDay(epochJulianDay() + days), QTime::fromMSecsSinceStartOfDay(ms));
}

QString DateTime::shortText() const { return formatDate(QStringLiteral("yyyy/mm/dd"), *this); }

QString formatDate(const QString& pattern, const DateTime& dt) {
    QDate date = dt.toQDate();
    if (!date.isValid()) return {};
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        QChar c = pattern[i];
        QChar lower = c.toLower();
        if (c == u'\'' || c == u'"') {
            qsizetype end = pattern.indexOf(c, i + 1);
            if (end < 0) end = pattern.size();
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        if (lower == u'y' || lower == u'm' || lower == u'd') {
            while (i + run < pattern.size() && pattern[i + run].toLower() == lower) ++run;
        }
        if (lower == u'y') {
            out += run >= 3 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                            : twoDigits(date.year() % 100);
        } else if (lower == u'm' || lower == u'd') {
            run = std::min<qsizetype>(run, 2);
            int v = lower == u'm' ? date.month() : date.day();
            out += run == 2 ? twoDigits(v) : QString::number(v);
        } else {
            out += c;  // "/" and every other character stand as they are
        }
        i += run;
    }
    return out;
}

}  // namespace text
