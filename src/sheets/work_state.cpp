#include "sheets/work_state.h"

#include <array>
#include <exception>

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"

namespace sheets {

namespace {

std::optional<int> wholeOrNothing(const db::Query& q, const char* column) {
    const db::Field* f = q.findField(QString::fromLatin1(column));
    if (!f || f->isNull()) return std::nullopt;
    return int(f->asInteger());
}

// The statement that records a take-in of the level, and with `shown` the level as the sheet being edited;
// the parents' numbers are bound.
const QStringList& takeInRecord(int level, bool shown) {
    static const auto texts = [] {
        const QString estimate = QStringLiteral(",M_NO=(select first 1 M_NO from M_1)");
        const QString sets[] = {{},
                                "SHEET1_COPY=COPY_NO",
                                "SHEET2_COPY=COPY_NO,SHEET2_L=:L",
                                "SHEET3_COPY=COPY_NO,SHEET3_L=:L,SHEET3_M=:M"};
        std::array<std::array<QStringList, 2>, 4> t;
        for (int l = kSummary; l <= kDetail; ++l)
            for (int s = 0; s < 2; ++s)
                t[size_t(l)][size_t(s)] = {"update WORK_STATE set " + sets[l] + estimate +
                                           (s ? QStringLiteral(",ACTIVE_SHEET=%1").arg(l) : QString())};
        return t;
    }();
    return texts[size_t(level)][shown ? 1 : 0];
}

}  // namespace

std::optional<WorkState> readWorkState(db::Query& q) {
    std::optional<WorkState> state;
    // Without the table no run of this program left a state here.
    if (!schema::tableNames(q).contains(QStringLiteral("WORK_STATE"))) return state;
    openSql(q, {"select * from WORK_STATE"});
    if (!q.eof() && !q.fieldByName("ENDED_CLEAN").isNull()) {
        WorkState s;
        s.endedClean = q.fieldByName("ENDED_CLEAN").asInteger() != 0;
        s.activeSheet = wholeOrNothing(q, "ACTIVE_SHEET").value_or(0);
        s.copyNo = wholeOrNothing(q, "COPY_NO");
        s.sheetCopy[kSummary] = wholeOrNothing(q, "SHEET1_COPY");
        s.sheetCopy[kBreakdown] = wholeOrNothing(q, "SHEET2_COPY");
        s.sheetCopy[kDetail] = wholeOrNothing(q, "SHEET3_COPY");
        s.breakdownLarge = wholeOrNothing(q, "SHEET2_L");
        s.detailLarge = wholeOrNothing(q, "SHEET3_L");
        s.detailMiddle = wholeOrNothing(q, "SHEET3_M");
        s.estimateNo = wholeOrNothing(q, "M_NO");
        state = s;
    }
    q.close();
    return state;
}

void markRunning(TDM2& dm) {
    db::Query q(dm.localDatabase(), dm.localTransaction());
    db::AtomicScope scope(*q.transaction());
    // M_2W is kept from run to run, and so is the number of its copy.
    const double copy = readNumber(q, {"select max(COPY_NO) as N from WORK_STATE"}, "N");
    runSql(q, QStringLiteral("delete from WORK_STATE"));
    runSql(q, {"insert into WORK_STATE (ENDED_CLEAN,ACTIVE_SHEET,COPY_NO) values (0,0,:C)"},
           {{"C", int64_t(copy)}});
    commitOn(q);
    scope.commit();
    dm.workStateKept = true;
    dm.workStateSheet = 0;
}

void markCleanEnd(TDM2& dm) {
    if (!dm.workStateKept) return;
    db::Query q(dm.localDatabase(), dm.localTransaction());
    runSql(q, QStringLiteral("update WORK_STATE set ENDED_CLEAN=1,ACTIVE_SHEET=0"));
    commitOn(q);
    dm.workStateKept = false;
}

void noteActiveSheet(TDM2& dm) {
    if (!dm.workStateKept || dm.workStateSheet == gActiveSheet || !dm.localDatabase()->connected()) return;
    db::Query q(dm.localDatabase(), dm.localTransaction());
    runSql(q, {"update WORK_STATE set ACTIVE_SHEET=:S"}, {{"S", int64_t(gActiveSheet)}});
    dm.workStateSheet = gActiveSheet;
}

void noteSheetTakenIn(TDM2& dm, int level, int large, int middle) {
    if (!dm.workStateKept || level < kSummary || level > kDetail) return;
    Bindings parents;
    if (level >= kBreakdown) parents.emplace_back("L", int64_t(large));
    if (level == kDetail) parents.emplace_back("M", int64_t(middle));
    const bool shown = dm.shownTakeIn == level;
    runSql(*dm.IBQ_touroku2, takeInRecord(level, shown), parents);
    if (shown) dm.workStateSheet = level;
}

ShownSheetTakeIn::ShownSheetTakeIn(TDM2& dm, int level)
    : dm_(dm), previous_(dm.shownTakeIn), exceptions_(std::uncaught_exceptions()) {
    dm_.shownTakeIn = level;
}

ShownSheetTakeIn::~ShownSheetTakeIn() {
    dm_.shownTakeIn = previous_;
    // A take-in that failed may have been rolled back with its record: the next page change records the
    // sheet it shows whatever the row is thought to hold.
    if (std::uncaught_exceptions() > exceptions_) dm_.workStateSheet = -1;
}

void noteNewEstimateCopy(db::Query& q) {
    if (!DM2 || !DM2->workStateKept) return;
    runSql(q, QStringLiteral("update WORK_STATE set COPY_NO=coalesce(COPY_NO,0)+1"));
}

}  // namespace sheets
