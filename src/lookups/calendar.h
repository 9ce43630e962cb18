#pragma once

#include "ui/buttons.h"
#include "ui/date_picker.h"
#include "ui/form.h"
#include "ui/panel.h"

// The calendar "カレンダー": the caller writes the start date into DateTimePicker1 and shows it; it opens with
// its bottom-right corner at the pointer, on top of every window. OK leaves the day picked in
// gCalendarYear, gCalendarMonth and gCalendarDay and in DateTimePicker1 (at midnight); Enter right after
// opening is OK on the start date. Creating it sets the application's hint timings (shown at once, for 20 s).
class TForm_calen : public ui::Form {
  public:
    TForm_calen();
    ~TForm_calen() override;

    ui::Panel* Panel1 = nullptr;
    ui::BitButton* BitBtn2 = nullptr;  // Cancel
    ui::BitButton* BitBtn1 = nullptr;  // OK
    ui::DatePicker* DateTimePicker1 = nullptr;  // hidden: the date in and out
    ui::MonthCalendar* MonthCalendar1 = nullptr;

    void FormShow(ui::Component* sender);
    void BitBtn1Click(ui::Component* sender);
    void MonthCalendar1KeyPress(ui::Component* sender, QChar& key);
    void MonthCalendar1DblClick(ui::Component* sender);
};

inline TForm_calen* Form_calen = nullptr;
