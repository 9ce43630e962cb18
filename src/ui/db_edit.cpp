#include "ui/db_edit.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

#include "db/dataset.h"
#include "db/field.h"
#include "ui/dispatch.h"
#include "ui/key.h"
#include "ui/trace.h"

namespace ui {
namespace {

db::Field* findField(const db::DataLink& link, const QString& name) {
    db::Dataset* ds = link.dataset();
    if (!ds || name.isEmpty() || !link.active()) return nullptr;
    return ds->findField(name);
}

void connectLink(db::DataLink& link, const std::function<void()>& refresh, const QString* fieldName) {
    link.onActiveChanged = [refresh](db::DataLink&) { refresh(); };
    link.onDataSetChanged = [refresh](db::DataLink&) { refresh(); };
    link.onScrolled = [refresh](db::DataLink&) { refresh(); };
    link.onRecordChanged = [refresh, fieldName](db::DataLink& l, db::Field* f) {
        if (!f || f == findField(l, *fieldName)) refresh();
    };
}

// F4 and Alt+Down drop the list down, as the button does.
class DropDownLine : public QLineEdit {
  public:
    explicit DropDownLine(DbComboBox* owner) : owner_(owner) { setReadOnly(true); }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool drop =
            e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier));
        if (!drop) return QLineEdit::keyPressEvent(e);
        DbComboBox* o = owner_;
        dispatch([o] { o->userDropDown(); });
    }

  private:
    DbComboBox* owner_;
};

}  // namespace

DbEdit::DbEdit(Control* parent, const QString& name) : Edit(parent, name) {
    connectLink(
        link_, [this] { refresh(); }, &dataField_);
    link_.onEditingChanged = [this](db::DataLink&) {
        if (!editing_) refresh();
    };
    link_.onUpdateData = [this](db::DataLink&) { store(); };
}

DbEdit::~DbEdit() {
    link_.onActiveChanged = nullptr;
    link_.setDataSource(nullptr);
}

void DbEdit::setDataSource(db::DataSource* s) { link_.setDataSource(s); }

void DbEdit::setDataField(const QString& name) {
    dataField_ = name;
    refresh();
}

db::Field* DbEdit::field() const { return findField(link_, dataField_); }

void DbEdit::refresh() {
    editing_ = false;
    db::Field* f = field();
    const QString shown = !f ? QString() : showingEditText_ ? f->editText() : f->displayText();
    if (shown == text_) return;
    showText(shown);
    Edit::textChanged();
}

void DbEdit::textChanged() {
    if (!editing_) {
        // The user's first change puts the dataset into edit; a dataset that cannot edit keeps its text.
        db::Field* f = field();
        editing_ = true;  // before edit(): its notice must not take the typed text back
        if (!f || f->isCalculated() || readOnly() || !dataSource()->edit()) {
            refresh();
            return;
        }
    }
    Edit::textChanged();
}

void DbEdit::store() {
    if (!editing_) return;
    db::Field* f = field();
    if (!f) return;
    f->setText(text_);
    editing_ = false;
}

void DbEdit::focusEntering(FocusCause cause) {
    showingEditText_ = true;
    refresh();
    Edit::focusEntering(cause);
}

void DbEdit::focusLeaving() {
    store();
    showingEditText_ = false;
    refresh();
}

DbComboBox::DbComboBox(Control* parent, const QString& name) : Control(parent, name, new DropDownLine(this)) {
    tabStop_ = true;
    initColor(colors::Window, false);
    auto* line = static_cast<QLineEdit*>(widget_);
    QAction* drop =
        line->addAction(line->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    QObject::connect(drop, &QAction::triggered, line, [this] { dispatch([this] { userDropDown(); }); });
    connectLink(
        link_, [this] { refresh(); }, &dataField_);
    setBounds(0, 0, 145, 21);
}

DbComboBox::~DbComboBox() {
    link_.onActiveChanged = nullptr;
    link_.setDataSource(nullptr);
}

void DbComboBox::setDataSource(db::DataSource* s) { link_.setDataSource(s); }

void DbComboBox::setDataField(const QString& name) {
    dataField_ = name;
    refresh();
}

void DbComboBox::refresh() {
    db::Field* f = findField(link_, dataField_);
    text_ = f ? f->displayText() : QString();
    static_cast<QLineEdit*>(widget_)->setText(text_);
}

void DbComboBox::userDropDown() {
    if (!enabled() || !showing()) return;
    if (canFocus() && !focused()) setFocus();
    raise(*this, "onDropDown", onDropDown, this);
}

}  // namespace ui
