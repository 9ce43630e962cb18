#pragma once

#include <functional>
#include <vector>

#include <QPoint>
#include <QRect>

namespace ui {

class Control;
class Form;

// Forms in creation order, the active form and control, and the one active-control handler.
class Screen {
  public:
    static Screen& instance();

    const std::vector<Form*>& forms() const { return forms_; }
    Form* activeForm() const { return activeForm_; }
    // The active control of the active form.
    Control* activeControl() const;
    // One slot: installing replaces; nothing uninstalls.
    void setActiveControlHandler(std::function<void()> fn) { handler_ = std::move(fn); }

    int width() const;
    int height() const;
    QRect workArea() const;
    QPoint cursorPos() const;
    // A fixed screen size (the harness; a headless screen has no size of its own).
    void setSize(int width, int height);

    // Layer internals.
    void addForm(Form* f) { forms_.push_back(f); }
    void removeForm(Form* f);
    // Makes f the active form: the old one gets onDeactivate, f onActivate; with report, the handler runs
    // when the active control changed.
    void setActiveForm(Form* f, bool report = true);
    // A hidden form gives the activation back to the form active before it.
    void formHidden(Form* f);
    // Runs the handler when the active control differs from the one last reported.
    void activeControlMayHaveChanged();
    void forgetControl(const Control* c);

  private:
    std::vector<Form*> forms_;
    std::vector<Form*> activation_;  // most recently active last
    Form* activeForm_ = nullptr;
    const Control* reported_ = nullptr;
    bool reportedValid_ = false;
    std::function<void()> handler_;
    int width_ = 0, height_ = 0;
};

}  // namespace ui
