#pragma once

#include "os/date_time.h"
#include "ui/control.h"

namespace ui {

// Holds a date (a hidden holder is allowed).
class DatePicker : public Control {
  public:
    DatePicker(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::DatePicker"); }
    text::DateTime date() const { return date_; }
    void setDate(const text::DateTime& d);
    NotifyEvent onChange;
    bool takesFocusOnClick() const override { return true; }
    void userChanged(const QDate& d);

  private:
    text::DateTime date_;
};

// A month calendar with a double-click event.
class MonthCalendar : public Control {
  public:
    MonthCalendar(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::MonthCalendar"); }
    text::DateTime date() const { return date_; }
    // onClick when the user picks a day; onDblClick on a double-click.
    void setDate(const text::DateTime& d);
    bool takesFocusOnClick() const override { return true; }
    QWidget* focusWidget() const override;
    void userChanged(const QDate& d);

  private:
    text::DateTime date_;
};

}  // namespace ui
