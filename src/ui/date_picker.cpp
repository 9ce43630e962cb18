#include "ui/date_picker.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTableView>

#include "ui/dispatch.h"
#include "ui/trace.h"

namespace ui {

DatePicker::DatePicker(Control* parent, const QString& name) : Control(parent, name, new QDateEdit) {
    tabStop_ = true;
    auto* e = static_cast<QDateEdit*>(widget_);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setDate(text::DateTime::today());
    QObject::connect(e, &QDateEdit::dateChanged, e, [this](const QDate& d) { userChanged(d); });
    setBounds(0, 0, 186, 21);
}

void DatePicker::setDate(const text::DateTime& d) {
    date_ = d;
    QSignalBlocker block(widget_);
    static_cast<QDateEdit*>(widget_)->setDate(d.toQDate());
}

void DatePicker::userChanged(const QDate& d) {
    date_ = text::DateTime::fromQDate(d);
    dispatch([this] { raise(*this, "onChange", onChange, this); });
}

MonthCalendar::MonthCalendar(Control* parent, const QString& name)
    : Control(parent, name, new QCalendarWidget) {
    tabStop_ = true;
    auto* c = static_cast<QCalendarWidget*>(widget_);
    c->setGridVisible(true);
    setDate(text::DateTime::today());
    QObject::connect(c, &QCalendarWidget::clicked, c, [this](const QDate& d) { userChanged(d); });
    QObject::connect(c, &QCalendarWidget::activated, c, [this](const QDate& d) { userChanged(d); });
    setBounds(0, 0, 225, 160);
}

QWidget* MonthCalendar::focusWidget() const {
    auto* view = widget_->findChild<QTableView*>();
    return view ? static_cast<QWidget*>(view) : widget_;
}

void MonthCalendar::setDate(const text::DateTime& d) {
    date_ = d;
    QSignalBlocker block(widget_);
    static_cast<QCalendarWidget*>(widget_)->setSelectedDate(d.toQDate());
}

void MonthCalendar::userChanged(const QDate& d) {
    date_ = text::DateTime::fromQDate(d);
    dispatch([this] { raise(*this, "onClick", onClick, this); });
}

}  // namespace ui
