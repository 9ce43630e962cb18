// Date texts: typed and file dates read, or refused, whatever the text; a date read is a real day that
// writes back as the same day; date values of any size give their texts.
#include <cstring>
#include <stdexcept>

#include "common/dates.h"
#include "fuzz_support.h"
#include "os/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString t = QString::fromUtf8(fuzzsupport::bytes(data, size));
    const text::DateTime d = text::DateTime::parse(t, 2026);
    if (d.isValid()) {
        int y = 0, m = 0, day = 0;
        d.ymd(y, m, day);
        fuzzsupport::require(m >= 1 && m <= 12 && day >= 1 && day <= text::DateTime::daysInMonth(y, m));
        const text::DateTime again = text::DateTime::parse(d.shortText(), 2026);
        fuzzsupport::require(again.isValid() && again.value() == d.value());
    }
    (void)text::formatDate(t, d);

    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        const text::DateTime any(v);
        (void)text::formatDate(QStringLiteral("yyyy/mm/dd"), any);
        (void)any.shortText();
        (void)DateToSqlText(v, 1);
        (void)YearOfDate(v);
        try {
            (void)DaysInMonth(static_cast<int>(data[0]) - 20, static_cast<int>(data[1]) % 16);
        } catch (const std::runtime_error&) {
            // "year/month/01" that is no date (a month of 13 or more) is refused.
        }
    }
    return 0;
}
