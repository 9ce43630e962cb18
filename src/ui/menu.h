#pragma once

#include <vector>

#include "ui/component.h"
#include "ui/types.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ui {

class Form;
class MainMenu;
class PopupMenu;

// A key combination of a menu item.
struct Shortcut {
    int key = 0;
    Shift shift;
    bool matches(int vk, Shift s) const;
    QString text() const;
};

// One menu entry. click() does nothing while the item is disabled (unlike buttons).
class MenuItem : public Component {
  public:
    MenuItem(MainMenu* menu, const QString& name, const QString& caption = {});
    MenuItem(PopupMenu* menu, const QString& name, const QString& caption = {});
    MenuItem(MenuItem* parent, const QString& name, const QString& caption = {});
    ~MenuItem() override;
    QString className() const override { return QStringLiteral("ui::MenuItem"); }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool checked() const { return checked_; }
    void setChecked(bool c);
    const Shortcut& shortcut() const { return shortcut_; }
    void setShortcut(int key, Shift shift = {});
    const QString& hint() const { return hint_; }
    void setHint(const QString& h) { hint_ = h; }
    const std::vector<MenuItem*>& items() const { return items_; }
    MenuItem* parentItem() const { return parentItem_; }

    void click();
    NotifyEvent onClick;

    // Layer internals.
    QAction* action() const { return action_; }
    // Enabled and visible with every parent item.
    bool available() const;
    bool handleKey(int vk, Shift shift);

  private:
    MenuItem(Component* owner, const QString& name, const QString& caption, QWidget* container,
             MenuItem* parentItem);
    QMenu* subMenu();
    void updateText();

    QString caption_;
    QString hint_;
    bool enabled_ = true, visible_ = true, checked_ = false;
    Shortcut shortcut_;
    QAction* action_;
    QMenu* subMenu_ = nullptr;
    MenuItem* parentItem_;
    std::vector<MenuItem*> items_;
    friend class MainMenu;
    friend class PopupMenu;
};

// The menu bar of a form; its items' shortcuts are routed by the layer.
class MainMenu : public Component {
  public:
    MainMenu(Form* form, const QString& name);
    QString className() const override { return QStringLiteral("ui::MainMenu"); }
    const std::vector<MenuItem*>& items() const { return items_; }
    // A shortcut or, with Alt, a top-level item's accelerator; true when consumed.
    bool handleKey(int vk, Shift shift);
    QMenuBar* bar() const { return bar_; }

  private:
    QMenuBar* bar_;
    std::vector<MenuItem*> items_;
    friend class MenuItem;
};

// A menu shown on a right-click of the controls that name it.
class PopupMenu : public Component {
  public:
    PopupMenu(Form* form, const QString& name);
    ~PopupMenu() override;
    QString className() const override { return QStringLiteral("ui::PopupMenu"); }
    const std::vector<MenuItem*>& items() const { return items_; }
    void popup(int screenX, int screenY);
    NotifyEvent onPopup;
    QMenu* menu() const { return menu_; }

  private:
    QMenu* menu_;
    std::vector<MenuItem*> items_;
    friend class MenuItem;
};

}  // namespace ui
