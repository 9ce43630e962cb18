#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"
#include "sheets/sheet_sql.h"

namespace db {
class Dataset;
class Query;
class Table;
}  // namespace db

class TDM2;

// Pieces the three write-backs share.
namespace sheets {

// A line worth copying: a name, a remark or a unit, or a quantity or unit price other than 0; and the same as
// SQL over a sheet table's row.
bool lineHasContent(const db::Dataset& line);
QString lineHasContentSql();
// Whether the level's sheet table holds a line worth copying.
bool sheetHasContent(TDM2& dm, int level);

// The values a breakdown or detail sheet line is stored with in M_2W: its codes as whole numbers, texts null
// when empty, quantities and unit prices cut to their units (null when 0), the cost quantity following the
// estimate quantity unless the line carries a check or change date, and amounts computed from the quantities
// stored (a subtotal row keeps its own, cut to whole yen), null when 0. Place, level numbers and work-type
// codes are the caller's.
Bindings storedLineValues(const db::Dataset& line, int level);
// The values of a summary line, as the summary sheet and the summary lines of M_2W hold them: codes as whole
// numbers, texts null when empty, quantities and unit prices 0 when empty, the amounts by the amount rule (a
// subtotal row keeps its own). CNT, M_KUBUN and S_KUBUN are the caller's.
Bindings summaryLineValues(const db::Dataset& line);

// Lines to be inserted, read from a select: the values each is to be stored with, and what the select's row
// holds for those columns and for the line's place.
struct LinesRead {
    std::vector<Bindings> values;
    std::vector<std::vector<db::Value>> stored;
    std::vector<db::Value> cnt;
    std::vector<db::FieldType> types;  // of the select's column of each value
};

// The head of one INSERT ... SELECT into `target` that stores exactly the values of the lines read, each
// column's values given by the select's column (the expression `source` gives for it, empty where the select
// has none) as it is, null for 0 or an empty text, 0 for null, by the place (`cntSql`) or by one value bound
// for every line; the caller adds the FROM that reads the same rows. Empty when a column's values fit none of
// them.
QString setInsertSql(const QString& target, const LinesRead& r,
                     const std::function<QString(const QString&)>& source, const QString& cntSql,
                     Bindings& bound);

// Runs the insert of `lines` lines; a failure when it stores another number of lines (command names what
// ran).
void runSetInsert(db::Query& q, const QString& text, const Bindings& bound, size_t lines,
                  const QString& command);

// The lines of M_2W that the condition `own` selects (ownValues bound) replaced by the lines of the sheet
// table, each with the values `line` gives for it at its place on the sheet (1..n in CNT order, every line
// counted): on the breakdown and detail sheets the lines worth copying, on the summary sheet every line. The
// lines are read by a plain select, not through the sheet's table. Only what differs is written: a line of
// M_2W with the level numbers of a sheet line stays as it is when it holds the same values (with its record
// and index entries), else it is updated in place; the others are deleted or inserted. Where level numbers
// are missing or shared on either side, or most of the sheet's lines are new, all are deleted and the
// sheet's lines inserted by one statement. Nothing may have written the lines `own` selects since the caller decided to replace them.
void replaceSheetLines(TDM2& dm, int level, const QString& own, const Bindings& ownValues,
                       const std::function<Bindings(const db::Dataset&, int)>& line);
// Prepares the statements of replaceSheetLines for the level ahead of their first run.
void prepareCopyAhead(TDM2& dm, int level);
// The same for the statements of the summary and breakdown write-backs.
void prepareSummaryWriteBackAhead(TDM2& dm);
void prepareBreakdownWriteBackAhead(TDM2& dm);

// "UPDATE <table> set a=x,b=y where a is distinct from x or b is distinct from y": every line of the table
// ends up holding the values, and only the lines that do not hold them yet are written.
class Stamp {
  public:
    explicit Stamp(const QString& table) : table_(table) {}
    // value is statement text: a number or an expression of the line's columns.
    void set(const QString& column, const QString& value);
    QStringList sql() const;

  private:
    QString table_;
    QStringList sets_, differs_;
};

// The write-back's reopen of its sheet table at its end: run now, or, while a SheetsClosedAfterWriteBack
// lives, only when the page show that holds it ends at a failure.
void reopenAfterWriteBack(const std::function<void()>& reopen);

// Stores the sheet's current line as its write-back begins (store: the grid's step to the next column, the
// line posted and recalculated). A line that cannot be stored (a value the sheet table refuses) stops the
// write-back before anything is written: the line stays in edit with what was typed and the grid's cursor in
// the column it had, controls enabled, gNoRecalc 0; then the failure reported once and ui::Abort thrown.
void storeCurrentLine(TDM2& dm, int level, const std::function<void()>& store);

// After a failed write-back: the grid shown, the sheet tables out of edit and reopened at recNo, controls
// enabled, gNoRecalc 0; then the failure reported once and ui::Abort thrown.
[[noreturn]] void failWriteBack(TDM2& dm, int level, int recNo, const std::exception_ptr& failure);

}  // namespace sheets
