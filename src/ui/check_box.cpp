#include "ui/check_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "ui/dispatch.h"
#include "ui/trace.h"

namespace ui {
namespace {

// Qt's own toggling is replaced by the layer's, so the state and its click event stay the layer's.
template <class Base>
class StateWidget : public Base {
  public:
    explicit StateWidget(StateButton* owner) : owner_(owner) { this->setAutoExclusive(false); }

  protected:
    // The whole control is clickable, not only the box and its text.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
    void nextCheckState() override {
        StateButton* o = owner_;
        dispatch([o] { o->userToggle(); });
    }

  private:
    StateButton* owner_;
};

// One item of a radio group.
class GroupItem : public QRadioButton {
  public:
    GroupItem(RadioGroup* group, int index, const QString& text, QWidget* parent)
        : QRadioButton(text, parent), group_(group), index_(index) {
        setAutoExclusive(false);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void nextCheckState() override {
        RadioGroup* g = group_;
        const int i = index_;
        dispatch([g, i] {
            if (g->enabled() && g->showing()) g->setItemIndex(i);
        });
        setChecked(g->itemIndex() == i);
    }

  private:
    RadioGroup* group_;
    int index_;
};

}  // namespace

StateButton::StateButton(Control* parent, const QString& name, QWidget* widget)
    : Control(parent, name, widget) {
    initColor(colors::ButtonFace, true);
}

void StateButton::setCaption(const QString& c) {
    caption_ = c;
    static_cast<QAbstractButton*>(widget_)->setText(c);
}

bool StateButton::storeChecked(bool c) {
    if (c == checked_) return false;
    checked_ = c;
    QSignalBlocker block(widget_);
    static_cast<QAbstractButton*>(widget_)->setChecked(c);
    return true;
}

CheckBox::CheckBox(Control* parent, const QString& name)
    : StateButton(parent, name, new StateWidget<QCheckBox>(this)) {
    tabStop_ = true;
    setBounds(0, 0, 97, 17);
}

void CheckBox::setChecked(bool c) {
    if (storeChecked(c)) raise(*this, "onClick", onClick, this);
}

void CheckBox::userToggle() {
    if (enabled() && showing()) setChecked(!checked());
}

RadioButton::RadioButton(Control* parent, const QString& name)
    : StateButton(parent, name, new StateWidget<QRadioButton>(this)) {
    setBounds(0, 0, 113, 17);
}

void RadioButton::setChecked(bool c) {
    if (!storeChecked(c)) return;
    tabStop_ = c;
    if (!c) return;
    if (parent_)
        for (Control* sibling : parent_->children())
            if (auto* r = dynamic_cast<RadioButton*>(sibling); r && r != this) r->setChecked(false);
    raise(*this, "onClick", onClick, this);
}

void RadioButton::userToggle() {
    if (enabled() && showing()) setChecked(true);
}

RadioGroup::RadioGroup(Control* parent, const QString& name) : Control(parent, name, new QGroupBox) {
    tabStop_ = true;
    initColor(colors::ButtonFace, true);
    setBounds(0, 0, 185, 105);
}

QGroupBox* RadioGroup::box() const { return static_cast<QGroupBox*>(widget_); }

void RadioGroup::setCaption(const QString& c) {
    caption_ = c;
    box()->setTitle(c);
}

void RadioGroup::setItems(const QStringList& items) {
    items_ = items;
    if (itemIndex_ >= items_.size()) itemIndex_ = -1;
    rebuild();
}

void RadioGroup::setItemIndex(int i) {
    if (i < -1 || i >= items_.size()) i = -1;
    if (i == itemIndex_) return;
    itemIndex_ = i;
    syncChecks();
    raise(*this, "onClick", onClick, this);
}

void RadioGroup::setColumns(int c) {
    columns_ = std::max(1, c);
    rebuild();
}

void RadioGroup::syncChecks() {
    const auto buttons = box()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i) {
        QSignalBlocker block(buttons[i]);
        buttons[i]->setChecked(i == itemIndex_);
    }
}

void RadioGroup::applyFont() {
    Control::applyFont();
    rebuild();  // the title's height and the items' height follow the font
}

int RadioGroup::rowCount() const { return (int(items_.size()) + columns_ - 1) / columns_; }

int RadioGroup::heightForItems() const {
    const QMargins frame = box()->contentsMargins();
    int item = 0;
    for (const QString& text : items_) {
        QRadioButton probe(text);
        probe.setFont(box()->font());
        item = std::max(item, probe.sizeHint().height());
    }
    return frame.top() + frame.bottom() + rowCount() * item;
}

void RadioGroup::rebuild() {
    for (QRadioButton* b : box()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) delete b;
    const int n = int(items_.size());
    if (n == 0) return;
    // The items share the area inside the frame, below the title, in columns filled top to bottom, each
    // centred in its row.
    const QRect inside = box()->contentsRect().adjusted(4, 0, -4, 0);
    const int rows = rowCount();
    const int colW = std::max(1, inside.width() / columns_);
    const int rowH = std::max(1, inside.height() / rows);
    for (int i = 0; i < n; ++i) {
        auto* b = new GroupItem(this, i, items_[i], box());
        const int h = std::min(rowH, b->sizeHint().height());
        b->setGeometry(inside.left() + (i / rows) * colW, inside.top() + (i % rows) * rowH + (rowH - h) / 2,
                       colW, h);
        b->setChecked(i == itemIndex_);
        b->show();
    }
}

}  // namespace ui
