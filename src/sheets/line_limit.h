#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QString>

#include "db/value.h"

namespace db {
class Dataset;
class Query;
class Table;
}  // namespace db

// The largest quantity, unit price and amount of a line (kLargestFileNumber, common/number_text.h) where a
// value enters a sheet: a field of a sheet table set (typing, the calculator, a pick), the lines handed over
// into a sheet, the lines a rate change reprices. A value past it never reaches a sheet table.
namespace sheets {

class SheetScreen;

// What decides a line's figures: its quantities, unit prices, stored amounts, unit, digits and account mark.
struct LineFigures {
    double estimateQuantity = 0, estimatePrice = 0, costQuantity = 0,
           costPrice = 0;                       // M_KAZU, KIN_02, J_KAZU, KIN_01
    double estimateAmount = 0, costAmount = 0;  // KIN_04, KIN_03
    QString unit;                               // TAN
    int kuSKeta = 0;                            // KU_S_KETA
    int kamoku = 0;                             // KAMOKU
    bool dated = false;                         // a check or change date (E_DATE02, E_DATE03)
};

// The figures of a line from its values by column name (M_KAZU .. KAMOKU, E_DATE02 and E_DATE03; a null
// value reads 0 or empty).
LineFigures lineFigures(const std::function<db::Value(const QString& column)>& valueOf);
// The columns that decide a line's figures as typed, those lineFigures reads besides the dates.
const std::vector<QString>& lineFigureColumns();
// Sets the figure the column decides (a null value reads 0 or empty); false for a column that decides none.
bool setLineFigure(LineFigures& line, const QString& column, const db::Value& v);

// The names a PastLimit gives the amounts the sheet computes for a line.
inline const QString kComputedEstimateAmount = QStringLiteral(u"見積金額");
inline const QString kComputedCostAmount = QStringLiteral(u"実行金額");

// A value of a line past the limit: a column of the line (M_KAZU, KIN_02, J_KAZU, KIN_01, and KIN_04 and
// KIN_03 of a subtotal row, whose amounts are stored), or the amount the sheet of the level computes for it
// ("見積金額", "実行金額").
struct PastLimit {
    QString column;
    double value = 0;
};

// Every value of the line past the limit, the quantities and prices first, then the amounts; the amounts
// only where every quantity and price is within it.
std::vector<PastLimit> valuesPastLimit(int level, const LineFigures& line);
// The line as the write-back of its sheet stores it: on the breakdown and detail sheets a line without check
// or change date takes its estimate quantity as cost quantity.
LineFigures writtenBackFigures(int level, LineFigures line);
// The values past the limit of the line as the sheet table holds it and, where they differ, as the
// write-back stores it (the first of each column).
std::vector<PastLimit> heldOrWrittenPastLimit(int level, const LineFigures& line);

// The user's name of a column or computed amount of the sheet of the level: the title the sheet grid shows
// for it, else the name the sheets give it ("数量", "単価", "原価", "金額", ...).
QString columnLabel(const SheetScreen& screen, int level, const QString& column);
// A figure as the refusals show it: "#,##0", or the short form of a value of 10^21 and more ("1E304").
QString figureText(double v);
// "「単価」（99,999,999,999,999,999）": the value past the limit named as the user reads it.
QString describedPastLimit(const SheetScreen& screen, int level, const PastLimit& past);

// A value refused at entry because it, or the amount of its line, passes the limit; what() is the user's
// Japanese sentence.
class LimitRefusal : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A change about to be written into the current row of a sheet table: the field and its new value.
using LineChange = std::pair<QString, db::Value>;
// Refuses (LimitRefusal) changes that would give the line of the sheet of the level a value past the limit
// where it holds none now (in that column, or that amount); a line that holds one already (from an older
// database) can still be edited. A new estimate quantity typed in its column (the grid's selected column) on
// a line without check or change date is also its new cost quantity, as the row recalculation makes it. The
// sentence names the field changed by its column's title, and the limit.
void refuseLineChanges(const db::Dataset& line, int level, const std::vector<LineChange>& changes,
                       const SheetScreen& screen);
// Every field of the sheet table that decides a figure refuses a value by refuseLineChanges. `screen` gives
// the grid titles at the time of the refusal.
void guardLineFigures(db::Table& t, int level, const std::function<const SheetScreen&()>& screen);

// A line of a line table with a value past the limit (the first of its values that is).
struct TableLinePastLimit {
    int cnt = 0;
    int large = 0, middle = 0, small = 0;  // L_KUBUN, M_KUBUN, S_KUBUN
    int level = 0;                         // of the line: the sheet it is read at
    QString name;                          // NAME01, else NAME02
    PastLimit past;
    // The same line and column.
    bool sameAs(const TableLinePastLimit& o) const {
        return cnt == o.cnt && large == o.large && middle == o.middle && small == o.small &&
               past.column == o.past.column;
    }
};
// How linesPastLimit judges the lines of a table.
enum class Judged {
    // As lines entering a sheet: each line as it stands and as the write-back will store it; subtotal rows
    // and lines priced from the lines below them are left out, their amounts and prices being sums, which
    // may pass the limit.
    AsEntered,
    // As the estimate is registered or written to a file: every line as it is stored, its stored amounts and
    // those its sheet computes, the sums of subtotal rows and of lines priced from their lines among them.
    AsStored,
};
// The lines of the table in CNT order with a value past the limit, the lines read at the level (0: each line
// of M_2W at its own level, told by M_KUBUN and S_KUBUN).
std::vector<TableLinePastLimit> linesPastLimit(db::Query& q, const QString& table, int level,
                                               Judged judged = Judged::AsEntered);
std::optional<TableLinePastLimit> firstLinePastLimit(db::Query& q, const QString& table, int level,
                                                     Judged judged = Judged::AsEntered);

// The first total of a sheet of M_2W past the limit: of the summary sheet, or of the breakdown or detail
// sheet of a parent line, the sums of its lines' stored amounts (subtotal rows left out).
struct SheetTotalPastLimit {
    int level = 0;       // of the sheet
    QString parentName;  // NAME01, else NAME02, of the parent line; empty for the summary sheet
    PastLimit past;      // kComputedEstimateAmount or kComputedCostAmount
};
std::optional<SheetTotalPastLimit> firstSheetTotalPastLimit(db::Query& q);
// "集計表の合計の「見積金額」（1,000,000,000,000,000）", "内訳書「外構工事」の合計の「実行予算」（…）".
QString describedSheetTotal(const SheetScreen& screen, const SheetTotalPastLimit& total);
// "明細書の「掘削」の行": a line of M_2W as the user finds it.
QString lineNamed(int level, const QString& name);
// The refusal of a write-back whose line, named as lineNamed names it, would be stored with the value past
// the limit that writtenBackFigures gives it.
QString writtenBackRefusal(const SheetScreen& screen, int level, const QString& name, const PastLimit& past);

}  // namespace sheets
