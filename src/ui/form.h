#pragma once

#include <functional>

#include "ui/control.h"

class QMenuBar;

namespace ui {

class MainMenu;
class FormWidget;

// A designed form: a top-level window that owns its components in creation order.
// Geometry is the outer window; the client area lies inside fixed margins (8 px at the sides and bottom,
// 31 px at the top) until the window system reports real ones.
class Form : public Control {
  public:
    explicit Form(const QString& name = {});
    ~Form() override;
    QString className() const override { return QStringLiteral("ui::Form"); }

    QString caption() const { return caption_; }
    void setCaption(const QString& c);

    int clientWidth() const override;
    int clientHeight() const override;
    void setBounds(int left, int top, int width, int height) override;
    Position position() const { return position_; }
    void setPosition(Position p) { position_ = p; }
    WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState s);
    // Close box only (minimize and maximize off), or none.
    void setBorderIcons(bool closeBox, bool minimize, bool maximize);
    bool topmost() const { return topmost_; }
    void setTopmost(bool t);
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool k) { keyPreview_ = k; }
    bool formShowHint() const { return showHint(); }

    // The layer's focus: kept per form, also while another form is active.
    Control* activeControl() const { return activeControl_; }
    // The control that had the focus before the active one took it (a tab click focuses the page control).
    Control* previousActiveControl() const { return previousControl_; }
    // Focuses the control when the form is visible, else keeps it for the next showing.
    void setActiveControl(Control* c);
    // Walks the tab order from `from` (from the start when null), skipping what cannot take the focus,
    // with wrap; null when nothing qualifies.
    Control* findNextControl(Control* from, bool forward) const;
    // Moves the focus to the next control from the active one.
    void selectNext(bool forward);

    void setVisible(bool v) override { v ? show() : hide(); }
    void show();
    void hide();
    // onCloseQuery, onClose, hide; on a modal showing it only sets the result Cancel.
    void close();
    // Returns the modal result; the other forms are blocked meanwhile.
    int showModal();
    int modalResult() const { return modalResult_; }
    void setModalResult(int r) { modalResult_ = r; }
    bool modalShowing() const { return modal_; }

    // Runs fn under the dispatcher once the form's window is on screen (mapped and exposed; under a window
    // manager that comes after show() returns) and the code running now has returned to the event loop.
    // Nothing runs when the form is hidden or destroyed first.
    void whenOnScreen(std::function<void()> fn);

    MainMenu* menu() const { return menu_; }

    NotifyEvent onCreate;
    NotifyEvent onShow;
    NotifyEvent onHide;
    NotifyEvent onResize;
    NotifyEvent onActivate;
    NotifyEvent onDeactivate;
    NotifyEvent onDestroy;
    CloseQueryEvent onCloseQuery;
    CloseEvent onClose;

    // Layer internals.
    void focusControl(Control* target, FocusCause cause);
    void controlLostFocusability(Control* c);
    // Gives Qt's focus to the active control, without events.
    void mirrorFocus();
    QWidget* containerWidget() const override;
    void setMenu(MainMenu* m, QMenuBar* bar);
    // The close box or a window-system close.
    void userClose();
    // Geometry reported by the window system (user or window manager).
    void windowGeometryChanged();
    // Runs onShow and the initial focus; the modal driver and show() use it.
    void beginShowing();
    // The close sequence of a modal showing; false when it refused (the result is reset to 0).
    bool closeModal();
    void endShowing();

  protected:
    void applyGeometry() override;
    void applyVisible() override {}
    void clientResized() override;

  private:
    int topMargin() const;
    void placeOnScreen();
    // The window of the form shown is owned by (transient for) the owner's window when that one is shown.
    void setOwnerWindow(Form* owner);
    void enterActiveControl();

    FormWidget* window_;
    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    MainMenu* menu_ = nullptr;
    QString caption_;
    Position position_ = Position::Designed;
    WindowState windowState_ = WindowState::Normal;
    bool topmost_ = false;
    bool keyPreview_ = false;
    Control* activeControl_ = nullptr;
    Control* previousControl_ = nullptr;
    Control* cursorControl_ = nullptr;  // how far the enter events have run
    unsigned focusGeneration_ = 0;
    int modalResult_ = 0;
    bool modal_ = false;
    bool mapped_ = false;
    // The window frame: fixed until a window system reports a real one.
    struct Margins {
        int left = 8, top = 31, right = 8, bottom = 8;
    } margins_;
    bool inShowing_ = false;  // onShow runs; focus requests wait for the initial focus
    int normalLeft_ = 0, normalTop_ = 0, normalWidth_ = 0, normalHeight_ = 0;
    friend class FormWidget;
};

}  // namespace ui
