#pragma once

#include <initializer_list>
#include <optional>

#include <QString>

namespace db {
class Database;
class Dataset;
class Transaction;
}  // namespace db

namespace ui {
class Button;
class DbGrid;
class Form;
class GridColumn;
}  // namespace ui

// What the pick lists share: the editor's connections, the restart at show, the start row, the placement
// within the editor window and the wheel hook.
namespace lookups {

// The editor form and its connection components by name; null while there is no editor.
ui::Form* editor();
db::Database* editorDatabase(const QString& name);
db::Transaction* editorTransaction(const QString& name);

// A new transaction, so the list shows what other workstations committed; when that fails the database is
// connected anew and the transaction started (a failure of that is thrown). With checkConnection a database
// that is not connected is connected first.
void restartTransaction(db::Database& database, db::Transaction& tx, bool checkConnection);

// The number a text reads as: decimal digits with an optional sign, within 32 bits; nothing otherwise.
std::optional<int> decimalNumber(const QString& t);
// decimalNumber, 0 when the text is none.
int wholeNumber(const QString& t);

// A field of the current row as text, and read as a whole number; "" and 0 when the dataset has no such
// field (a closed list).
QString textOf(const db::Dataset& ds, const QString& field);
int numberOf(const db::Dataset& ds, const QString& field);

// The start-row rule: from the first row, forward while the row's code (read as a whole number) is below
// the remembered one; on the last row when every code is below it. Nothing moves for a code of 0 or less.
void startAtCode(db::Dataset& list, const QString& codeField, int code);
// The same for a code kept as text: it applies when the text is not empty and sorts after "0"; the codes
// are compared as numbers.
void startAtTextCode(db::Dataset& list, const QString& codeField, const QString& code);

// An OK with no current row (the list closed or empty) ends the showing with Cancel: true then, and the
// OK handler leaves the result globals as they were, so an empty pick never reaches a line or the cover.
bool cancelEmptyPick(ui::Form& dialog, const db::Dataset& list);
// Enter typed in a list: consumed, and the OK button clicked. Other characters go on.
void pickOnEnter(QChar& key, ui::Button& ok);

// The code column at its fixed width and the name column filling the rest of the grid but `slack`
// pixels, so the two need no horizontal scroll bar.
void fitCodeAndName(ui::DbGrid& grid, const QString& codeField, int codeWidth, const QString& nameField,
                    int slack);

// Where a caller puts a dialog at the mouse, after bringing the editor to the front and letting pending
// messages run: below the pointer's left (Top = y - 40, Left = x), to its left (Left = x - the width), or
// with the dialog's bottom-right corner at it.
enum class AtMouse { Right, Left, BottomRightCorner };
void placeAtMouse(ui::Form& dialog, AtMouse where);

// Keeps the dialog inside the editor window: a Top of 0 or less goes 50 below the editor's Top, a dialog
// reaching below the editor moves up to its bottom edge, a Top then above the screen becomes 10; with
// left, a Left of 0 or less goes 50 right of the editor's Left.
void keepInsideEditor(ui::Form& dialog, bool left);

// Columns bound to fields, with their titles and widths, added in order.
struct ColumnSpec {
    const char* field;
    const char16_t* title;
    int width;
};
void addColumns(ui::DbGrid& grid, std::initializer_list<ColumnSpec> columns, bool centredTitles = false);

// The column bound to the field, or null.
ui::GridColumn* columnOf(ui::DbGrid& grid, const QString& field);

// The application's one wheel hook, for this grid only: one record per wheel message (towards the user
// forward), or one line of scrolling with the cursor left where it is; the grid's own wheel handling does
// not run.
void installRecordWheel(ui::DbGrid& grid);
void installLineWheel(ui::DbGrid& grid);

}  // namespace lookups
