#include "sheets/work_state.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "sheets/write_back.h"

namespace sheets {

namespace {

constexpr int kCover = 0;

void replaceState(db::Query& q, int endedClean, int sheet) {
    db::AtomicScope scope(*q.transaction());
    runSql(q, QStringLiteral("delete from WORK_STATE"));
    runSql(q, {"insert into WORK_STATE (ENDED_CLEAN,ACTIVE_SHEET) values (:E,:S)"},
           {{"E", int64_t(endedClean)}, {"S", int64_t(sheet)}});
    commitOn(q);
    scope.commit();
}

}  // namespace

std::optional<WorkState> readWorkState(db::Query& q) {
    std::optional<WorkState> state;
    // Without the table no run of this program left a state here.
    if (!schema::tableNames(q).contains(QStringLiteral("WORK_STATE"))) return state;
    openSql(q, {"select ENDED_CLEAN,ACTIVE_SHEET from WORK_STATE"});
    if (!q.eof() && !q.fieldByName("ENDED_CLEAN").isNull())
        state = WorkState{q.fieldByName("ENDED_CLEAN").asInteger() != 0,
                          int(q.fieldByName("ACTIVE_SHEET").asInteger())};
    q.close();
    return state;
}

void markRunning(TDM2& dm) {
    db::Query q(dm.localDatabase(), dm.localTransaction());
    replaceState(q, 0, kCover);
    dm.workStateKept = true;
    dm.workStateSheet = kCover;
}

void markCleanEnd(TDM2& dm) {
    if (!dm.workStateKept) return;
    db::Query q(dm.localDatabase(), dm.localTransaction());
    replaceState(q, 1, kCover);
    dm.workStateKept = false;
}

void noteActiveSheet(TDM2& dm) {
    if (!dm.workStateKept || dm.workStateSheet == gActiveSheet || !dm.localDatabase()->connected()) return;
    db::Query q(dm.localDatabase(), dm.localTransaction());
    runSql(q, {"update WORK_STATE set ACTIVE_SHEET=:S"}, {{"S", int64_t(gActiveSheet)}});
    commitOn(q);
    dm.workStateSheet = gActiveSheet;
}

RestoredWork restoreSheetWork(TDM2& dm, const WorkState& state) {
    RestoredWork restored;
    const int level = state.activeSheet;
    if (level >= kSummary && level <= kDetail) {
        db::Query q(dm.localDatabase(), dm.localTransaction());
        // Lines with content are counted for the notice; an empty line typed last is not one.
        const int lines =
            int(readNumber(q,
                           {"select count(*) as N from " + sheetTableName(level),
                            "where NAME01 is not null or NAME02 is not null or NAME03 is not null "
                            "or coalesce(KIN_03,0)<>0 or coalesce(KIN_04,0)<>0 or "
                            "coalesce(M_KAZU,0)<>0 or coalesce(J_KAZU,0)<>0"},
                           "N"));
        if (lines > 0) {
            for (int l = kSummary; l <= kDetail; ++l) dm.sheetTable(l)->close();
            // Every table is read afresh from M_2W but the one written back, which names its parents.
            SheetsClosedAfterWriteBack closedBelow;
            const int activeSheet = gActiveSheet;
            gActiveSheet = level;
            try {
                if (level == kSummary) writeBackSummary(dm);
                if (level == kBreakdown) writeBackBreakdown(dm);
                if (level == kDetail) writeBackDetail(dm);
            } catch (...) {
                gActiveSheet = activeSheet;
                throw;
            }
            gActiveSheet = activeSheet;
            for (int l = kSummary; l <= kDetail; ++l) dm.sheetTable(l)->close();
            closedBelow.tablesClosed();
            restored = {level, lines};
        }
    }
    // Written back (or nothing to write): a later start that finds the run unfinished writes nothing again.
    db::Query q(dm.localDatabase(), dm.localTransaction());
    replaceState(q, 0, kCover);
    return restored;
}

QString restoredWorkNotice(const RestoredWork& work) {
    static const char16_t* const kSheetNames[] = {u"", u"集計表", u"内訳書", u"明細書"};
    QString what = QStringLiteral(u"表紙");
    if (work.sheet >= kSummary && work.sheet <= kDetail)
        what +=
            QStringLiteral(u"、%1 %2 行").arg(QString::fromUtf16(kSheetNames[work.sheet])).arg(work.lines);
    return QStringLiteral(
               u"前回は正常に終了しませんでした。\r\n作業中の見積を復元しました（%"
               u"1）。内容を確認してください。")
        .arg(what);
}

}  // namespace sheets
