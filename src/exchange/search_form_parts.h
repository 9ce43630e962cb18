#pragma once

#include <QString>

#include "ui/control.h"
#include "ui/edit.h"
#include "ui/font.h"

// The parts the estimate search and the estimate-line picker build their filter panels from.
namespace exchange {

// The forms' font.
const ui::Font& searchFont();

// A filter edit at (left, top), 24 high, in the forms' font, with the input mode given.
ui::Edit* filterEdit(ui::Control* parent, const QString& name, int left, int top, int width, ui::ImeMode ime);

// A caption sized to its text at (left, top).
void addLabel(ui::Control* parent, const QString& name, const QString& text, int left, int top);

}  // namespace exchange
