#pragma once

#include "ui/control.h"

class QPushButton;
class QToolButton;

namespace ui {

// A push button: takes the focus on a mouse press, has a modal result and may be the form's default or
// cancel button. click() from code runs onClick whatever the enabled and visible state.
class Button : public Control {
  public:
    Button(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::Button"); }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    int modalResult() const { return modalResult_; }
    void setModalResult(int r) { modalResult_ = r; }
    bool isDefault() const { return default_; }
    void setDefault(bool d) { default_ = d; }
    bool isCancel() const { return cancel_; }
    void setCancel(bool c) { cancel_ = c; }

    // Sets the form's modal result first, then runs onClick.
    virtual void click();
    // A user's click, Enter, Escape or accelerator: only while enabled and showing.
    void userClick();

    bool takesFocusOnClick() const override { return true; }
    bool wantsKey(int vk) const override;

  protected:
    QPushButton* button() const;

  private:
    QString caption_;
    int modalResult_ = 0;
    bool default_ = false;
    bool cancel_ = false;
};

enum class BitButtonKind { Custom, Ok, Cancel, Yes, No, Close, Abort, Retry, Ignore, All, Help };

// A push button with a kind; the close kind closes its form instead of running onClick.
class BitButton : public Button {
  public:
    BitButton(Control* parent, const QString& name) : Button(parent, name) {}
    QString className() const override { return QStringLiteral("ui::BitButton"); }
    BitButtonKind kind() const { return kind_; }
    void setKind(BitButtonKind k);
    void click() override;

  private:
    BitButtonKind kind_ = BitButtonKind::Custom;
};

// A flat key button: never takes the focus; caption, hint, width and font colour are set from code.
class SpeedButton : public Control {
  public:
    SpeedButton(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::SpeedButton"); }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    bool flat() const { return flat_; }
    void setFlat(bool f);
    // Runs onClick whatever the state.
    void click();
    void userClick();

    bool windowed() const override { return false; }

  private:
    QToolButton* button() const;
    QString caption_;
    bool flat_ = true;
};

// The character a caption marks with "&" (upper-cased), or a null character.
QChar acceleratorOf(const QString& caption);

}  // namespace ui
