#pragma once

#include <vector>

#include <QString>

#include "ui/color.h"
#include "ui/component.h"
#include "ui/font.h"
#include "ui/types.h"

class QWidget;
class QObject;

namespace ui {

class Form;
class PopupMenu;

// How a focus move started: autoSelect edits select all except after a mouse click.
enum class FocusCause { Code, Tab, Mouse };

enum class ImeMode { NoControl, Closed, Open, Hiragana, Katakana };

// A visual control. Visibility, focus, geometry and colours are the layer's own and only mirrored into Qt.
class Control : public Component {
  public:
    ~Control() override;
    QString className() const override { return QStringLiteral("ui::Control"); }

    Control* parent() const { return parent_; }
    Form* form() const;
    // Direct child controls in creation order.
    const std::vector<Control*>& children() const { return children_; }
    // True when c is this control or lies inside it.
    bool contains(const Control* c) const;
    QWidget* widget() const { return widget_; }
    // The control a Qt widget belongs to (nearest up the widget tree).
    static Control* fromWidget(const QObject* w);

    // Geometry in pixels, relative to the parent's client area.
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLeft(int v) { setBounds(v, top_, width_, height_); }
    void setTop(int v) { setBounds(left_, v, width_, height_); }
    void setWidth(int v) { setBounds(left_, top_, v, height_); }
    void setHeight(int v) { setBounds(left_, top_, width_, v); }
    virtual void setBounds(int left, int top, int width, int height);
    virtual int clientWidth() const { return width_; }
    virtual int clientHeight() const { return height_; }
    void setClientWidth(int w) { setWidth(w + width_ - clientWidth()); }
    void setClientHeight(int h) { setHeight(h + height_ - clientHeight()); }
    Align align() const { return align_; }
    void setAlign(Align a);

    bool visible() const { return visible_; }
    virtual void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Visible with every container up to a visible form.
    bool showing() const;

    Color color() const { return color_; }
    void setColor(Color c);
    bool parentColor() const { return parentColor_; }
    void setParentColor(bool p);
    const Font& font() const;
    void setFont(const Font& f);
    Color fontColor() const { return font().color(); }
    void setFontColor(Color c);
    bool parentFont() const { return parentFont_; }
    void setParentFont(bool p);

    // "short|long": the tooltip shows the part before "|", the status bar the part after it.
    const QString& hint() const { return hint_; }
    void setHint(const QString& h) { hint_ = h; }
    QString shortHint() const;
    QString longHint() const;
    bool showHint() const;
    void setShowHint(bool s);
    bool parentShowHint() const { return parentShowHint_; }
    void setParentShowHint(bool p) { parentShowHint_ = p; }
    int cursor() const { return cursor_; }
    void setCursor(int c);

    bool tabStop() const { return tabStop_; }
    void setTabStop(bool t) { tabStop_ = t; }
    // Position among the parent's windowed children; -1 for controls that never take the focus.
    int tabOrder() const;
    void setTabOrder(int order);
    // Children in tab order.
    const std::vector<Control*>& tabList() const { return tabList_; }

    // Form visible, this control and every container up to the form visible and enabled.
    bool canFocus() const;
    // Throws ui::Error when !canFocus(). Runs the exit and enter events synchronously.
    void setFocus();
    // The active control of the active form.
    bool focused() const;
    void repaint();

    // Shown on a right-click of the control.
    PopupMenu* popupMenu() const { return popupMenu_; }
    void setPopupMenu(PopupMenu* m) { popupMenu_ = m; }

    ImeMode imeMode() const { return imeMode_; }
    void setImeMode(ImeMode m);

    NotifyEvent onClick;
    NotifyEvent onDblClick;
    NotifyEvent onEnter;
    NotifyEvent onExit;
    NotifyEvent onMouseEnter;
    NotifyEvent onMouseLeave;
    MouseMoveEvent onMouseMove;
    MouseEvent onMouseDown;
    MouseEvent onMouseUp;
    KeyEvent onKeyDown;
    KeyEvent onKeyUp;
    KeyPressEvent onKeyPress;

    // Layer internals, used by forms, the key router and the harness.
    // Labels and speed buttons are not windowed: no tab order, never focused.
    virtual bool windowed() const { return true; }
    // A user press on the control focuses it first (edits, buttons, grids).
    virtual bool takesFocusOnClick() const { return false; }
    // The control takes this dialog key itself (a grid with tabs takes Tab, a memo with returns Enter).
    virtual bool wantsKey(int vk) const;
    // Plain characters go to the control (edits); buttons and check boxes take none, so a plain
    // character may be an accelerator.
    virtual bool takesCharacters() const { return false; }
    // The Qt widget that receives real focus and key events.
    virtual QWidget* focusWidget() const { return widget_; }
    // The widget children are placed in.
    virtual QWidget* containerWidget() const { return widget_; }
    // Called right before onEnter when this control is the target of a focus move.
    virtual void focusEntering(FocusCause) {}
    // Called before the focused control's exit: stores pending editor text; may throw to cancel the move.
    virtual void focusLeaving() {}
    // The layer's processing of a wheel notch; false lets Qt handle the wheel.
    virtual bool wheelNotch(int /*distance*/) { return false; }
    // The control scrolls its own content (a grid): aligned to fill a client area wider than what shows of
    // it, it is narrowed to the part that shows.
    virtual bool scrollsItself() const { return false; }
    // Lays the aligned children out again.
    void realign();

  protected:
    // parent is null for forms; the widget is created by the derived class and owned here.
    Control(Control* parent, const QString& name, QWidget* widget);

    virtual void applyGeometry();
    virtual void applyVisible();
    virtual void applyPalette();
    // Whether the widget paints its own background (not when it takes its parent's colour).
    virtual bool fillsBackground() const { return !parentColor_; }
    virtual void applyFont();
    // How much wider the client area is than what shows of it (a page that scrolls across).
    virtual int hiddenClientWidth() const { return 0; }
    // Called when the client size changed (forms fire onResize).
    virtual void clientResized() {}
    // Called when a child's geometry or visibility changed.
    virtual void childChanged(Control*) {}
    // Called on every container above a control whose place, size, alignment or visibility changed.
    virtual void descendantChanged() {}
    // Default colour of the class.
    void initColor(Color c, bool parentColor);
    // Sets the flag only (forms show and hide themselves).
    void storeVisible(bool v) { visible_ = v; }
    // Stores geometry without applying it (for forms sized by the window system).
    void storeBounds(int l, int t, int w, int h);
    void fontChanged();
    void colorChanged();
    // Tells every container above that this control's place, size or need changed.
    void notifyContainers();

    Control* parent_;
    QWidget* widget_;
    bool tabStop_ = false;

  private:
    void lostShowing();
    const Font& ownFont() const { return font_; }

    std::vector<Control*> children_;
    std::vector<Control*> tabList_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    Align align_ = Align::None;
    bool visible_ = true;
    bool enabled_ = true;
    Color color_ = colors::ButtonFace;
    bool parentColor_ = false;
    Font font_;
    bool parentFont_ = true;
    QString hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    int cursor_ = 0;
    ImeMode imeMode_ = ImeMode::NoControl;
    PopupMenu* popupMenu_ = nullptr;
    bool realigning_ = false;
    // The colours applyPalette() gave the widget last.
    bool paletteApplied_ = false;
    Color appliedBackground_;
    Color appliedText_;
};

}  // namespace ui
