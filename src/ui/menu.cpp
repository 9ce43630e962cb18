#include "ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/dispatch.h"
#include "ui/font.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/trace.h"

namespace ui {

bool Shortcut::matches(int vk, Shift s) const {
    const unsigned mods = Shift::ShiftKey | Shift::Alt | Shift::Ctrl;
    return key != 0 && key == vk && (shift.bits() & mods) == (s.bits() & mods);
}

QString Shortcut::text() const {
    if (key == 0) return {};
    QString t;
    if (shift.has(Shift::Ctrl)) t += QStringLiteral("Ctrl+");
    if (shift.has(Shift::ShiftKey)) t += QStringLiteral("Shift+");
    if (shift.has(Shift::Alt)) t += QStringLiteral("Alt+");
    if (key >= Key::F1 && key <= Key::F12) return t + QStringLiteral("F%1").arg(key - Key::F1 + 1);
    if (key == Key::Delete) return t + QStringLiteral("Del");
    if (key == Key::Insert) return t + QStringLiteral("Ins");
    if (key == Key::Return) return t + QStringLiteral("Enter");
    return t + QChar(key);
}

MenuItem::MenuItem(Component* owner, const QString& name, const QString& caption, QWidget* container,
                   MenuItem* parentItem)
    : Component(owner, name), caption_(caption), action_(new QAction(container)), parentItem_(parentItem) {
    updateText();
    QObject::connect(action_, &QAction::triggered, action_, [this] { dispatch([this] { click(); }); });
    QObject::connect(action_, &QAction::hovered, action_, [this] {
        if (Application* app = Application::instance())
            app->setHint(hint_.mid(hint_.indexOf(QLatin1Char('|')) + 1));
    });
}

MenuItem::MenuItem(MainMenu* menu, const QString& name, const QString& caption)
    : MenuItem(menu->owner(), name, caption, menu->bar(), nullptr) {
    menu->items_.push_back(this);
    menu->bar()->addAction(action_);
}

MenuItem::MenuItem(PopupMenu* menu, const QString& name, const QString& caption)
    : MenuItem(menu->owner(), name, caption, menu->menu(), nullptr) {
    menu->items_.push_back(this);
    menu->menu()->addAction(action_);
}

MenuItem::MenuItem(MenuItem* parent, const QString& name, const QString& caption)
    : MenuItem(parent->owner(), name, caption, parent->subMenu(), parent) {
    parent->items_.push_back(this);
    parent->subMenu()->addAction(action_);
}

MenuItem::~MenuItem() {
    if (parentItem_) std::erase(parentItem_->items_, this);
    delete subMenu_;
    delete action_;
}

QMenu* MenuItem::subMenu() {
    if (!subMenu_) {
        subMenu_ = new QMenu(qobject_cast<QWidget*>(action_->parent()));
        action_->setMenu(subMenu_);
    }
    return subMenu_;
}

void MenuItem::updateText() {
    const QString s = shortcut_.text();
    action_->setText(s.isEmpty() ? caption_ : caption_ + QLatin1Char('\t') + s);
    action_->setSeparator(caption_ == QLatin1String("-"));
}

void MenuItem::setCaption(const QString& c) {
    caption_ = c;
    updateText();
}

void MenuItem::setEnabled(bool e) {
    enabled_ = e;
    action_->setEnabled(e);
}

void MenuItem::setVisible(bool v) {
    visible_ = v;
    action_->setVisible(v);
}

void MenuItem::setChecked(bool c) {
    checked_ = c;
    action_->setCheckable(c || action_->isCheckable());
    action_->setChecked(c);
}

void MenuItem::setShortcut(int key, Shift shift) {
    shortcut_ = Shortcut{key, shift};
    updateText();
}

bool MenuItem::available() const {
    for (const MenuItem* m = this; m; m = m->parentItem_)
        if (!m->enabled_ || !m->visible_) return false;
    return true;
}

void MenuItem::click() {
    if (!enabled_) return;
    raise(*this, "onClick", onClick, this);
}

bool MenuItem::handleKey(int vk, Shift shift) {
    if (shortcut_.matches(vk, shift) && available()) {
        click();
        return true;
    }
    for (MenuItem* m : items_)
        if (m->handleKey(vk, shift)) return true;
    return false;
}

MainMenu::MainMenu(Form* form, const QString& name) : Component(form, name), bar_(new QMenuBar) {
    bar_->setFocusPolicy(Qt::NoFocus);
    // The system menu font, small enough for the 20-pixel bar of the form's frame.
    QFont menuFont(Font::substitute(QStringLiteral("Tahoma")));
    menuFont.setPixelSize(12);
    bar_->setFont(menuFont);
    bar_->setStyleSheet(
        QStringLiteral("QMenuBar { padding: 0px; margin: 0px; } QMenuBar::item { padding: 1px 6px; }"));
    form->setMenu(this, bar_);
}

bool MainMenu::handleKey(int vk, Shift shift) {
    for (MenuItem* m : items_)
        if (m->handleKey(vk, shift)) return true;
    if (!shift.has(Shift::Alt) || shift.has(Shift::Ctrl)) return false;
    for (MenuItem* m : items_) {
        if (!m->available() || acceleratorOf(m->caption()) != QChar(vk)) continue;
        if (m->items().empty())
            m->click();
        else
            bar_->setActiveAction(m->action());
        return true;
    }
    return false;
}

PopupMenu::PopupMenu(Form* form, const QString& name)
    : Component(form, name), menu_(new QMenu(form->widget())) {}

PopupMenu::~PopupMenu() = default;

void PopupMenu::popup(int screenX, int screenY) {
    raise(*this, "onPopup", onPopup, this);
    menu_->popup(QPoint(screenX, screenY));
}

}  // namespace ui
