// Key routing: menu shortcuts, dialog keys, accelerators, key preview, control keys, characters.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

#include "os/cp932.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/dispatch.h"
#include "ui/edit.h"
#include "ui/event_router.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/trace.h"

namespace ui {
namespace {

bool gUnrouted = false;

// Enter presses the focused button, else the default one; Escape the cancel one.
bool pressDialogButton(Form& form, Control* focused, int vk) {
    if (vk == Key::Return) {
        if (auto* b = dynamic_cast<Button*>(focused); b && b->canFocus()) {
            b->userClick();
            return true;
        }
    }
    for (Component* c : form.components()) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->canFocus()) continue;
        if ((vk == Key::Return && b->isDefault()) || (vk == Key::Escape && b->isCancel())) {
            b->userClick();
            return true;
        }
    }
    return false;
}

QString captionOf(Component* c) {
    if (auto* b = dynamic_cast<Button*>(c)) return b->caption();
    if (auto* s = dynamic_cast<SpeedButton*>(c)) return s->caption();
    if (auto* k = dynamic_cast<StateButton*>(c)) return k->caption();
    return {};
}

// The enabled, showing button or check box whose caption marks ch.
bool accelerate(Form& form, QChar ch) {
    ch = ch.toUpper();
    for (Component* c : form.components()) {
        auto* control = dynamic_cast<Control*>(c);
        if (!control || !control->enabled() || !control->showing()) continue;
        if (acceleratorOf(captionOf(c)) != ch) continue;
        if (auto* b = dynamic_cast<Button*>(c)) {
            b->userClick();
        } else if (auto* s = dynamic_cast<SpeedButton*>(c)) {
            s->userClick();
        } else if (auto* k = dynamic_cast<StateButton*>(c)) {
            if (k->canFocus()) k->setFocus();
            k->userToggle();
        }
        return true;
    }
    return false;
}

QChar acceleratorChar(int vk, Shift shift, const QString& text, Control* focused) {
    if (shift.has(Shift::Alt) && !shift.has(Shift::Ctrl)) {
        if ((vk >= Key::A && vk < Key::A + 26) || (vk >= Key::D0 && vk <= Key::D0 + 9)) return QChar(vk);
        return QChar();
    }
    if (shift.has(Shift::Ctrl) || shift.has(Shift::Alt) || text.size() != 1) return QChar();
    if (focused && focused->takesCharacters()) return QChar();
    const QChar c = text[0];
    return c.isPrint() && c != QLatin1Char(' ') ? c : QChar();
}

// Steps 1 to 4 of a key down; true when the key is consumed.
bool routeKeyDown(Form& form, Control* focused, int& key, Shift shift, const QString& text) {
    if (MainMenu* menu = form.menu(); menu && menu->handleKey(key, shift)) return true;
    // Enter in a number edit whose text does not read as a number is refused before anything acts on it.
    if (auto* edit = dynamic_cast<Edit*>(focused); key == Key::Return && edit) edit->refuseUnreadNumber();
    const bool plain = shift.noModifiers();
    const bool taken = focused && focused->wantsKey(key);
    if (key == Key::Tab && !shift.has(Shift::Ctrl) && !shift.has(Shift::Alt) && !taken) {
        form.selectNext(!shift.has(Shift::ShiftKey));
        return true;
    }
    if ((key == Key::Return || key == Key::Escape) && plain && !taken &&
        pressDialogButton(form, focused, key))
        return true;
    if (const QChar ch = acceleratorChar(key, shift, text, focused); !ch.isNull() && accelerate(form, ch))
        return true;
    if (form.keyPreview()) {
        raise(form, "onKeyDown", form.onKeyDown, &form, key, shift);
        if (key == 0) return true;
    }
    if (focused) {
        raise(*focused, "onKeyDown", focused->onKeyDown, focused, key, shift);
        if (key == 0) return true;
    }
    return false;
}

// Control characters count (Ctrl+C types 3); Delete types none.
bool isCharacter(QChar c) { return c.unicode() != 0 && c.unicode() != 127; }

