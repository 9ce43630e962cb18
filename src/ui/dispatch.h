#pragma once

#include <exception>
#include <functional>

#include <QString>

namespace ui {

// Runs program code entered from the Qt event loop. Every exception stops here: ui::Abort silently, any
// other through the application's error display. Returns false when the code threw.
bool dispatch(const std::function<void()>& fn) noexcept;

// The text the error display shows for an exception (the engine's text for database errors).
QString errorMessage(const std::exception& e);

}  // namespace ui
