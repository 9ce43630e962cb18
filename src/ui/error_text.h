#pragma once

#include <exception>

#include <QString>

#include "db/error_text.h"

namespace ui {

class Control;
class DbGrid;

// The text the error display shows for an exception. A database error reads as the user's sentence of
// db::userMessage, worded with fieldLabel() of the value that failed, with the engine's text as its details
// (ui::withDetails); any other error as its own text, or as details alone when it has no Japanese. `screen`
// tells a database error's sentence whether the user has a screen whose work it kept.
QString errorMessage(const std::exception& e, db::Screen screen = db::Screen::Kept);

// The user's name of a field on the active form: the title of the column bound to it in the focused grid,
// else in another grid shown on that form; empty when no grid shows the field.
QString fieldLabel(const QString& fieldName);

// The user's name of a field in the grid: the title of the column bound to it; empty when the grid shows no
// such column.
QString columnLabel(const DbGrid& grid, const QString& fieldName);

// Refuses a text entering the program (typed, pasted, committed by an input method) that holds a character
// the database cannot store: the error display shows db::unstorableCharacterMessage for it, worded with
// `label`, and the result is true. Text that CP932 holds is let through (false).
bool refuseUnstorable(const QString& text, const QString& label);

// A caption on screen as the user's name of a value in messages: without the blanks that space it out.
QString labelFromCaption(const QString& caption);

// The user's name of what the focused control holds: a grid's selected column title, an edit's label.
QString labelOf(const Control* control);

}  // namespace ui
