#include <stdexcept>

#include "common/dates.h"
#include "os/date_time.h"
#include "os/numbers.h"
#include "ui/dialogs.h"
#include "ui/edit.h"

void ShowDateInEdits(ui::Edit& year, ui::Edit& month, ui::Edit& day, double date) {
    try {
        if (date <= 0) {
            year.setText(QString());
            month.setText(QString());
            day.setText(QString());
            return;
        }
        year.setText(QString::number(YearOfDate(date)));
        month.setText(QString::number(MonthOfDate(date)));
        day.setText(QString::number(DayOfDate(date)));
    } catch (const std::exception&) {
        // Shown dates only: an edit whose change handler fails keeps what it got; nothing typed is at stake.
    }
}

double ReadDateFromEdits(ui::Edit& year, ui::Edit& month, ui::Edit& day) {
    try {
        if (year.text().isEmpty()) year.setText(QString::number(CurrentYear()));
        if (month.text().isEmpty()) month.setText(QString::number(CurrentMonth()));
        if (day.text().isEmpty()) day.setText(QString::number(CurrentDay()));
        const int y = text::toIntDef(year.text(), 0);
        const int m = text::toIntDef(month.text(), 0);
        const int d = text::toIntDef(day.text(), 0);
        if (y > 0 && m > 0) {
            const int last = DaysInMonth(y, m);
            if (d > last) day.setText(QString::number(last));
        }
        if (y == 0 || m == 0 || d == 0) return 0;
        const QString typed = year.text() + u'/' + month.text() + u'/' + day.text();
        text::DateTime date = text::DateTime::parse(typed);
        if (!date.isValid()) throw std::runtime_error("no date");
        return date.value();
    } catch (const std::exception&) {
        ui::showMessage(QStringLiteral("日付が不正です"));
        return 0;
    }
}
