#pragma once

namespace db {
class Query;
}
namespace ui {
class ProgressBar;
}

namespace exchange {

// Replaces the local header and lines of the number (DAT_MITUMORI_H, DAT_MITUMORI_M) by its live version in
// the shared database, for the print program: one atomic write on the local transaction, one prepared insert
// for the lines, values bound as stored. The local header carries neither dates of print and registration
// nor the branch, the lock, the workstation or the first two memos; the lines are live and numbered as
// given. Rows of other numbers are untouched. Returns false, changing nothing, when the shared database holds
// no live header of the number. A failure leaves the previous local copy and is thrown. The bar, when given,
// shows the lines copied and is hidden again.
bool copyStoredEstimate(db::Query& shared, db::Query& local, int number, ui::ProgressBar* progress);

}  // namespace exchange
