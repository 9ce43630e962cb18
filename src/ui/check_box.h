#pragma once

#include <QStringList>

#include "ui/control.h"

class QGroupBox;

namespace ui {

// A captioned two-state control whose state is the layer's; its click event follows the state.
class StateButton : public Control {
  public:
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    bool checked() const { return checked_; }
    virtual void setChecked(bool c) = 0;
    bool takesFocusOnClick() const override { return true; }
    // A user's click or space: only while enabled and showing.
    virtual void userToggle() = 0;

  protected:
    StateButton(Control* parent, const QString& name, QWidget* widget);
    // Stores and shows the state without events; false when it was already so.
    bool storeChecked(bool c);

  private:
    QString caption_;
    bool checked_ = false;
};

// onClick follows every change of `checked`, by the user or by code, never a write of the same value.
class CheckBox : public StateButton {
  public:
    CheckBox(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("TCheckBox"); }
    void setChecked(bool c) override;
    void userToggle() override;
};

// Checking a radio button unchecks its siblings; onClick runs when it becomes checked.
class RadioButton : public StateButton {
  public:
    RadioButton(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("TRadioButton"); }
    void setChecked(bool c) override;
    void userToggle() override;
};

// A captioned group of radio items; onClick on every change of itemIndex, by the user or by code.
class RadioGroup : public Control {
  public:
    RadioGroup(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("TRadioGroup"); }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    const QStringList& items() const { return items_; }
    void setItems(const QStringList& items);
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int i);
    int columns() const { return columns_; }
    void setColumns(int c);
    // The height that shows the frame, the title and every row of items uncut under the group's font.
    int heightForItems() const;
    bool takesFocusOnClick() const override { return true; }

  protected:
    void clientResized() override { rebuild(); }
    void applyFont() override;

  private:
    void rebuild();
    int rowCount() const;
    void syncChecks();
    QGroupBox* box() const;

    QString caption_;
    QStringList items_;
    int itemIndex_ = -1;
    int columns_ = 1;
};

}  // namespace ui
