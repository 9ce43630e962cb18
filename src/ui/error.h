#pragma once

#include <stdexcept>
#include <string>

#include <QString>

namespace ui {

// A misuse of the layer ("cannot focus a disabled or invisible control").
class Error : public std::runtime_error {
  public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A handler's deliberate, silent cancel: the dispatcher drops it without a message.
class Abort : public std::exception {
  public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace ui
