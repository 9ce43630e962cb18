#include "ui/form.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include "ui/application.h"
#include "ui/dispatch.h"
#include "ui/form_widget.h"
#include "ui/page_control.h"
#include "ui/screen.h"
#include "ui/trace.h"

namespace ui {
namespace {

constexpr int kMenuHeight = 20;

bool headless() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

// Runs its work once the window of the widget is exposed, from the event loop, then goes; it lives as a child
// of the widget, so nothing runs once the widget is gone.
class OnScreenWaiter : public QObject {
  public:
    OnScreenWaiter(QWidget* widget, std::function<void()> fn)
        : QObject(widget), widget_(widget), fn_(std::move(fn)) {
        widget_->winId();
        if (QWindow* w = widget_->windowHandle()) w->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { runWhenExposed(); });
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Expose) QTimer::singleShot(0, this, [this] { runWhenExposed(); });
        return false;
    }

  private:
    void runWhenExposed() {
        const QWindow* w = widget_->windowHandle();
        if (done_ || !widget_->isVisible() || !w || !w->isExposed()) return;
        done_ = true;
        // The work may open a modal box, whose event loop may delete this object meanwhile.
        const std::function<void()> fn = std::move(fn_);
        deleteLater();
        dispatch(fn);
    }

    QWidget* widget_;
    std::function<void()> fn_;
    bool done_ = false;
};

}  // namespace

void Form::whenOnScreen(std::function<void()> fn) { new OnScreenWaiter(window_, std::move(fn)); }

FormWidget::FormWidget(Form* form) : QWidget(nullptr, Qt::Window), form_(form) {}

void FormWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    Form* f = form_;
    dispatch([f] { f->userClose(); });
}

void FormWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!applying_) form_->windowGeometryChanged();
}

void FormWidget::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (!applying_) form_->windowGeometryChanged();
}

Form::Form(const QString& name) : Control(nullptr, name, new FormWidget(this)) {
    window_ = static_cast<FormWidget*>(widget_);
    client_ = new QWidget(window_);
    client_->setFocusPolicy(Qt::NoFocus);
    storeVisible(false);
    tabStop_ = false;
    initColor(colors::ButtonFace, false);
    setShowHint(false);
    Screen::instance().addForm(this);
    applyFont();
    setBounds(0, 0, 200, 150);
}

Form::~Form() {
    Screen::instance().removeForm(this);
    Screen::instance().forgetControl(this);
    destroyComponents();
}

void Form::setCaption(const QString& c) {
    caption_ = c;
    window_->setWindowTitle(c);
}

int Form::topMargin() const { return margins_.top + (menuBar_ ? kMenuHeight : 0); }

int Form::clientWidth() const { return std::max(0, width() - margins_.left - margins_.right); }

int Form::clientHeight() const { return std::max(0, height() - topMargin() - margins_.bottom); }

QWidget* Form::containerWidget() const { return client_; }

void Form::setBounds(int left, int top, int width, int height) {
    if (windowState_ != WindowState::Normal) {
        normalLeft_ = left, normalTop_ = top, normalWidth_ = width, normalHeight_ = height;
        return;
    }
    Control::setBounds(left, top, width, height);
}

void Form::applyGeometry() {
    if (!window_ || !client_) return;
    const int cw = clientWidth(), ch = clientHeight();
    const int menuH = menuBar_ ? kMenuHeight : 0;
    window_->setApplying(true);
    if (windowState_ == WindowState::Normal || !mapped_)
        window_->setGeometry(left() + margins_.left, top() + margins_.top, cw, ch + menuH);
    if (menuBar_) menuBar_->setGeometry(0, 0, cw, menuH);
    client_->setGeometry(0, menuH, cw, ch);
    window_->setApplying(false);
}

void Form::clientResized() { raise(*this, "onResize", onResize, this); }

void Form::windowGeometryChanged() {
    // Only a real window system moves or sizes windows; offscreen geometry stays the layer's.
    if (headless() || !mapped_) return;
    const QRect g = window_->geometry();
    const QRect fr = window_->frameGeometry();
    // Without a frame the fixed margins stay the layer's notion of one.
    if (fr != g)
        margins_ = Margins{g.left() - fr.left(), g.top() - fr.top(), fr.right() - g.right(),
                           fr.bottom() - g.bottom()};
    const int menuH = menuBar_ ? kMenuHeight : 0;
    const int oldCw = clientWidth(), oldCh = clientHeight();
    storeBounds(g.left() - margins_.left, g.top() - margins_.top, g.width() + margins_.left + margins_.right,
                g.height() + margins_.top + margins_.bottom);
    if (menuBar_) menuBar_->setGeometry(0, 0, g.width(), menuH);
    client_->setGeometry(0, menuH, g.width(), std::max(0, g.height() - menuH));
    if (clientWidth() != oldCw || clientHeight() != oldCh) {
        realign();
        dispatch([this] { clientResized(); });
    }
}

void Form::setWindowState(WindowState s) {
    if (s == windowState_) return;
    if (windowState_ == WindowState::Normal)
        normalLeft_ = left(), normalTop_ = top(), normalWidth_ = width(), normalHeight_ = height();
    windowState_ = s;
    const int oldCw = clientWidth(), oldCh = clientHeight();
    if (s == WindowState::Maximized) {
        const QRect wa = Screen::instance().workArea();
        storeBounds(wa.x(), wa.y(), wa.width(), wa.height());
    } else if (s == WindowState::Normal) {
        storeBounds(normalLeft_, normalTop_, normalWidth_, normalHeight_);
    }
    applyGeometry();
    if (mapped_ && visible()) {
        window_->setApplying(true);
        window_->setWindowState(s == WindowState::Maximized   ? Qt::WindowMaximized
                                : s == WindowState::Minimized ? Qt::WindowMinimized
                                                              : Qt::WindowNoState);
        window_->setApplying(false);
    }
    if (clientWidth() != oldCw || clientHeight() != oldCh) {
        realign();
        clientResized();
    }
}

