#include "ui/screen.h"

#include <algorithm>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/trace.h"

namespace ui {

Screen& Screen::instance() {
    static Screen fallback;
    Application* app = Application::instance();
    return app ? app->screen() : fallback;
}

Control* Screen::activeControl() const { return activeForm_ ? activeForm_->activeControl() : nullptr; }

int Screen::width() const {
    if (width_ > 0) return width_;
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1920;
}

int Screen::height() const {
    if (height_ > 0) return height_;
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 1080;
}

QRect Screen::workArea() const {
    if (width_ > 0) return QRect(0, 0, width_, height_ - 40);
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1920, 1040);
}

QPoint Screen::cursorPos() const { return QCursor::pos(); }

void Screen::setSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void Screen::removeForm(Form* f) {
    std::erase(forms_, f);
    std::erase(activation_, f);
    if (activeForm_ == f) activeForm_ = nullptr;
}

void Screen::setActiveForm(Form* f, bool report) {
    if (f == activeForm_) {
        if (report) activeControlMayHaveChanged();
        return;
    }
    Form* old = activeForm_;
    activeForm_ = f;
    if (f) {
        std::erase(activation_, f);
        activation_.push_back(f);
    }
    if (old) raise(*old, "onDeactivate", old->onDeactivate, old);
    if (f && activeForm_ == f) {
        raise(*f, "onActivate", f->onActivate, f);
        f->mirrorFocus();
    }
    if (report) activeControlMayHaveChanged();
}

void Screen::formHidden(Form* f) {
    std::erase(activation_, f);
    if (activeForm_ != f) return;
    Form* next = nullptr;
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
        if ((*it)->visible()) {
            next = *it;
            break;
        }
    setActiveForm(next);
}

void Screen::activeControlMayHaveChanged() {
    const Control* now = activeControl();
    if (reportedValid_ && now == reported_) return;
    reported_ = now;
    reportedValid_ = true;
    if (!handler_) return;
    Trace::note(QStringLiteral("Screen.activeControlChange"));
    auto copy = handler_;
    copy();
}

void Screen::forgetControl(const Control* c) {
    if (reported_ != c) return;
    reported_ = nullptr;
    reportedValid_ = false;
}

}  // namespace ui
