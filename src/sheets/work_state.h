#pragma once

#include <optional>

#include <QString>

namespace db {
class Query;
}

class TDM2;

// The run's state in the working database (table WORK_STATE, one row): whether the last run ended with the
// close, and which sheet was being edited. A run that was killed leaves ENDED_CLEAN 0, and its next start
// writes the sheet it names back into M_2W before the start-up empties the sheet tables.
namespace sheets {

struct WorkState {
    bool endedClean = true;
    int activeSheet = 0;  // 1 summary, 2 breakdown, 3 detail, 0 the cover
};

// The state left by the last run; nothing when the table or its row is missing (a new work area, or one
// that an older program used): that start has no work to bring back.
std::optional<WorkState> readWorkState(db::Query& q);

// From the end of a complete start-up on, the row says "running" and follows the sheet shown.
void markRunning(TDM2& dm);
// The close stored everything: the next start has nothing to bring back.
void markCleanEnd(TDM2& dm);
// The sheet the editor shows now (gActiveSheet), recorded with the work of the page change that showed it;
// nothing before markRunning, or when it is recorded already.
void noteActiveSheet(TDM2& dm);

// What a start brought back from the working database of a run that did not end with the close.
struct RestoredWork {
    int sheet = 0;  // the sheet written back, 0 for none
    int lines = 0;  // its lines
};
// Writes the sheet table the state names back into M_2W under its parent lines, as the page change would,
// and records that no sheet is left to bring back; an empty sheet table is left alone. A failure is
// reported once (the write-backs' report) and raises ui::Abort; M_2W and the sheet table stay as they were.
RestoredWork restoreSheetWork(TDM2& dm, const WorkState& state);
// The notice the start-up shows after a restore.
QString restoredWorkNotice(const RestoredWork& work);

}  // namespace sheets
