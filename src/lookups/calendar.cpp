#include "lookups/calendar.h"

#include "lookups/lookup_globals.h"
#include "ui/application.h"
#include "ui/key.h"
#include "ui/screen.h"

TForm_calen::TForm_calen() {
    if (ui::Application* app = ui::Application::instance()) {
        app->setHintPause(0);
        app->setHintHidePause(20000);
    }
    setCaption(QStringLiteral(u"カレンダー"));
    setClientWidth(435);
    setClientHeight(208);
    setBorderIcons(false, false, false);
    setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(38);
    BitBtn2 = new ui::BitButton(Panel1, QStringLiteral("BitBtn2"));
    BitBtn2->setKind(ui::BitButtonKind::Cancel);
    BitBtn2->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn2->setBounds(3, 3, 152, 32);
    BitBtn2->setFont(ui::Font(QStringLiteral(u"ＭＳ Ｐゴシック"), 19));
    BitBtn1 = new ui::BitButton(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->setCaption(QStringLiteral("OK"));
    BitBtn1->setModalResult(ui::ModalResult::Ok);
    BitBtn1->setBounds(280, 3, 121, 32);
    BitBtn1->setFont(ui::Font(QStringLiteral(u"ＭＳ Ｐゴシック"), 19));
    DateTimePicker1 = new ui::DatePicker(Panel1, QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setBounds(160, 8, 110, 24);
    DateTimePicker1->setVisible(false);

    MonthCalendar1 = new ui::MonthCalendar(this, QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setAlign(ui::Align::Client);
    MonthCalendar1->setFont(ui::Font(QStringLiteral(u"ＭＳ ゴシック"), 19));

    const text::DateTime now = text::DateTime::today();
    DateTimePicker1->setDate(now);
    MonthCalendar1->setDate(now);

    onShow = [this](ui::Component* s) { FormShow(s); };
    BitBtn1->onClick = [this](ui::Component* s) { BitBtn1Click(s); };
    MonthCalendar1->onKeyPress = [this](ui::Component* s, QChar& k) { MonthCalendar1KeyPress(s, k); };
    MonthCalendar1->onDblClick = [this](ui::Component* s) { MonthCalendar1DblClick(s); };
}

TForm_calen::~TForm_calen() {
    if (Form_calen == this) Form_calen = nullptr;
}

void TForm_calen::FormShow(ui::Component*) {
    MonthCalendar1->setDate(DateTimePicker1->date());
    setTopmost(true);
    const ui::Screen& screen = ui::Screen::instance();
    const QRect desktop(0, 0, screen.width(), screen.height());
    const QPoint pointer = screen.cursorPos();
    if (ui::Application* app = ui::Application::instance()) {
        app->bringToFront();
        app->processMessages();
    }
    int t = pointer.y() - height() > 0 ? pointer.y() - height() : 50;
    int l = pointer.x() - width() > 0 ? pointer.x() - width() : 50;
    if (l + width() > desktop.right() + 1) l -= 20;
    if (t + height() > desktop.bottom() + 1) t -= 20;
    setPosition(ui::Position::Designed);
    setBounds(l, t, width(), height());
    // The calendar holds the focus from the start, so Enter is OK on the start date.
    MonthCalendar1->setFocus();
}

void TForm_calen::BitBtn1Click(ui::Component*) {
    const QDate day = MonthCalendar1->date().toQDate();
    gCalendarYear = day.year();
    gCalendarMonth = day.month();
    gCalendarDay = day.day();
    DateTimePicker1->setDate(text::DateTime::fromYmd(day.year(), day.month(), day.day()));
}

void TForm_calen::MonthCalendar1KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    BitBtn1->click();
}

void TForm_calen::MonthCalendar1DblClick(ui::Component*) { BitBtn1->click(); }
