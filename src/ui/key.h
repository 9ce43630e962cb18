#pragma once

#include <QString>

#include "ui/types.h"

class QKeyEvent;

namespace ui {

// Virtual-key codes as the program's handlers know them.
struct Key {
    static constexpr int Back = 8;
    static constexpr int Tab = 9;
    static constexpr int Return = 13;
    static constexpr int ShiftKey = 16;
    static constexpr int Control = 17;
    static constexpr int Menu = 18;  // Alt
    static constexpr int Escape = 27;
    static constexpr int Space = 32;
    static constexpr int Prior = 33;  // Page Up
    static constexpr int Next = 34;   // Page Down
    static constexpr int End = 35;
    static constexpr int Home = 36;
    static constexpr int Left = 37;
    static constexpr int Up = 38;
    static constexpr int Right = 39;
    static constexpr int Down = 40;
    static constexpr int Insert = 45;
    static constexpr int Delete = 46;
    static constexpr int D0 = 48;       // digits 48..57
    static constexpr int A = 65;        // letters 65..90
    static constexpr int Numpad0 = 96;  // numpad digits 96..105
    static constexpr int F1 = 112;      // F1..F12 = 112..123
    static constexpr int F12 = 123;

    static constexpr int letter(char c) { return A + (c >= 'a' ? c - 'a' : c - 'A'); }
    static constexpr int digit(int d) { return D0 + d; }
    static constexpr int f(int n) { return F1 + n - 1; }

    // The code of a Qt key event (0 when it has none).
    static int fromQt(const QKeyEvent& e);
    // The Qt key for a code, and the text a plain press of it types ("" for none).
    static int toQt(int vk);
    static QString textOf(int vk, Shift shift);
    static Shift shiftOf(const QKeyEvent& e);
};

}  // namespace ui
