#pragma once

#include <functional>

class QChar;

namespace ui {

class Component;

// Modifier keys and mouse buttons of an input event.
class Shift {
  public:
    enum Flag : unsigned {
        None = 0,
        ShiftKey = 1,
        Alt = 2,
        Ctrl = 4,
        LeftButton = 8,
        RightButton = 16,
        MiddleButton = 32,
        Double = 64,
    };
    constexpr Shift(unsigned bits = None) : bits_(bits) {}
    constexpr bool has(Flag f) const { return (bits_ & f) != 0; }
    // True when none of Shift, Alt and Ctrl is held.
    constexpr bool noModifiers() const { return (bits_ & (ShiftKey | Alt | Ctrl)) == 0; }
    constexpr unsigned bits() const { return bits_; }
    constexpr Shift operator|(Shift o) const { return Shift(bits_ | o.bits_); }
    constexpr bool operator==(const Shift&) const = default;

  private:
    unsigned bits_;
};

struct ModalResult {
    static constexpr int None = 0;
    static constexpr int Ok = 1;
    static constexpr int Cancel = 2;
    static constexpr int Abort = 3;
    static constexpr int Retry = 4;
    static constexpr int Ignore = 5;
    static constexpr int Yes = 6;
    static constexpr int No = 7;
    static constexpr int All = 8;
};

enum class CloseAction { None, Hide, Free, Minimize };
enum class Align { None, Top, Bottom, Left, Right, Client };
enum class Alignment { Left = 0, Right = 1, Center = 2 };
enum class WindowState { Normal, Maximized, Minimized };
enum class Position { Designed, ScreenCenter, MainFormCenter, OwnerFormCenter, Default };
enum class MouseButton { Left, Right, Middle };

// Every event's first argument is the sender, so one handler may serve many controls.
using NotifyEvent = std::function<void(Component* sender)>;
using KeyEvent = std::function<void(Component* sender, int& key, Shift shift)>;
using KeyPressEvent = std::function<void(Component* sender, QChar& ch)>;
using MouseMoveEvent = std::function<void(Component* sender, Shift shift, int x, int y)>;
using MouseEvent = std::function<void(Component* sender, MouseButton button, Shift shift, int x, int y)>;
using CloseQueryEvent = std::function<void(Component* sender, bool& canClose)>;
using CloseEvent = std::function<void(Component* sender, CloseAction& action)>;

}  // namespace ui