// The key-press chain for each character; consumed characters are dropped.
QString routeCharacters(Form& form, Control* focused, const QString& text) {
    QString out;
    for (QChar ch : text) {
        if (!isCharacter(ch)) {
            out += ch;
            continue;
        }
        if (form.keyPreview()) raise(form, "onKeyPress", form.onKeyPress, &form, ch);
        if (!ch.isNull() && focused) raise(*focused, "onKeyPress", focused->onKeyPress, focused, ch);
        if (!ch.isNull()) out += ch;
    }
    return out;
}

Form* formOf(QWidget* w) {
    Control* c = Control::fromWidget(w);
    return c ? c->form() : nullptr;
}

// A key is routed once, at the widget that receives it first: the focus widget, or the window itself when a
// window-system key arrives while no widget has the real focus.
bool routesKeysFrom(QWidget* w, const QEvent* e) {
    if (w == EventRouter::keyTarget()) return true;
    return e->spontaneous() && !QApplication::focusWidget() && w->isWindow() &&
           Control::fromWidget(w) == Screen::instance().activeForm();
}

}  // namespace

QWidget* EventRouter::keyTarget() {
    QWidget* fw = QApplication::focusWidget();
    if (fw && Control::fromWidget(fw)) return fw;
    Form* f = Screen::instance().activeForm();
    if (!f) return nullptr;
    Control* c = f->activeControl();
    return c ? c->focusWidget() : f->widget();
}

void EventRouter::sendUnrouted(QWidget* w, QEvent* e) {
    const bool was = gUnrouted;
    gUnrouted = true;
    QApplication::sendEvent(w, e);
    gUnrouted = was;
}

bool EventRouter::keyPress(QWidget* w, QKeyEvent* e) {
    if (gUnrouted || !routesKeysFrom(w, e)) return false;
    Form* form = formOf(w);
    if (!form) return false;
    Control* focused = form->activeControl();
    const int vk = Key::fromQt(*e);
    const Shift shift = Key::shiftOf(*e);
    int key = vk;
    QString text = text::toWindowsForms(e->text());
    // A character the database cannot store is refused before any handler sees it.
    if (refuseUnstorable(text, labelOf(focused))) return true;
    bool consumed = true;
    QString chars;
    QPointer<QWidget> target(w);
    dispatch([&] {
        consumed = vk != 0 && routeKeyDown(*form, focused, key, shift, text);
        if (!consumed && !text.isEmpty()) chars = routeCharacters(*form, focused, text);
    });
    if (consumed || !target) return true;
    if (key == vk && chars == e->text()) return false;  // unchanged: Qt processes the key itself
    QKeyEvent changed(e->type(), key == vk ? e->key() : Key::toQt(key), e->modifiers(), chars,
                      e->isAutoRepeat(), ushort(e->count()));
    sendUnrouted(target, &changed);
    return true;
}

bool EventRouter::keyRelease(QWidget* w, QKeyEvent* e) {
    if (gUnrouted || e->isAutoRepeat() || !routesKeysFrom(w, e)) return false;
    Form* form = formOf(w);
    if (!form) return false;
    Control* focused = form->activeControl();
    int key = Key::fromQt(*e);
    const Shift shift = Key::shiftOf(*e);
    if (key == 0) return false;
    bool consumed = true;
    dispatch([&] {
        if (form->keyPreview()) raise(*form, "onKeyUp", form->onKeyUp, form, key, shift);
        if (key != 0 && focused) raise(*focused, "onKeyUp", focused->onKeyUp, focused, key, shift);
        consumed = key == 0;
    });
    return consumed;
}

bool EventRouter::inputMethod(QWidget* w, QInputMethodEvent* e) {
    if (gUnrouted || e->commitString().isEmpty()) return false;
    Form* form = formOf(w);
    if (!form) return false;
    Control* focused = form->activeControl();
    const QString mapped = text::toWindowsForms(e->commitString());
    QString kept;
    QPointer<QWidget> target(w);
    if (refuseUnstorable(mapped, labelOf(focused)))
        kept.clear();
    else if (!dispatch([&] { kept = routeCharacters(*form, focused, mapped); }))
        kept.clear();
    if (!target) return true;
    if (kept == e->commitString()) return false;
    QInputMethodEvent changed(e->preeditString(), e->attributes());
    changed.setCommitString(kept, e->replacementStart(), e->replacementLength());
    sendUnrouted(target, &changed);
    return true;
}

}  // namespace ui
