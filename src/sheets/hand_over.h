#pragma once

#include "sheets/sheet_sql.h"

class TDM2;

namespace db {
class Param;
class Query;
}
namespace schema {
struct Column;
}

// BUSAI_SEL, the table through which the pickers and the file import hand lines to the insertion of the sheet
// shown (Button2): the columns of an estimate line in their order, the digits column named KETA, the names
// at the width of every local line table, no key. A producer resets it, adds its rows with CNT 1.. in the
// order the lines are to appear and leaves the level numbers empty; the insertion never empties it.
namespace sheets {

inline const QString kHandOverTable = QStringLiteral("BUSAI_SEL");

// Emptied, "COMMIT" following. The start-up makes the table (schema::LineTable::HandOver); when it is gone it
// is made again, a schema statement that restarts the query's transaction and so closes the datasets on it.
void resetHandOverTable(db::Query& q);

// One row of BUSAI_SEL with the named columns bound (the others null), no "COMMIT". A value is made to fit
// its column, so a producer's row never fails: an empty text is null, a longer text is cut to the column's
// width, a text in a number column is read by TextToNumber and one in a whole-number column as a whole
// number (0 when it does not read).
void addHandOverRow(db::Query& q, const sheets::Bindings& values);
// The same into another table of the hand-over table's columns (the file import's staging table BUSAI_CNV).
void addLineRow(db::Query& q, const QString& table, const sheets::Bindings& values);

// Rows of one set of columns written into a table of the hand-over table's columns through one statement
// text, prepared once; each value made to fit its column as addHandOverRow makes it. No "COMMIT".
class LineRowWriter {
  public:
    LineRowWriter(db::Query& q, const QString& table, const QStringList& columns);
    // The values in the order of the columns.
    void write(const std::vector<db::Value>& values);

  private:
    db::Query& q_;
    std::vector<const schema::Column*> columns_;
    std::vector<db::Param*> params_;
};

// The file import (ﾌｧｲﾙ読込) takes a text through a hidden word-wrapping box in "ＭＳ 明朝" 16 px: what it
// keeps of a text wider than the box is the first line the box shows. The widths of its three boxes: names,
// specs and supplier names; units; remarks and material codes.
inline constexpr int kImportWideBox = 364;
inline constexpr int kImportNarrowBox = 116;
inline constexpr int kImportMiddleBox = 188;
// What the file import keeps of the text for the line column (NAME01, NAME02, S_NAME, TAN, NAME03, B_CD);
// other columns keep it whole.
QString importedText(const QString& column, const QString& text);

// BUSAI_SEL given every line of the sheet of the level but its subtotal rows (KU_S_KETA below 0), all
// columns by position with their CNT, in one statement, "COMMIT" following; emptied first.
void copySheetToHandOver(TDM2& dm, int level);

// Where the insertion puts the handed-over lines.
struct InsertionPlace {
    // The sheet table is empty or its cursor has run past the last line: the lines follow every line.
    bool tableAtEnd = true;
    // P: the CNT of the line the lines go in front of; 999999 puts them after the last line.
    int point = 999999;
    // C: the CNT of the current line (0 on an empty sheet); from it on, lines without names, remark, prices
    // and quantities are dropped.
    int current = 0;
};

// The sheet of the level rebuilt with the rows of BUSAI_SEL merged in at the place: lines that are not
// filled dropped, CNT 1..n in the merged order, the level numbers of the sheet (new summary and breakdown
// numbers above every number of the sheet and of M_2W under the parent shown), the merged rows left in
// M_2X. BUSAI_SEL keeps its rows; a missing table hands over nothing. One atomic step on the working
// database: a failure leaves the sheet as it was and propagates. The sheet table is opened again on recNo.
void insertHandedOverLines(TDM2& dm, int level, const InsertionPlace& place, int recNo);

}  // namespace sheets
