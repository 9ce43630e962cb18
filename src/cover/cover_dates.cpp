// The cover's date edits: End sets today, a double-click picks from the calendar, an impossible month or
// day is corrected as it is typed, and the year edit resets the highlight of the cover's fields.
#include <stdexcept>

#include "common/dates.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "lookups/lookup_globals.h"
#include "os/date_time.h"
#include "os/numbers.h"
#include "sheets/sheet_globals.h"
#include "ui/application.h"
#include "ui/key.h"
#include "ui/screen.h"

namespace {

int wholeNumber(const ui::Edit* e) { return text::toIntDef(e->text(), 0); }

// The length of the month of the edits' year and month; 0 when they name no month.
int monthLength(int year, int month) {
    if (year <= 0 || month < 1 || month > 12) return 0;
    try {
        return DaysInMonth(year, month);
    } catch (const std::runtime_error&) {
        return 0;  // no such month: the caller leaves the day as typed
    }
}

}  // namespace

void TForm1::coverDateFieldsWhite() {
    for (ui::Edit* e : {TUKI01, HI01, E_TOKUISAKI_NAME, E_KOUJI_NAME, E_KOUJI_BASYO, E_YUKOUKIGEN, E_BIKOU1,
                        E_BIKOU2, E_EIGYOU, E_SEKISAN, E_KIN_02, E_KIN_04, E_K_NO})
        e->setColor(ui::colors::White);
}

void TForm1::NEN01KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::End) return;
    key = 0;
    ShowDateInEdits(*NEN01, *TUKI01, *HI01, text::DateTime::today().value());
    HI01->setFocus();
}

void TForm1::NEN01DblClick(ui::Component*) {
    const bool filled = !NEN01->text().isEmpty() && !TUKI01->text().isEmpty() && !HI01->text().isEmpty();
    const text::DateTime start =
        filled ? text::DateTime(ReadDateFromEdits(*NEN01, *TUKI01, *HI01)) : text::DateTime::now();
    if (!pickFromCalendar(start)) return;
    NEN01->setText(QString::number(gCalendarYear));
    TUKI01->setText(QString::number(gCalendarMonth));
    HI01->setText(QString::number(gCalendarDay));
}

void TForm1::NEN01Enter(ui::Component*) {
    gFocusHold = 0;
    coverDateFieldsWhite();
    StatusBar1->setSimpleText(NEN01->hint());
}

void TForm1::NEN01Exit(ui::Component*) {
    gFocusHold = 0;
    coverDateFieldsWhite();
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    // focus_move, which runs next, takes the year edit as the field left and brings its year into form.
    NEN01->setColor(ui::colors::FocusPink);
    gLastFocused = NEN01;
}

void TForm1::TUKI01Change(ui::Component*) {
    if (wholeNumber(TUKI01) > 12) {
        TUKI01->setText(QString::number(CurrentMonth()));
        // The next digit typed replaces the month.
        TUKI01->setSelStart(0);
        TUKI01->setSelLength(2);
    }
    const int last = monthLength(wholeNumber(NEN01), wholeNumber(TUKI01));
    if (last > 0 && wholeNumber(HI01) > last) HI01->setText(QString::number(last));
}

void TForm1::HI01Change(ui::Component*) {
    const int last = monthLength(wholeNumber(NEN01), wholeNumber(TUKI01));
    if (last > 0 && wholeNumber(HI01) > last) HI01->setText(QString::number(CurrentDay()));
}

void TForm1::Label1DblClick(ui::Component*) {
    ui::Application* app = ui::Application::instance();
    if (auto* taxRates = app ? app->find<ui::Form>(QStringLiteral("FROM_TAX_RATE"), QString()) : nullptr) {
        taxRates->setPosition(ui::Position::OwnerFormCenter);
        taxRates->showModal();
    }
}
