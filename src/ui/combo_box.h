#pragma once

#include <QStringList>

#include "ui/control.h"

class QComboBox;

namespace ui {

enum class ComboStyle { DropDown, DropDownList };

// Writes of text or itemIndex by code fire nothing. A user's pick fires onClick then onChange; typing fires
// onChange per keystroke; onDropDown when the list opens, onCloseUp whenever it closes.
class ComboBox : public Control {
  public:
    ComboBox(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::ComboBox"); }

    ComboStyle style() const { return style_; }
    void setStyle(ComboStyle s);
    const QStringList& items() const { return items_; }
    void setItems(const QStringList& items);
    void addItem(const QString& item);
    void clearItems() { setItems({}); }
    QString text() const;
    void setText(const QString& t);
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int i);
    int dropDownCount() const { return dropDownCount_; }
    void setDropDownCount(int n);
    bool droppedDown() const;
    void setDroppedDown(bool d);

    NotifyEvent onChange;
    NotifyEvent onDropDown;
    NotifyEvent onCloseUp;

    bool takesFocusOnClick() const override { return true; }
    bool takesCharacters() const override { return style_ == ComboStyle::DropDown; }
    QWidget* focusWidget() const override;
    // Layer internals.
    void userPicked(int index);
    void userTyped(const QString& t);
    void popupOpened();
    void popupClosed();

  private:
    QComboBox* combo() const;
    void showState();

    ComboStyle style_ = ComboStyle::DropDown;
    QStringList items_;
    QString text_;
    int itemIndex_ = -1;
    int dropDownCount_ = 8;
};

}  // namespace ui
