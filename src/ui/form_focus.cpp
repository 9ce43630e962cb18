// The layer's focus model: per-form active control, exit/enter order, tab order.
#include <QApplication>
#include <QWidget>

#include "ui/form.h"
#include "ui/form_widget.h"
#include "ui/page_control.h"
#include "ui/screen.h"
#include "ui/trace.h"

namespace ui {
namespace {

void flatten(const Control* c, std::vector<Control*>& out) {
    for (Control* child : c->tabList()) {
        if (!child->windowed()) continue;
        out.push_back(child);
        flatten(child, out);
    }
}

bool modalElsewhere(const Form* f) {
    for (Form* other : Screen::instance().forms())
        if (other != f && other->modalShowing() && other->visible()) return true;
    return false;
}

}  // namespace

void Form::setActiveControl(Control* c) {
    if (c && visible())
        c->setFocus();
    else if (!visible())
        activeControl_ = c;
}

void Form::focusControl(Control* target, FocusCause cause) {
    if (target->form() != this) {
        target->form()->focusControl(target, cause);
        return;
    }
    Screen& screen = Screen::instance();
    if (inShowing_ || modalElsewhere(this)) {
        // Entered with the initial focus, or when the dialog in front returns.
        activeControl_ = target;
        return;
    }
    if (screen.activeForm() != this) {
        // Between forms nothing is exited or entered.
        activeControl_ = target;
        cursorControl_ = target;
        screen.setActiveForm(this);
        mirrorFocus();
        TabSheet::scrollToShow(target);
        screen.activeControlMayHaveChanged();
        return;
    }
    if (target == activeControl_ && target == cursorControl_) return;

    Control* old = activeControl_;
    // Storing pending editor text may refuse the move before anything changed.
    if (old && old != target && cursorControl_ == old) old->focusLeaving();

    const unsigned generation = ++focusGeneration_;
    if (old != target) previousControl_ = old;
    activeControl_ = target;
    mirrorFocus();
    // A field the keys or the program move to shows on its scrolled page; a click leaves the view where
    // the pointer is.
    if (cause != FocusCause::Mouse) TabSheet::scrollToShow(target);

    // Exits, innermost first, up to the container that holds the target.
    bool first = true;
    while (cursorControl_ && cursorControl_ != this && !cursorControl_->contains(target)) {
        Control* leaving = cursorControl_;
        cursorControl_ = leaving->parent() == this ? nullptr : leaving->parent();
        try {
            raise(*leaving, "onExit", leaving->onExit, leaving);
        } catch (...) {
            if (first && focusGeneration_ == generation) {
                activeControl_ = old;
                cursorControl_ = leaving;
                mirrorFocus();
            }
            throw;
        }
        first = false;
        if (focusGeneration_ != generation) return;
    }
    // Enters, outermost first, down to the target.
    while (cursorControl_ != target) {
        const Control* base = cursorControl_ ? cursorControl_ : this;
        Control* next = target;
        while (next->parent() != base) next = next->parent();
        cursorControl_ = next;
        if (next == target) next->focusEntering(cause);
        raise(*next, "onEnter", next->onEnter, next);
        if (focusGeneration_ != generation) return;
    }
    screen.activeControlMayHaveChanged();
}

void Form::enterActiveControl() {
    Control* target = activeControl_;
    if (target && !target->canFocus()) target = nullptr;
    if (!target) target = findNextControl(nullptr, true);
    if (!target) {
        activeControl_ = nullptr;
        return;
    }
    if (target == activeControl_ && target == cursorControl_) return;
    if (target == activeControl_) activeControl_ = cursorControl_;  // the walk starts where entering stopped
    focusControl(target, FocusCause::Code);
}

void Form::controlLostFocusability(Control* c) {
    if (c == this) return;
    Control* a = activeControl_;
    if (!a || !c->contains(a) || a->canFocus()) return;
    Control* target = c->parent();
    while (target && target != this && !target->canFocus()) target = target->parent();
    if (target == this) target = nullptr;
    const bool entered = cursorControl_ == a;
    ++focusGeneration_;
    activeControl_ = target;
    if (entered) cursorControl_ = target;
    mirrorFocus();
    if (entered) raise(*a, "onExit", a->onExit, a);
}

void Form::mirrorFocus() {
    if (!visible() || !mapped_) return;
    QWidget* w = activeControl_ ? activeControl_->focusWidget() : static_cast<QWidget*>(window_);
    if (w && QApplication::focusWidget() != w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

Control* Form::findNextControl(Control* from, bool forward) const {
    std::vector<Control*> list;
    flatten(this, list);
    const int n = int(list.size());
    if (n == 0) return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[i] == from) start = i;
    if (start < 0) start = forward ? n - 1 : 0;
    int i = start;
    do {
        i = forward ? (i + 1) % n : (i + n - 1) % n;
        Control* c = list[i];
        if (c->tabStop() && c->canFocus()) return c;
    } while (i != start);
    return nullptr;
}

void Form::selectNext(bool forward) {
    if (Control* next = findNextControl(activeControl_, forward)) focusControl(next, FocusCause::Tab);
}

}  // namespace ui
