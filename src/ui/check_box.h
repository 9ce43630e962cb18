#pragma once

#include <QStringList>

#include "ui/control.h"

class QGroupBox;

namespace ui {

// onClick follows every change of `checked`, by the user or by code, never a write of the same value.
class CheckBox : public Control {
  public:
    CheckBox(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("TCheckBox"); }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    bool checked() const { return checked_; }
    void setChecked(bool c);
    bool takesFocusOnClick() const override { return true; }
    // A user's toggle (click, space): only while enabled and showing.
    void userToggle();

  private:
    QString caption_;
    bool checked_ = false;
};

// Checking a radio button unchecks its siblings; onClick runs when it becomes checked.
class RadioButton : public Control {
  public:
    RadioButton(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("TRadioButton"); }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    bool checked() const { return checked_; }
    void setChecked(bool c);
    bool takesFocusOnClick() const override { return true; }
    void userToggle();

  private:
    QString caption_;
    bool checked_ = false;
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
    bool takesFocusOnClick() const override { return true; }

  protected:
    void clientResized() override { rebuild(); }

  private:
    void rebuild();
    void syncChecks();
    QGroupBox* box() const;

    QString caption_;
    QStringList items_;
    int itemIndex_ = -1;
    int columns_ = 1;
};

}  // namespace ui
