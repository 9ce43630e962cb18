#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"

namespace db {
class Database;
class Dataset;
class Field;
class Query;
class Table;
class Transaction;
}  // namespace db

class TDM2;

// Small pieces every sheet command uses on the data module's queries.
namespace sheets {

// "M_2W1", "M_2W2", "M_2W3" for the levels 1..3.
QString sheetTableName(int level);

// A line with a check or change date: it can be neither deleted nor cut.
bool isDated(const db::Dataset& line);
// A new shared transaction, so what other workstations committed is read; one reconnect when that fails,
// whose failure is thrown.
void restartSharedTransaction(db::Database& database, db::Transaction& tx);

// A number field's value, a text field read by TextToNumber; null reads 0.
double numberOf(const db::Field& f);
// An amount pasted into statement text, or bound as that text: shortest form, up to 15 significant digits.
// A value beyond the double range (a product of huge quantities and prices) is refused with a message.
QString sqlNumber(double v);
// An amount to be bound: refused with the same message when it is beyond the double range.
double checkedAmount(double v);
// Two number values alike as the engine compares them (null only equals null).
bool sameNumber(const db::Value& a, const db::Value& b);
QString sqlInt(long long v);
// "#,###": thousands commas, empty for zero.
QString totalText(double v);

// Replaces the query's statement with the lines and runs it.
void runSql(db::Query& q, const QStringList& lines);
void runSql(db::Query& q, const QString& text);
// Sets the statement, binds the named values (a null value binds null) and runs it.
using Bindings = std::vector<std::pair<QString, db::Value>>;
void runSql(db::Query& q, const QStringList& lines, const Bindings& values);
// The "COMMIT" statement on the query (commit retaining, deferred inside an atomic scope).
void commitOn(db::Query& q);
void openSql(db::Query& q, const QStringList& lines, const Bindings& values = {});
// Opens the select on the query and reads one column of its first row through TextToNumber (0 for null).
double readNumber(db::Query& q, const QStringList& lines, const QString& field, const Bindings& values = {});
bool hasRows(db::Query& q, const QStringList& lines, const Bindings& values = {});

// Every EstimateLine column but S_KETA, in their order.
const QStringList& lineInsertColumns();
// "Insert into <table>" of one line with a named placeholder per column; columns without a value stay null.
void insertLine(db::Query& q, const QString& table, const Bindings& values);
// Prepares that insert ahead of its first run (Query::prepareAhead).
void prepareInsertLineAhead(db::Query& q, const QString& table);

// Writes the sums of KIN_04 and KIN_03 of the sheet table's rows that satisfy the condition into the page's
// totals edits, "#,###".
void showSheetTotals(TDM2& dm, int level, const QString& sum03, const QString& sum04, const QString& where);
// The totals a take-in and a page show give: the sums of every line but the subtotal rows.
void showSheetTotals(TDM2& dm, int level);
// The totals a line's recalculation gives: the sums of every line but the subtotal rows, nulls as 0; and the
// select that reads them.
void showLineTotals(TDM2& dm, int level);
QStringList lineTotalsSql(int level);

// The editor's long-lived transactions (the local pair and the shared one) ended with a real commit and
// started again, their datasets kept as they are: called where nothing is half written (a page change after
// its write-back and take-in, the cover reset, the close), so the engine can collect old record versions.
// A transaction inside an atomic scope is left alone; a failed commit is reported and keeps its work.
void commitEditorWork(TDM2& dm);
// The same for the local pair alone, at the end of a row command that rewrote a sheet: the versions its
// statements left behind are collected, instead of piling up until the next page change and slowing down
// every later read and write of the sheet.
void commitLocalWork(TDM2& dm);

// Connects the working database and starts its transaction when they are not running.
void ensureLocalConnection(TDM2& dm);
// Puts the table's cursor on its one row whose fields hold these whole numbers: a parent line is found by
// its own keys or not at all. False, the cursor where it was, when no row or more than one has them.
bool findLine(db::Table& t, const std::vector<std::pair<QString, int>>& keys);
// Closes and opens the table and puts the cursor back on the record number.
void reopenAt(db::Table& t, int recNo);

// Runs the work with the dataset's controls held: they are told of what it did once, when it ends (also when
// it fails).
void whileControlsHeld(db::Dataset& d, const std::function<void()>& work);

// The next free level number of a new line: above the largest on the sheet and, for the parent shown, above
// the largest in M_2W, so a new line never takes over the children of a line that is gone.
int nextLevelNumber(TDM2& dm, int level);

}  // namespace sheets
