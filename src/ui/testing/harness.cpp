#include "ui/testing/harness.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

#include "ui/combo_box.h"
#include "ui/control.h"
#include "ui/db_grid.h"
#include "ui/db_grid_view.h"
#include "ui/event_router.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/page_control.h"

namespace ui::testing {
namespace {

void ensureQt() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // kept for the whole process
}

Qt::KeyboardModifiers modifiers(int vk, Shift shift) {
    Qt::KeyboardModifiers m;
    if (shift.has(Shift::ShiftKey)) m |= Qt::ShiftModifier;
    if (shift.has(Shift::Ctrl)) m |= Qt::ControlModifier;
    if (shift.has(Shift::Alt)) m |= Qt::AltModifier;
    if (vk >= Key::Numpad0 && vk <= Key::Numpad0 + 9) m |= Qt::KeypadModifier;
    return m;
}

QWidget* target() {
    QWidget* w = EventRouter::keyTarget();
    if (!w) ADD_FAILURE_AT(__FILE__, __LINE__);
    return w;
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button,
               Qt::KeyboardModifiers mods) {
    const QPointF global = w->mapToGlobal(QPointF(local));
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(local), global, button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// The deepest visible widget at a point of a control, as a real click would reach it.
QWidget* hitWidget(Control& c, QPoint p) {
    QWidget* w = c.widget();
    if (QWidget* child = w->childAt(p)) return child;
    return w;
}

}  // namespace

Harness::Harness() {
    ensureQt();
    app_ = std::make_unique<Application>();
    auto driver = std::make_unique<ScriptedDriver>(script_);
    driver_ = driver.get();
    app_->setModalDriver(std::move(driver));
    app_->screen().setSize(1920, 1080);
}

Harness::~Harness() {
    script_.verifyDone();
    app_.reset();
}

void Harness::keyDown(int vk, Shift shift) {
    QWidget* w = target();
    if (!w) return;
    QKeyEvent e(QEvent::KeyPress, Key::toQt(vk), modifiers(vk, shift), Key::textOf(vk, shift));
    QApplication::sendEvent(w, &e);
}

void Harness::keyUp(int vk, Shift shift) {
    QWidget* w = target();
    if (!w) return;
    QKeyEvent e(QEvent::KeyRelease, Key::toQt(vk), modifiers(vk, shift), Key::textOf(vk, shift));
    QApplication::sendEvent(w, &e);
}

void Harness::pressKey(int vk, Shift shift) {
    keyDown(vk, shift);
    // A key that hid the last window (the close) has its release go to no one, as on a screen.
    if (!EventRouter::keyTarget()) return;
    keyUp(vk, shift);
}

void Harness::typeText(const QString& text) {
    QString pending;
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126) {
            pending += c;
            continue;
        }
        if (!pending.isEmpty()) commitText(pending), pending.clear();
        QWidget* w = target();
        if (!w) return;
        int qtKey = c.toUpper().unicode();
        Qt::KeyboardModifiers mods;
        if (c.isUpper()) mods |= Qt::ShiftModifier;
        if (c == QLatin1Char(' ')) qtKey = Qt::Key_Space;
        QKeyEvent down(QEvent::KeyPress, qtKey, mods, QString(c));
        QApplication::sendEvent(w, &down);
        if (QWidget* w2 = target()) {
            QKeyEvent up(QEvent::KeyRelease, qtKey, mods, QString(c));
            QApplication::sendEvent(w2, &up);
        }
    }
    if (!pending.isEmpty()) commitText(pending);
}

void Harness::commitText(const QString& text) {
    QWidget* w = target();
    if (!w) return;
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

void Harness::paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    pressKey(Key::letter('V'), Shift::Ctrl);
}

void Harness::click(Control& c, Shift shift) { clickAt(c, QPoint(c.width() / 2, c.height() / 2), shift); }

void Harness::clickAt(Control& c, QPoint p, Shift shift) {
    QWidget* w = hitWidget(c, p);
    const QPoint local = w->mapFrom(c.widget(), p);
    const Qt::KeyboardModifiers mods = modifiers(0, shift);
    sendMouse(w, QEvent::MouseButtonPress, local, Qt::LeftButton, mods);
    sendMouse(w, QEvent::MouseButtonRelease, local, Qt::LeftButton, mods);
}

