#pragma once

#include <exception>
#include <functional>

#include <QString>

#include "ui/error_text.h"

namespace ui {

// Runs program code entered from the Qt event loop. Every exception stops here: ui::Abort silently, any
// other through the application's error display. Returns false when the code threw.
bool dispatch(const std::function<void()>& fn) noexcept;

// Program code is running on this thread: a dispatch has not returned (a command, with every modal form it
// shows and waits for through the event loop).
bool commandUnderWay();

}  // namespace ui
