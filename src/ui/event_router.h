#pragma once

#include <map>

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QInputMethodEvent;
class QWidget;

namespace ui {

class Control;
class Form;

// The layer's one application event filter: keys (menu shortcuts, dialog keys, accelerators, key preview,
// control keys), focus on mouse press, wheel notches and the message hook, tooltips, mouse events,
// window activation. Every entry into program code passes ui::dispatch here.
class EventRouter : public QObject {
  public:
    bool eventFilter(QObject* obj, QEvent* e) override;

    // The widget keys are routed from: the real focus widget inside our forms, else the layer's active
    // control.
    static QWidget* keyTarget();
    // Sends an event the router must not route again (a key after the handlers changed it).
    static void sendUnrouted(QWidget* w, QEvent* e);

  private:
    bool keyPress(QWidget* w, QKeyEvent* e);
    bool keyRelease(QWidget* w, QKeyEvent* e);
    bool inputMethod(QWidget* w, QInputMethodEvent* e);
    bool mouse(QWidget* w, QEvent* e);
    bool wheel(QWidget* w, QEvent* e);
    bool toolTip(QWidget* w, QEvent* e);

    std::map<Control*, int> wheelRest_;
    QPointer<QWidget> pressed_;
};

}  // namespace ui
