#include "ui/buttons.h"

#include <QPushButton>
#include <QToolButton>

#include "ui/dispatch.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/trace.h"

namespace ui {

QChar acceleratorOf(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

Button::Button(Control* parent, const QString& name) : Control(parent, name, new QPushButton) {
    tabStop_ = true;
    button()->setAutoDefault(false);
    QObject::connect(button(), &QPushButton::clicked, button(),
                     [this] { dispatch([this] { userClick(); }); });
    setBounds(0, 0, 75, 25);
}

QPushButton* Button::button() const { return static_cast<QPushButton*>(widget_); }

void Button::setCaption(const QString& c) {
    caption_ = c;
    button()->setText(c);
}

void Button::click() {
    if (modalResult_ != 0)
        if (Form* f = form()) f->setModalResult(modalResult_);
    raise(*this, "onClick", onClick, this);
}

void Button::userClick() {
    if (enabled() && showing()) click();
}

// A focused button takes Enter and Escape only through the dialog keys.
bool Button::wantsKey(int) const { return false; }

void BitButton::setKind(BitButtonKind k) {
    kind_ = k;
    switch (k) {
        case BitButtonKind::Ok:
            setModalResult(ModalResult::Ok), setDefault(true);
            break;
        case BitButtonKind::Cancel:
            setModalResult(ModalResult::Cancel), setCancel(true);
            break;
        case BitButtonKind::Yes:
            setModalResult(ModalResult::Yes), setDefault(true);
            break;
        case BitButtonKind::No:
            setModalResult(ModalResult::No), setCancel(true);
            break;
        case BitButtonKind::Abort:
            setModalResult(ModalResult::Abort);
            break;
        case BitButtonKind::Retry:
            setModalResult(ModalResult::Retry);
            break;
        case BitButtonKind::Ignore:
            setModalResult(ModalResult::Ignore);
            break;
        case BitButtonKind::All:
            setModalResult(ModalResult::All);
            break;
        default:
            break;
    }
}

void BitButton::click() {
    if (kind_ == BitButtonKind::Close) {
        if (Form* f = form()) {
            f->close();
            return;
        }
    }
    Button::click();
}

SpeedButton::SpeedButton(Control* parent, const QString& name) : Control(parent, name, new QToolButton) {
    button()->setAutoRaise(true);
    button()->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QObject::connect(button(), &QToolButton::clicked, button(),
                     [this] { dispatch([this] { userClick(); }); });
    setBounds(0, 0, 23, 22);
}

QToolButton* SpeedButton::button() const { return static_cast<QToolButton*>(widget_); }

void SpeedButton::setCaption(const QString& c) {
    caption_ = c;
    button()->setText(c);
}

void SpeedButton::setFlat(bool f) {
    flat_ = f;
    button()->setAutoRaise(f);
}

void SpeedButton::click() { raise(*this, "onClick", onClick, this); }

void SpeedButton::userClick() {
    if (enabled() && showing()) click();
}

}  // namespace ui