void Form::setBorderIcons(bool closeBox, bool minimize, bool maximize) {
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize) f |= Qt::WindowMinimizeButtonHint;
    if (maximize) f |= Qt::WindowMaximizeButtonHint;
    if (topmost_) f |= Qt::WindowStaysOnTopHint;
    const bool wasShown = window_->isVisible();
    window_->setWindowFlags(f);
    if (wasShown) window_->show();
}

void Form::setTopmost(bool t) {
    topmost_ = t;
    const bool wasShown = window_->isVisible();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, t);
    if (wasShown) window_->show();  // flags take effect on the next mapping
}

void Form::setMenu(MainMenu* m, QMenuBar* bar) {
    const int oldCh = clientHeight();
    menu_ = m;
    menuBar_ = bar;
    bar->setParent(window_);
    bar->setNativeMenuBar(false);
    bar->show();
    applyGeometry();
    if (clientHeight() != oldCh) realign();
}

void Form::placeOnScreen() {
    Screen& screen = Screen::instance();
    Form* main = Application::instance() ? Application::instance()->mainForm() : nullptr;
    // Centred on the screen or on a form, and kept on the work area where it fits: a form centred on one
    // that stands partly off the screen would have its own edge off it.
    auto centreOn = [this, &screen](int l, int t, int w, int h) {
        const QRect area = screen.workArea();
        const auto within = [](int at, int size, int from, int room) {
            return std::max(from, std::min(at, from + room - size));
        };
        storeBounds(within(l + (w - width()) / 2, width(), area.left(), area.width()),
                    within(t + (h - height()) / 2, height(), area.top(), area.height()), width(), height());
    };
    switch (position_) {
        case Position::Designed:
        case Position::Default:
            break;
        case Position::ScreenCenter:
            centreOn(0, 0, screen.width(), screen.height());
            break;
        case Position::MainFormCenter:
            if (main && main != this && main->visible())
                centreOn(main->left(), main->top(), main->width(), main->height());
            else
                centreOn(0, 0, screen.width(), screen.height());
            break;
        case Position::OwnerFormCenter: {
            Form* owner = screen.activeForm();
            if (owner && owner != this && owner->visible())
                centreOn(owner->left(), owner->top(), owner->width(), owner->height());
            else
                centreOn(0, 0, screen.width(), screen.height());
            break;
        }
    }
}

void Form::show() {
    if (visible()) {
        window_->raise();
        window_->activateWindow();
        Screen::instance().setActiveForm(this);
        return;
    }
    beginShowing();
}

void Form::beginShowing() {
    storeVisible(true);
    inShowing_ = true;
    dispatch([this] { raise(*this, "onShow", onShow, this); });
    inShowing_ = false;
    if (!visible() || (modal_ && modalResult_ != 0)) return;
    placeOnScreen();
    applyGeometry();
    const bool first = !mapped_;
    setOwnerWindow(Screen::instance().activeForm());
    window_->setApplying(true);
    if (windowState_ == WindowState::Maximized)
        window_->showMaximized();
    else
        window_->show();
    // On top of every other window: a window shown again keeps its old place in the stacking order, which
    // without a window manager lies below the windows made since.
    window_->raise();
    window_->setApplying(false);
    mapped_ = true;
    if (first) raise(*this, "onResize", onResize, this);
    Screen::instance().setActiveForm(this, false);
    enterActiveControl();
    mirrorFocus();
    Screen::instance().activeControlMayHaveChanged();
    // Page controls shown for the first time run their active page's onShow once the form is up, as a page
    // change would (its focus moves act at once); not after a close that ends the program.
    const Application* app = Application::instance();
    if (visible() && !(app && app->terminated()))
        dispatch([this] { PageControl::firstShowingIn(*this, nullptr); });
}

void Form::setOwnerWindow(Form* owner) {
    window_->winId();  // the native window, which holds the owner
    QWindow* mine = window_->windowHandle();
    if (!mine) return;
    QWindow* theirs = owner && owner != this && owner->visible() ? owner->window_->windowHandle() : nullptr;
    mine->setTransientParent(theirs);
}

void Form::hide() {
    if (!visible()) return;
    storeVisible(false);
    window_->hide();
    raise(*this, "onHide", onHide, this);
    Screen::instance().formHidden(this);
}

void Form::close() {
    if (modal_) {
        modalResult_ = ModalResult::Cancel;
        return;
    }
    bool canClose = true;
    raise(*this, "onCloseQuery", onCloseQuery, this, canClose);
    if (!canClose) return;
    CloseAction action = CloseAction::Hide;
    raise(*this, "onClose", onClose, this, action);
    if (action == CloseAction::None) return;
    Application* app = Application::instance();
    if (app && app->mainForm() == this) {
        app->terminate();
        return;
    }
    if (action == CloseAction::Minimize)
        setWindowState(WindowState::Minimized);
    else
        hide();
}

void Form::userClose() { close(); }

}  // namespace ui
