#include "ui/check_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "ui/dispatch.h"
#include "ui/trace.h"

namespace ui {
namespace {

// Qt's own toggling is replaced by the layer's, so the state and its click event stay the layer's.
class CheckWidget : public QCheckBox {
  public:
    explicit CheckWidget(CheckBox* owner) : owner_(owner) {}

  protected:
    void nextCheckState() override {
        CheckBox* o = owner_;
        dispatch([o] { o->userToggle(); });
    }

  private:
    CheckBox* owner_;
};

class RadioWidget : public QRadioButton {
  public:
    explicit RadioWidget(RadioButton* owner) : owner_(owner) { setAutoExclusive(false); }

  protected:
    void nextCheckState() override {
        RadioButton* o = owner_;
        dispatch([o] { o->userToggle(); });
    }

  private:
    RadioButton* owner_;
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

CheckBox::CheckBox(Control* parent, const QString& name) : Control(parent, name, new CheckWidget(this)) {
    tabStop_ = true;
    initColor(colors::ButtonFace, true);
    setBounds(0, 0, 97, 17);
}

void CheckBox::setCaption(const QString& c) {
    caption_ = c;
    static_cast<QCheckBox*>(widget_)->setText(c);
}

void CheckBox::setChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    {
        QSignalBlocker block(widget_);
        static_cast<QCheckBox*>(widget_)->setChecked(c);
    }
    raise(*this, "onClick", onClick, this);
}

void CheckBox::userToggle() {
    if (enabled() && showing()) setChecked(!checked_);
}

RadioButton::RadioButton(Control* parent, const QString& name)
    : Control(parent, name, new RadioWidget(this)) {
    initColor(colors::ButtonFace, true);
    setBounds(0, 0, 113, 17);
}

void RadioButton::setCaption(const QString& c) {
    caption_ = c;
    static_cast<QRadioButton*>(widget_)->setText(c);
}

void RadioButton::setChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    tabStop_ = c;
    {
        QSignalBlocker block(widget_);
        static_cast<QRadioButton*>(widget_)->setChecked(c);
    }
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

void RadioGroup::rebuild() {
    for (QRadioButton* b : box()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) delete b;
    const int n = int(items_.size());
    if (n == 0) return;
    const int rows = (n + columns_ - 1) / columns_;
    const int top = 16, innerH = std::max(0, height() - top - 4);
    const int colW = std::max(1, (width() - 16) / columns_);
    const int rowH = std::max(1, innerH / rows);
    for (int i = 0; i < n; ++i) {
        auto* b = new GroupItem(this, i, items_[i], box());
        b->setGeometry(8 + (i / rows) * colW, top + (i % rows) * rowH, colW, std::min(rowH, 20));
        b->setChecked(i == itemIndex_);
        b->show();
    }
}

}  // namespace ui
