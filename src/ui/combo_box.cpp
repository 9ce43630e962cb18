#include "ui/combo_box.h"

#include <utility>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "os/cp932.h"
#include "ui/dispatch.h"
#include "ui/error_text.h"
#include "ui/trace.h"

namespace ui {
namespace {

class ComboWidget : public QComboBox {
  public:
    explicit ComboWidget(ComboBox* owner) : owner_(owner) {}
    void showPopup() override {
        ComboBox* o = owner_;
        open_ = true;
        dispatch([o] { o->popupOpened(); });
        QComboBox::showPopup();
    }
    // Qt also hides the list when the combo is hidden with it closed (the window's hide): only a list that
    // was open closes up.
    void hidePopup() override {
        QComboBox::hidePopup();
        if (!std::exchange(open_, false)) return;
        ComboBox* o = owner_;
        dispatch([o] { o->popupClosed(); });
    }

  private:
    ComboBox* owner_;
    bool open_ = false;
};

}  // namespace

ComboBox::ComboBox(Control* parent, const QString& name) : Control(parent, name, new ComboWidget(this)) {
    tabStop_ = true;
    initColor(colors::Window, false);
    setStyle(ComboStyle::DropDown);
    QObject::connect(combo(), qOverload<int>(&QComboBox::activated), combo(),
                     [this](int i) { userPicked(i); });
    setBounds(0, 0, 145, 21);
}

QComboBox* ComboBox::combo() const { return static_cast<QComboBox*>(widget_); }

QWidget* ComboBox::focusWidget() const { return combo()->lineEdit() ? combo()->lineEdit() : widget_; }

void ComboBox::setStyle(ComboStyle s) {
    style_ = s;
    QSignalBlocker block(combo());
    combo()->setEditable(s == ComboStyle::DropDown);
    combo()->setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit* e = combo()->lineEdit()) {
        e->setFocusPolicy(Qt::NoFocus);
        QObject::connect(e, &QLineEdit::textEdited, e, [this](const QString& t) { userTyped(t); });
    }
    showState();
}

void ComboBox::setItems(const QStringList& items) {
    items_ = items;
    if (itemIndex_ >= items_.size()) itemIndex_ = -1;
    QSignalBlocker block(combo());
    combo()->clear();
    combo()->addItems(items_);
    showState();
}

void ComboBox::addItem(const QString& item) {
    QStringList l = items_;
    l << item;
    setItems(l);
}

QString ComboBox::text() const {
    if (style_ == ComboStyle::DropDownList) return itemIndex_ >= 0 ? items_[itemIndex_] : QString();
    return text_;
}

void ComboBox::setText(const QString& t) {
    text_ = t;
    itemIndex_ = int(items_.indexOf(t));
    showState();
}

void ComboBox::setItemIndex(int i) {
    if (i < -1 || i >= items_.size()) i = -1;
    itemIndex_ = i;
    text_ = i >= 0 ? items_[i] : QString();
    showState();
}

void ComboBox::setDropDownCount(int n) {
    dropDownCount_ = n;
    combo()->setMaxVisibleItems(std::max(1, n));
}

bool ComboBox::droppedDown() const { return combo()->view() && combo()->view()->isVisible(); }

void ComboBox::setDroppedDown(bool d) {
    if (d)
        combo()->showPopup();
    else
        combo()->hidePopup();
}

void ComboBox::showState() {
    QSignalBlocker block(combo());
    combo()->setCurrentIndex(itemIndex_);
    if (QLineEdit* e = combo()->lineEdit()) e->setText(text_);
}

void ComboBox::userPicked(int index) {
    if (index < 0 || index >= items_.size()) return;
    itemIndex_ = index;
    text_ = items_[index];
    showState();
    dispatch([this] {
        raise(*this, "onClick", onClick, this);
        raise(*this, "onChange", onChange, this);
    });
}

void ComboBox::userTyped(const QString& t) {
    const QString mapped = text::toWindowsForms(t);
    if (refuseUnstorable(mapped, {})) {
        showState();  // the text as it was
        return;
    }
    if (mapped == text_) return;
    text_ = mapped;
    itemIndex_ = int(items_.indexOf(mapped));
    if (mapped != t) showState();
    dispatch([this] { raise(*this, "onChange", onChange, this); });
}

void ComboBox::popupOpened() { raise(*this, "onDropDown", onDropDown, this); }

void ComboBox::popupClosed() { raise(*this, "onCloseUp", onCloseUp, this); }

}  // namespace ui
