#pragma once

#include <map>

#include <QString>

class TDM2;

namespace db {
class Dataset;
class Table;
}  // namespace db

// The statements of the row commands on the sheet tables M_2W1..M_2W3, the renumbering table M_2X, the
// clipboard M_2X2 and the whole estimate M_2W. They run on the data module's queries; what the grids show
// and where their cursors stand is the callers' business.
namespace sheets {

// The level number column of a sheet level (1 summary, 2 breakdown, 3 detail): L_KUBUN, M_KUBUN, S_KUBUN.
QString levelColumn(int level);

// `count` empty lines from the place (CNT) of the sheet on; that line and the ones after it move down by
// `count`. The new lines take the next free level numbers of the sheet, in order, and the parents' numbers
// (the current lines of IBT_01 and IBT_02). One atomic step; the sheet table is closed and opened again on
// recNo, also when the step fails (the failure then propagates).
void insertEmptyLines(TDM2& dm, int level, int place, int recNo, int count);
inline void insertEmptyLine(TDM2& dm, int level, int place, int recNo) { insertEmptyLines(dm, level, place, recNo, 1); }

// The sheet's lines renumbered CNT 1..n in their order, through M_2X, in the caller's atomic scope.
void renumberSheet(TDM2& dm, int level);

// A place number for whole-row copies that renumber lines 1..n in the order of an "order by": the counter
// is restarted, then the expression gives the next number each time it is evaluated, so it may appear once.
void restartPlaceNumbers(TDM2& dm);
QString nextPlaceNumber();

// A line of the sheet removed by its CNT (in the caller's scope).
void removeSheetLine(TDM2& dm, int level, int cnt);

// Lines of M_2W chosen by the where clause copied into M_2W with the columns named in `renumbered` given by
// their expressions (the lines below a copied line, under its new number); in the caller's scope.
void copyLinesBelow(TDM2& dm, const QString& where, const std::map<QString, QString>& renumbered);

// The line with the CNT copied right below itself and the sheet renumbered CNT 1..n in its order. On the
// summary and breakdown sheets the copy takes the next free level number and M_2W gets a copy of the
// source's lines below under that number; on the detail sheet it is a plain copy. Every line is rebuilt as a
// whole sheet is (empty whole numbers 0, empty texts null, no digits column). One atomic step; the sheet
// table is closed and opened again (on its first line; on recNo after a failure, which then propagates).
void copyLineBelow(TDM2& dm, int level, int sourceCnt, int recNo);

// The sheet table opened again on recNo after a failed rebuild, as far as it opens.
void reopenAfterFailure(db::Table& t, int recNo);

}  // namespace sheets
