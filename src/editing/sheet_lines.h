#pragma once

#include <QString>

class TDM2;

namespace db {
class Dataset;
class Table;
}  // namespace db

// The statements of the row commands on the sheet tables M_2W1..M_2W3, the renumbering table M_2X, the
// clipboard M_2X2 and the whole estimate M_2W. They run on the data module's queries; what the grids show
// and where their cursors stand is the callers' business.
namespace editing {

// The level number column of a sheet level (1 summary, 2 breakdown, 3 detail): L_KUBUN, M_KUBUN, S_KUBUN.
QString levelColumn(int level);

// An empty line at the place (CNT) of the sheet; that line and the ones after it move one down. The new line
// takes the next free level number of the sheet and the parents' numbers (the current lines of IBT_01 and
// IBT_02). One atomic step; the sheet table is closed and opened again on recNo, also when the step fails
// (the failure then propagates).
void insertEmptyLine(TDM2& dm, int level, int place, int recNo);

// The sheet's lines renumbered CNT 1..n in their order, through M_2X, in the caller's atomic scope.
void renumberSheet(TDM2& dm, int level);

// A place number for whole-row copies that renumber lines 1..n in the order of an "order by": the counter
// is restarted, then the expression gives the next number each time it is evaluated, so it may appear once.
void restartPlaceNumbers(TDM2& dm);
QString nextPlaceNumber();

// A line of the sheet removed by its CNT (in the caller's scope).
void removeSheetLine(TDM2& dm, int level, int cnt);

// The sheet table opened again on recNo after a failed rebuild, as far as it opens.
void reopenAfterFailure(db::Table& t, int recNo);

}  // namespace editing
