#pragma once

#include "db/data_source.h"
#include "ui/edit.h"

namespace db {
class Field;
}

namespace ui {

// An edit bound to a field: shows its display text, its edit text while focused. Typing puts the dataset
// into edit; the text is stored into the field when the focus leaves or the dataset posts or moves.
// onChange fires when the shown text changes (moves, field writes, open, close), not while the dataset's
// controls are disabled.
class DbEdit : public Edit {
  public:
    DbEdit(Control* parent, const QString& name);
    ~DbEdit() override;
    QString className() const override { return QStringLiteral("TDBEdit"); }

    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(db::DataSource* s);
    const QString& dataField() const { return dataField_; }
    void setDataField(const QString& name);
    db::Field* field() const;

    void focusEntering(FocusCause cause) override;
    void focusLeaving() override;

  protected:
    void textChanged() override;

  private:
    void refresh();
    void store();

    db::DataLink link_;
    QString dataField_;
    bool editing_ = false;  // the user changed the text since it was shown
    bool showingEditText_ = false;
};

// A read-only box showing a field's text of the current row, with a drop-down button: it fires
// onEnter and onDropDown only.
class DbComboBox : public Control {
  public:
    DbComboBox(Control* parent, const QString& name);
    ~DbComboBox() override;
    QString className() const override { return QStringLiteral("ui::DbComboBox"); }

    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(db::DataSource* s);
    const QString& dataField() const { return dataField_; }
    void setDataField(const QString& name);
    const QString& text() const { return text_; }
    int dropDownCount() const { return dropDownCount_; }
    void setDropDownCount(int n) { dropDownCount_ = n; }

    NotifyEvent onDropDown;

    bool takesFocusOnClick() const override { return true; }
    // The drop-down button, F4 or Alt+Down.
    void userDropDown();

  private:
    void refresh();
    db::DataLink link_;
    QString dataField_;
    QString text_;
    int dropDownCount_ = 8;
};

}  // namespace ui
