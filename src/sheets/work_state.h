#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

class TDM2;

// The run's state in the working database (table WORK_STATE, one row): whether the last run ended with the
// close, which sheet was being edited, and where the sheet tables came from. A run that was killed leaves
// ENDED_CLEAN 0, and its next start writes the sheet it names back into M_2W before the start-up empties the
// sheet tables.
//
// COPY_NO numbers the copy of M_2W: every command that replaces the estimate's lines as a whole (a transfer
// read, a lines-file import, a call-up, the cover's reset, a rate change, the past prices) advances it in its
// own transaction. Each take-in of a sheet records the copy it read (SHEETn_COPY) and the parent line it was
// taken in for (the summary line's L_KUBUN, the breakdown line's M_KUBUN), in the take-in's transaction. A
// sheet table is written back at a start only when it and the sheets above it came from the copy M_2W holds.
namespace sheets {

struct WorkState {
    bool endedClean = true;
    int activeSheet = 0;  // 1 summary, 2 breakdown, 3 detail, 0 the cover
    // Missing where the row was left by a program that did not keep them.
    std::optional<int> copyNo;
    std::optional<int> sheetCopy[4];    // [1] .. [3]: the copy each sheet table was taken in from
    std::optional<int> breakdownLarge;  // the summary line the breakdown sheet belongs to
    std::optional<int> detailLarge;     // the breakdown line the detail sheet belongs to
    std::optional<int> detailMiddle;
    std::optional<int> estimateNo;  // M_NO of the cover when the sheet was taken in
};

// The state left by the last run; nothing when the table or its row is missing (a new work area, or one
// that an older program used): that start has no work to bring back. Read before the start-up adds the
// columns a row of an older program lacks.
std::optional<WorkState> readWorkState(db::Query& q);

// From the end of a complete start-up on, the row says "running" and follows the sheet shown; the sheet
// tables, emptied by the start, came from no copy yet.
void markRunning(TDM2& dm);
// The close stored everything: the next start has nothing to bring back.
void markCleanEnd(TDM2& dm);
// The sheet the editor shows now (gActiveSheet), recorded with the work of the page change that showed it
// and committed with it; nothing before markRunning, or when it is recorded already.
void noteActiveSheet(TDM2& dm);
// The sheet table of the level filled from M_2W for its parent line (large, middle as the level has them),
// recorded inside the take-in's own transaction; nothing before markRunning. The take-in of the sheet a
// page show is showing (ShownSheetTakeIn) records it as the sheet being edited in the same statement, so a
// show that fails after its take-in leaves the sheet shown to be restored.
void noteSheetTakenIn(TDM2& dm, int level, int large = 0, int middle = 0);

// While it lives, the take-in of its level is that of the sheet the page show shows. The take-ins of the
// parents and those inside a write-back (the sheet left is still being edited) are not.
class ShownSheetTakeIn {
  public:
    ShownSheetTakeIn(TDM2& dm, int level);
    ~ShownSheetTakeIn();
    ShownSheetTakeIn(const ShownSheetTakeIn&) = delete;
    ShownSheetTakeIn& operator=(const ShownSheetTakeIn&) = delete;

  private:
    TDM2& dm_;
    int previous_;
    int exceptions_;
};
// M_2W replaced as a whole: a sheet table taken in before is of another copy. Run on the replacing
// command's query, inside its transaction; nothing before markRunning or without the data module.
void noteNewEstimateCopy(db::Query& q);

// What a start did with the work of a run that did not end with the close.
struct RestoredWork {
    enum class Outcome {
        Nothing,   // the cover only: no sheet held lines
        Written,   // the sheet's lines written back as the page change up to the cover would have
        Failed,    // the write-back failed; M_2W stays as it was
        Foreign,   // the sheet table was not taken in from the estimate M_2W holds
        NoParent,  // the parent line the sheet was taken in for is not on the sheet above
    };
    Outcome outcome = Outcome::Nothing;
    int sheet = 0;  // the sheet the run was editing, 1..3; 0 for the cover
    // Written: the lines of M_2W under the sheet's parent after the write-back; otherwise the lines of the
    // sheet that M_2W lacks, which were kept.
    int lines = 0;
    int estimateNo = 0;
    QString failure;   // the failure's message, with the engine's text
    QString keptFile;  // where the lines not written back were kept; empty when they could not be
    QString keptText;  // those lines as text, when no file could hold them
    // The line the kept lines belong under ("集計表「…」の内訳書「…」"); empty for the summary sheet, or
    // when it cannot be named.
    QString parentLine;
    QStringList notTakenBack;  // what of the kept lines the file import does not take back ("税区分", ...)
    // What the start did with the work is committed: the write-back with the state's end (Written), or the
    // state's end after the lines were kept, once the start's commit after the restore went through. Until
    // then the state says "running" and the sheet tables hold the lines, for the next start.
    bool stored = false;
};

// Writes the sheet table the state names back into M_2W under the parent lines its take-in recorded, then
// takes in and writes back each sheet above it, as the page changes up to the cover do, all in one atomic
// scope with the state's end. Nothing is shown: when the sheet cannot be written back, M_2W stays as it was,
// its lines that M_2W lacks are kept in a file of the local folder that the file import reads (every column
// of each, every digit) and named in the result, and the state says that nothing is left to bring back, so
// the next start does not try again. An empty sheet table is left alone.
RestoredWork restoreSheetWork(TDM2& dm, const WorkState& state);
// The notice the start-up shows once the editor window is up, and the details below it (the engine's
// text, or the lines when no file could hold them).
QString restoredWorkNotice(const RestoredWork& work);
QString restoredWorkDetails(const RestoredWork& work);
// The notice of a start that ends before what it did with the work of a sheet (work.sheet 1..3) is stored:
// the lines were not written back now, are still in the working database, and the next start once the
// cause is gone brings them back.
QString unstoredWorkNotice(const RestoredWork& work);

}  // namespace sheets