void Harness::doubleClick(Control& c) {
    const QPoint p(c.width() / 2, c.height() / 2);
    QWidget* w = hitWidget(c, p);
    const QPoint local = w->mapFrom(c.widget(), p);
    sendMouse(w, QEvent::MouseButtonPress, local, Qt::LeftButton, {});
    sendMouse(w, QEvent::MouseButtonRelease, local, Qt::LeftButton, {});
    sendMouse(w, QEvent::MouseButtonDblClick, local, Qt::LeftButton, {});
    sendMouse(w, QEvent::MouseButtonRelease, local, Qt::LeftButton, {});
}

namespace {

QPoint cellCentre(DbGrid& grid, int row, int col, QWidget*& viewport) {
    auto* view = static_cast<QTableView*>(grid.widget());
    viewport = view->viewport();
    const QModelIndex i = view->model()->index(row, col);
    if (!i.isValid()) ADD_FAILURE() << "no cell " << row << "," << col << " in " << grid.name().toStdString();
    view->scrollTo(i);
    return view->visualRect(i).center();
}

}  // namespace

void Harness::clickCell(DbGrid& grid, int row, int col, Shift shift) {
    QWidget* viewport = nullptr;
    const QPoint p = cellCentre(grid, row, col, viewport);
    const Qt::KeyboardModifiers mods = modifiers(0, shift);
    sendMouse(viewport, QEvent::MouseButtonPress, p, Qt::LeftButton, mods);
    sendMouse(viewport, QEvent::MouseButtonRelease, p, Qt::LeftButton, mods);
}

void Harness::doubleClickCell(DbGrid& grid, int row, int col) {
    QWidget* viewport = nullptr;
    const QPoint p = cellCentre(grid, row, col, viewport);
    sendMouse(viewport, QEvent::MouseButtonPress, p, Qt::LeftButton, {});
    sendMouse(viewport, QEvent::MouseButtonRelease, p, Qt::LeftButton, {});
    sendMouse(viewport, QEvent::MouseButtonDblClick, p, Qt::LeftButton, {});
    sendMouse(viewport, QEvent::MouseButtonRelease, p, Qt::LeftButton, {});
}

void Harness::clickTitle(DbGrid& grid, int col) {
    QHeaderView* header = static_cast<QTableView*>(grid.widget())->horizontalHeader();
    const QPoint p(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    sendMouse(header->viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, {});
    sendMouse(header->viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, {});
}

void Harness::clickTab(TabSheet& page) {
    QTabBar* bar = page.pageControl()->widget()->findChild<QTabBar*>();
    if (!bar) return;
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabData(i).value<void*>() != &page) continue;
        const QPoint p = bar->tabRect(i).center();
        sendMouse(bar, QEvent::MouseButtonPress, p, Qt::LeftButton, {});
        sendMouse(bar, QEvent::MouseButtonRelease, p, Qt::LeftButton, {});
        return;
    }
    ADD_FAILURE() << "the tab of " << page.name().toStdString() << " is not shown";
}

void Harness::wheel(Control& c, int notches) {
    const QPoint p(c.width() / 2, c.height() / 2);
    QWidget* w = hitWidget(c, p);
    const QPointF local = QPointF(w->mapFrom(c.widget(), p));
    const int step = notches > 0 ? 120 : -120;
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, step), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
}

void Harness::pickItem(ComboBox& combo, int index) {
    auto* box = static_cast<QComboBox*>(combo.widget());
    if (!combo.enabled() || !combo.showing()) return;
    box->showPopup();
    QAbstractItemView* view = box->view();
    if (index >= 0) view->setCurrentIndex(box->model()->index(index, 0));
    const int key = index >= 0 ? Qt::Key_Return : Qt::Key_Escape;
    QKeyEvent over(QEvent::ShortcutOverride, key, Qt::NoModifier);
    QApplication::sendEvent(view, &over);
    if (view->isVisible()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
    }
    if (view->isVisible()) box->hidePopup();
    // Offscreen, the closed list keeps the application's focus and the form its window's activation
    // unless they are handed back, as a window system does when a popup closes.
    QWidget* window = box->window();
    if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
    if (QApplication::focusWidget() != box) box->setFocus(Qt::PopupFocusReason);
}

void Harness::closeBox(Form& f) {
    QCloseEvent e;
    QApplication::sendEvent(f.widget(), &e);
}

}  // namespace ui::testing
