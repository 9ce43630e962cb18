#pragma once

#include "ui/control.h"

class QLabel;

namespace ui {

// A status bar in simple-text mode. With autoHint it shows the long hint of the control under the mouse
// or of the menu item shown.
class StatusBar : public Control {
  public:
    StatusBar(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::StatusBar"); }
    const QString& simpleText() const { return text_; }
    void setSimpleText(const QString& t);
    bool autoHint() const { return autoHint_; }
    void setAutoHint(bool a) { autoHint_ = a; }

  protected:
    void clientResized() override;

  private:
    QLabel* label_;
    QString text_;
    bool autoHint_ = false;
};

// min, max, position; setting the position repaints at once.
class ProgressBar : public Control {
  public:
    ProgressBar(Control* parent, const QString& name);
    QString className() const override { return QStringLiteral("ui::ProgressBar"); }
    int min() const { return min_; }
    int max() const { return max_; }
    int position() const { return position_; }
    void setMin(int v);
    void setMax(int v);
    void setPosition(int v);

  private:
    int min_ = 0, max_ = 100, position_ = 0;
};

}  // namespace ui
