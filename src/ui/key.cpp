#include "ui/key.h"

#include <QKeyEvent>

namespace ui {
namespace {

struct Pair {
    int qt;
    int vk;
};

// Keys whose code does not follow from a letter, digit or function-key range.
constexpr Pair kSpecial[] = {
    {Qt::Key_Backspace, Key::Back},
    {Qt::Key_Tab, Key::Tab},
    {Qt::Key_Backtab, Key::Tab},
    {Qt::Key_Return, Key::Return},
    {Qt::Key_Enter, Key::Return},
    {Qt::Key_Shift, Key::ShiftKey},
    {Qt::Key_Control, Key::Control},
    {Qt::Key_Alt, Key::Menu},
    {Qt::Key_Escape, Key::Escape},
    {Qt::Key_Space, Key::Space},
    {Qt::Key_PageUp, Key::Prior},
    {Qt::Key_PageDown, Key::Next},
    {Qt::Key_End, Key::End},
    {Qt::Key_Home, Key::Home},
    {Qt::Key_Left, Key::Left},
    {Qt::Key_Up, Key::Up},
    {Qt::Key_Right, Key::Right},
    {Qt::Key_Down, Key::Down},
    {Qt::Key_Insert, Key::Insert},
    {Qt::Key_Delete, Key::Delete},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_At, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

// Shifted digits on a US layout, so Shift+1 still reports the digit's code.
constexpr Pair kShiftedDigits[] = {
    {Qt::Key_Exclam, 49},   {Qt::Key_NumberSign, 51},  {Qt::Key_Dollar, 52},
    {Qt::Key_Percent, 53},  {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},
    {Qt::Key_Asterisk, 56}, {Qt::Key_ParenLeft, 57},   {Qt::Key_ParenRight, 48},
};

}  // namespace

int Key::fromQt(const QKeyEvent& e) {
    const int k = e.key();
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return (keypad ? Numpad0 : D0) + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return A + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return F1 + (k - Qt::Key_F1);
    for (const Pair& p : kSpecial)
        if (p.qt == k) return p.vk;
    for (const Pair& p : kShiftedDigits)
        if (p.qt == k) return p.vk;
    return 0;
}

int Key::toQt(int vk) {
    if (vk >= D0 && vk <= D0 + 9) return Qt::Key_0 + (vk - D0);
    if (vk >= Numpad0 && vk <= Numpad0 + 9) return Qt::Key_0 + (vk - Numpad0);
    if (vk >= A && vk <= A + 25) return Qt::Key_A + (vk - A);
    if (vk >= F1 && vk <= F1 + 23) return Qt::Key_F1 + (vk - F1);
    for (const Pair& p : kSpecial)
        if (p.vk == vk) return p.qt;
    return Qt::Key_unknown;
}

QString Key::textOf(int vk, Shift shift) {
    if (shift.has(Shift::Ctrl) || shift.has(Shift::Alt)) {
        if (shift.has(Shift::Ctrl) && !shift.has(Shift::Alt) && vk >= A && vk <= A + 25)
            return QString(QChar(vk - A + 1));  // control characters, as typed
        return {};
    }
    if (vk >= D0 && vk <= D0 + 9) return QString(QChar('0' + vk - D0));
    if (vk >= Numpad0 && vk <= Numpad0 + 9) return QString(QChar('0' + vk - Numpad0));
    if (vk >= A && vk <= A + 25) return QString(QChar((shift.has(Shift::ShiftKey) ? 'A' : 'a') + vk - A));
    switch (vk) {
        case Back:
            return QString(QChar(8));
        case Tab:
            return QString(QChar(9));
        case Return:
            return QString(QChar(13));
        case Escape:
            return QString(QChar(27));
        case Space:
            return QStringLiteral(" ");
        default:
            return {};
    }
}

Shift Key::shiftOf(const QKeyEvent& e) {
    unsigned s = Shift::None;
    const auto m = e.modifiers();
    if (m & Qt::ShiftModifier) s |= Shift::ShiftKey;
    if (m & Qt::ControlModifier) s |= Shift::Ctrl;
    if (m & Qt::AltModifier) s |= Shift::Alt;
    return Shift(s);
}

}  // namespace ui
