#include "ui/event_router.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include "ui/application.h"
#include "ui/dispatch.h"
#include "ui/form.h"
#include "ui/form_widget.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/trace.h"

namespace ui {
namespace {

Shift mouseShift(const QMouseEvent* e) {
    unsigned s = Shift::None;
    const auto m = e->modifiers();
    if (m & Qt::ShiftModifier) s |= Shift::ShiftKey;
    if (m & Qt::ControlModifier) s |= Shift::Ctrl;
    if (m & Qt::AltModifier) s |= Shift::Alt;
    const auto b = e->buttons() | e->button();
    if (b & Qt::LeftButton) s |= Shift::LeftButton;
    if (b & Qt::RightButton) s |= Shift::RightButton;
    if (b & Qt::MiddleButton) s |= Shift::MiddleButton;
    if (e->type() == QEvent::MouseButtonDblClick) s |= Shift::Double;
    return Shift(s);
}

MouseButton buttonOf(const QMouseEvent* e) {
    return e->button() == Qt::RightButton    ? MouseButton::Right
           : e->button() == Qt::MiddleButton ? MouseButton::Middle
                                             : MouseButton::Left;
}

// The control an event at this widget belongs to, only for its first delivery (not the propagation to
// parents of a widget that ignored it).
Control* targetOf(QWidget* w, const QPoint& globalPos) {
    Control* c = Control::fromWidget(w);
    if (!c) return nullptr;
    QWidget* top = w->window();
    QWidget* deepest = top->childAt(top->mapFromGlobal(globalPos));
    if (!deepest) deepest = top;
    return Control::fromWidget(deepest) == c ? c : nullptr;
}

// Controls that run their own click from their Qt signal.
bool clicksItself(Control* c) {
    const QString n = c->className();
    return n == QLatin1String("ui::Button") || n == QLatin1String("ui::BitButton") ||
           n == QLatin1String("ui::SpeedButton") || n == QLatin1String("TCheckBox") ||
           n == QLatin1String("TRadioButton") || n == QLatin1String("TRadioGroup") ||
           n == QLatin1String("ui::MonthCalendar");
}

}  // namespace

bool EventRouter::eventFilter(QObject* obj, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(obj);
    // Only the forms' windows; popups (a combo box's list) keep Qt's own handling.
    if (!w || !dynamic_cast<FormWidget*>(w->window())) return false;
    switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Qt's shortcuts and mnemonics are off; the layer routes the key press.
            if (Control::fromWidget(w)) {
                e->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            return keyPress(w, static_cast<QKeyEvent*>(e));
        case QEvent::KeyRelease:
            return keyRelease(w, static_cast<QKeyEvent*>(e));
        case QEvent::InputMethod:
            return inputMethod(w, static_cast<QInputMethodEvent*>(e));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return mouse(w, e);
        case QEvent::Wheel:
            return wheel(w, e);
        case QEvent::ToolTip:
            return toolTip(w, e);
        case QEvent::ContextMenu: {
            Control* c = Control::fromWidget(w);
            for (; c && !c->popupMenu(); c = c->parent()) {
            }
            if (!c) return false;
            const QPoint at = static_cast<QContextMenuEvent*>(e)->globalPos();
            PopupMenu* menu = c->popupMenu();
            dispatch([menu, at] { menu->popup(at.x(), at.y()); });
            return true;
        }
        case QEvent::Enter:
        case QEvent::Leave: {
            Control* c = Control::fromWidget(w);
            if (!c || c->widget() != w) return false;
            const bool enter = e->type() == QEvent::Enter;
            dispatch([c, enter] {
                if (enter) {
                    if (Application* app = Application::instance(); app && !c->longHint().isEmpty())
                        app->setHint(c->longHint());
                    raise(*c, "onMouseEnter", c->onMouseEnter, c);
                } else {
                    raise(*c, "onMouseLeave", c->onMouseLeave, c);
                }
            });
            return false;
        }
        case QEvent::WindowActivate: {
            auto* fw = dynamic_cast<FormWidget*>(w);
            if (!fw) return false;
            auto* f = dynamic_cast<Form*>(Control::fromWidget(fw));
            Screen& screen = Screen::instance();
            if (!f || !f->visible()) return false;
            if (screen.activeForm() == f) {
                f->mirrorFocus();  // the window system may have given the focus elsewhere
                return false;
            }
            for (Form* other : screen.forms())
                if (other != f && other->modalShowing() && other->visible()) return false;
            dispatch([f, &screen] { screen.setActiveForm(f); });
            return false;
        }
        case QEvent::FocusIn: {
            // Qt's own focus moves are ignored: the layer's active control gets the real focus back.
            Control* c = Control::fromWidget(w);
            Form* f = c ? c->form() : nullptr;
            if (!f || !f->visible()) return false;
            Control* active = f->activeControl();
            if (active ? active->contains(c) : c == f) return false;
            QPointer<QWidget> guard(f->widget());
            QTimer::singleShot(0, f->widget(), [f, guard] {
                if (guard) f->mirrorFocus();
            });
            return false;
        }
        default:
            return false;
    }
}

bool EventRouter::mouse(QWidget* w, QEvent* e) {
    auto* me = static_cast<QMouseEvent*>(e);
    Control* c = targetOf(w, me->globalPosition().toPoint());
    if (!c) return false;
    const QPoint local = c->widget()->mapFromGlobal(me->globalPosition().toPoint());
    const Shift shift = mouseShift(me);
    bool consume = false;
    QPointer<QWidget> alive(c->widget());
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (me->button() == Qt::LeftButton && c->takesFocusOnClick() && c->canFocus()) {
                // The focused control's exit runs before the press reaches the control; a refused move
                // swallows the press.
                Form* f = c->form();
                if (!dispatch([f, c] { f->focusControl(c, FocusCause::Mouse); })) consume = true;
            }
            if (!alive || consume) return true;
            if (e->type() == QEvent::MouseButtonPress) {
                pressed_ = c->widget();
                dispatch([&] {
                    raise(*c, "onMouseDown", c->onMouseDown, c, buttonOf(me), shift, local.x(), local.y());
                });
            } else if (c->enabled() && c->showing()) {
                dispatch([c] { raise(*c, "onDblClick", c->onDblClick, c); });
            }
            return !alive;
        case QEvent::MouseButtonRelease: {
            const bool clicked = pressed_ == c->widget() && me->button() == Qt::LeftButton;
            pressed_ = nullptr;
            dispatch([&] {
                raise(*c, "onMouseUp", c->onMouseUp, c, buttonOf(me), shift, local.x(), local.y());
                if (clicked && alive && !clicksItself(c) && c->enabled() && c->showing())
                    raise(*c, "onClick", c->onClick, c);
            });
            return !alive;
        }
        case QEvent::MouseMove:
            dispatch([&] { raise(*c, "onMouseMove", c->onMouseMove, c, shift, local.x(), local.y()); });
            return !alive;
        default:
            return false;
    }
}

