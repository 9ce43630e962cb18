#pragma once

#include <QWidget>

namespace ui {

class Form;

// The top-level window of a form: reports the close box and window-system geometry to the form.
class FormWidget : public QWidget {
  public:
    explicit FormWidget(Form* form);
    void setApplying(bool a) { applying_ = a; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

  private:
    Form* form_;
    bool applying_ = false;
};

}  // namespace ui
