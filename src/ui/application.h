#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "ui/component.h"
#include "ui/screen.h"

class QApplication;

namespace ui {

class Control;
class Form;
class ModalDriver;
class EventRouter;

// One wheel notch: +120 upwards, -120 downwards.
struct WheelMessage {
    Control* target = nullptr;
    int distance = 0;
};
using MessageHook = std::function<void(const WheelMessage& message, bool& handled)>;

// The application object: title, the forms in creation order, the message loop and the error display.
class Application {
  public:
    // Creates the QApplication of the program.
    Application(int& argc, char** argv);
    // Uses the QApplication that exists (tests create one per process).
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();

    const QString& title() const { return title_; }
    void setTitle(const QString& t);

    // Constructs a form or data module (controls in design order, then its onCreate) and appends it to the
    // registry. The first form created is the main form.
    template <class T, class... Args>
    T* createForm(const QString& name, Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* made = owned.get();
        if (!name.isEmpty()) made->setName(name);
        registerComponent(std::move(owned));
        return made;
    }
    Form* mainForm() const { return mainForm_; }
    const std::vector<std::unique_ptr<Component>>& registry() const { return registry_; }
    // A component by owner name and component name (a form's or data module's own name with an empty name).
    Component* component(const QString& ownerName, const QString& name) const;
    template <class T>
    T* find(const QString& ownerName, const QString& name) const {
        return componentAs<T>(component(ownerName, name));
    }

    // Shows the main form as the loop's first action and runs until the main form has closed. Returns 0.
    int run();
    void terminate();
    bool terminated() const { return terminated_; }

    // The error display: the message in a box captioned with the title, one OK, error icon.
    void showException(const std::exception& e) noexcept;
    // The same display for a message made already (ui::errorMessage and more).
    void showError(const QString& message) noexcept;
    // Handles pending paint, posted and socket events once; user input stays queued.
    void processMessages();
    // Raises and activates the main form.
    void bringToFront();

    void setHintPause(int ms);
    void setHintHidePause(int ms) { hintHidePause_ = ms; }
    int hintPause() const { return hintPause_; }
    int hintHidePause() const { return hintHidePause_; }
    bool showHint() const { return showHint_; }
    void setShowHint(bool s) { showHint_ = s; }
    // The long hint of the control under the mouse or of the menu item shown; status bars with autoHint show
    // it.
    const QString& hint() const { return hint_; }
    void setHint(const QString& h);

    // One slot; the last installer keeps it.
    void setMessageHook(MessageHook fn) { messageHook_ = std::move(fn); }
    const MessageHook& messageHook() const { return messageHook_; }

    ModalDriver& modalDriver() { return *driver_; }
    // Returns the driver that was installed.
    std::unique_ptr<ModalDriver> setModalDriver(std::unique_ptr<ModalDriver> d);

    Screen& screen() { return screen_; }

  private:
    void init();
    void registerComponent(std::unique_ptr<Component> c);

    std::unique_ptr<QApplication> ownedQt_;
    Application* previous_ = nullptr;
    Screen screen_;
    std::vector<std::unique_ptr<Component>> registry_;
    Form* mainForm_ = nullptr;
    QString title_;
    bool terminated_ = false;
    bool showHint_ = true;
    int hintPause_ = 500;
    int hintHidePause_ = 2500;
    QString hint_;
    MessageHook messageHook_;
    std::unique_ptr<ModalDriver> driver_;
    std::unique_ptr<EventRouter> router_;
};

}  // namespace ui