bool EventRouter::wheel(QWidget* w, QEvent* e) {
    auto* we = static_cast<QWheelEvent*>(e);
    Control* c = targetOf(w, we->globalPosition().toPoint());
    if (!c) return false;
    int& rest = wheelRest_[c];
    rest += we->angleDelta().y();
    const int notches = rest / 120;
    rest -= notches * 120;
    bool layerHandled = false;
    const MessageHook hook = Application::instance() ? Application::instance()->messageHook() : MessageHook();
    QPointer<QWidget> alive(c->widget());
    for (int i = 0; i < std::abs(notches) && alive; ++i) {
        const int distance = notches > 0 ? 120 : -120;
        bool handled = false;
        dispatch([&] {
            if (hook) hook(WheelMessage{c, distance}, handled);
            if (!handled) handled = c->wheelNotch(distance);
        });
        layerHandled = layerHandled || handled;
    }
    if (!alive) wheelRest_.erase(c);
    return layerHandled || !alive;
}

bool EventRouter::toolTip(QWidget* w, QEvent* e) {
    Control* c = Control::fromWidget(w);
    if (!c) return false;
    Application* app = Application::instance();
    const Form* f = c->form();
    const QString text = c->shortHint();
    const bool allowed = app && app->showHint() && c->showHint() && f && !text.isEmpty();
    auto* he = static_cast<QHelpEvent*>(e);
    if (allowed)
        QToolTip::showText(he->globalPos(), text, c->widget(), QRect(), app->hintHidePause());
    else
        QToolTip::hideText();
    return true;
}

}  // namespace ui
