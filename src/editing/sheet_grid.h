#pragma once

#include <QString>

class TDM2;
class TForm1;

namespace db {
class Database;
class Dataset;
class Table;
class Transaction;
}  // namespace db

namespace ui {
class DbGrid;
}

// Small pieces the grid handlers and row commands share.
namespace editing {

// NAME02 of a subtotal row of older data.
extern const char* const kOldSubtotalName;

// Field name of the grid's selected column, empty when none.
QString selectedFieldName(const ui::DbGrid& grid);
// M_KAZU, J_KAZU, KIN_02 or KIN_01.
bool isNumberColumn(const QString& field);
// The grid's selected column is the last one.
bool onLastColumn(const ui::DbGrid& grid);

// The parent line of the sheet (the summary line for the breakdown, the summary or breakdown line for the
// detail sheet) is a subtotal row, under which no line may be made.
bool underSubtotalRow(const TDM2& dm, int level);

// A line with a check or change date is refused with the notice; true when it was.
bool refusedAsDated(const db::Table& t, const QString& notice);

// Edit, post and edit again: what the grid holds is stored and the line stays in edit mode.
void storeLine(db::Dataset& t);
// A line being edited or inserted posted, so what the grid holds is in its table before statements read it.
void postPendingEdit(db::Dataset& t);

// Before the current line is deleted: what was typed on it stored, as every command stores it first; a value
// the database refuses is dropped with the line instead of stopping the delete. False when the line was a
// new one that never reached its table, which the drop has removed already.
bool storeOrDropBeforeDelete(ui::DbGrid& grid, db::Dataset& t);

// gSkipRowRecalc at 1 while a row command moves the cursor over lines it changes, and back at 0 when the
// command ends or fails, so a line changed afterwards is saved and recomputed when it is left.
class RowCommandScope {
  public:
    RowCommandScope();
    ~RowCommandScope();
    RowCommandScope(const RowCommandScope&) = delete;
    RowCommandScope& operator=(const RowCommandScope&) = delete;
};

// The help memos of the sheet pages hidden.
void hideHelpMemos(TForm1& form);

}  // namespace editing
