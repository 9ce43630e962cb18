#include "common/number_text.h"
#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/roll_up.h"
#include "sheets/row_recalc.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "sheets/take_in.h"
#include "sheets/write_back.h"
#include "sheets/write_back_support.h"

namespace sheets {

namespace {

// The statements of the detail write-back whose text does not depend on the sheet's lines.
const QStringList kDetailHasContent{
    "select first 1 * from M_2W3 where NAME01 is not null or NAME02 is not null or "
    "(KIN_03<>0 or KIN_04<>0) or (M_KAZU<>0) or (J_KAZU<>0)"};
const QStringList kDetailAccountsCleared{"UPDATE M_2W3 set KAMOKU=0 where KAMOKU>990"};
const QStringList kDetailUnplacedLast{
    "UPDATE M_2W3 set BS_kubun=9999,S_KUBUN=9999 where CNT=0 or CNT is null"};

struct ParentKeys {
    int large, largeWork, middle, middleWork;
};

// The breakdown line the detail sheet is written back under: the current lines of the summary and breakdown
// sheets.
ParentKeys parentKeysOf(const db::Table& summary, const db::Table& breakdown) {
    return {summary.fieldByName("L_KUBUN").wholeNumber(), summary.fieldByName("BL_KUBUN").wholeNumber(),
            breakdown.fieldByName("M_KUBUN").wholeNumber(), breakdown.fieldByName("BM_KUBUN").wholeNumber()};
}

// The statements that depend only on that breakdown line.
QStringList breakdownLineMarkedSql(const ParentKeys& keys) {
    return {"UPDATE M_2W set KAMOKU=9998 WHERE L_kubun=" + sqlInt(keys.large) +
            " AND M_KUBUN=" + sqlInt(keys.middle) + " AND S_kubun=0 and KAMOKU<>777"};
}
QString ownLinesOf(const ParentKeys& keys) {
    return "where L_kubun=" + sqlInt(keys.large) + " AND M_KUBUN=" + sqlInt(keys.middle) + " AND S_kubun>0";
}
QStringList ownLinesDeletedSql(const ParentKeys& keys) { return {"delete from M_2W " + ownLinesOf(keys)}; }
QStringList stampSql(const ParentKeys& keys) {
    QStringList stamp{"UPDATE M_2W3 set L_kubun=" + sqlInt(keys.large)};
    if (keys.largeWork > 0) stamp << ",BL_KUBUN=" + sqlInt(keys.largeWork);
    stamp << ",M_KUBUN=" + sqlInt(keys.middle);
    if (keys.middleWork > 0) stamp << ",BM_KUBUN=" + sqlInt(keys.middleWork);
    stamp << ",S_KUBUN=CNT+1";
    return stamp;
}

// The bound values of one detail line copied into M_2W at place n.
Bindings detailLine(const db::Table& t, const ParentKeys& keys, int n) {
    Bindings b = storedLineValues(t, kDetail);
    b.insert(b.end(), {{"CNT", int64_t(n)},
                       {"S_kubun", int64_t(n)},
                       {"L_kubun", int64_t(keys.large)},
                       {"M_kubun", int64_t(keys.middle)},
                       {"BL_kubun", int64_t(keys.largeWork)},
                       {"BM_kubun", int64_t(keys.middleWork)}});
    return b;
}

}  // namespace

void writeBackDetail(TDM2& dm) {
    if (gFocusHold == 1) return;
    SheetScreen& screen = dm.screen();
    db::Table& summary = *dm.IBT_01;
    db::Table& breakdown = *dm.IBT_02;
    db::Table& detail = *dm.IBT_03;

    try {
        ensureLocalConnection(dm);
        if (!detail.active()) {
            detail.open();
            // Closed and empty, the sheet names no parent to write it under.
            if (detail.isEmpty()) return;
            summary.close();
            takeInSummary(dm);
            summary.open();
            const int large = detail.fieldByName("L_KUBUN").wholeNumber();
            const int middle = detail.fieldByName("M_KUBUN").wholeNumber();
            seek(summary, "L_KUBUN", large);
            breakdown.close();
            fillBreakdownSheet(dm, summary.fieldByName("L_KUBUN").wholeNumber());
            breakdown.open();
            seek(breakdown, "M_KUBUN", middle);
        }
    } catch (...) {
        // The parents of the sheet could not be read: nothing is written back, and the page shown stays.
        failWriteBack(dm, kDetail, 1, std::current_exception());
    }
    if (!summary.active() || !breakdown.active() || !detail.active()) return;

    try {
        detail.edit();
        gNoRecalc = 0;
        recalcRow(dm);
        gNoRecalc = 1;
        detail.next();
    } catch (...) {
        // The current line is stored by the copy below as the sheet holds it.
    }
    if (breakdown.fieldByName("KU_S_KETA").wholeNumber() < 0) return;

    screen.stepColumn(kDetail);
    const ParentKeys keys = parentKeysOf(summary, breakdown);
    const QString L = sqlInt(keys.large), M = sqlInt(keys.middle);
    const int recNo = detail.recNo();
    db::Query& q = *dm.IBQ_touroku2;

    try {
        db::AtomicScope scope(*dm.localTransaction());
        if (!hasRows(*dm.IBQ_CHK, kDetailHasContent)) {
            runSql(q, "UPDATE M_2W set KAMOKU=null WHERE L_kubun=" + L + " AND M_KUBUN=" + M +
                          " AND S_kubun=0 and KAMOKU>998");
            runSql(q, ownLinesDeletedSql(keys));
            commitOn(q);
            scope.commit();
            screen.setGridVisible(kDetail, true);
            return;
        }

        screen.setGridVisible(kDetail, false);
        if (!detail.isEmpty()) {
            detail.edit();
            detail.post();
            detail.edit();
            gNoRecalc = 0;
            recalcRow(dm);
            detail.next();
        }
        screen.setGridVisible(kDetail, true);
        detail.close();

        try {
            runSql(q, breakdownLineMarkedSql(keys));
            commitOn(q);
        } catch (const db::Error&) {
            // The mark is a convenience; the write-back goes on without it.
        }

        settleSheetAmounts(dm, kDetail, true);
        numberSubtotalGroups(dm, kDetail);

        detail.open();
        if (breakdown.recNo() == 0) {
            scope.commit();
            screen.setGridVisible(kDetail, true);
            gNoRecalc = 0;
            return;
        }

        gNoRecalc = 1;
        detail.close();
        runSql(q, ownLinesDeletedSql(keys));
        runSql(q, stampSql(keys));
        runSql(q, kDetailAccountsCleared);
        runSql(q, kDetailUnplacedLast);
        commitOn(q);

        detail.disableControls();
        detail.open();
        detail.first();
        for (int n = 1; !detail.eof(); ++n) {
            if (lineHasContent(detail)) insertLine(q, "M_2W", detailLine(detail, keys, n));
            detail.next();
        }
        detail.enableControls();
        commitOn(q);
        if (breakdown.fieldByName("KU_TAX").wholeNumber() > 0) {
            runSql(*dm.IBQ_touroku2_2, {"UPDATE M_2W set KU_TAX=2 where S_KUBUN>0 and L_KUBUN=" + L,
                                        "and S_KUBUN>0 and M_KUBUN=" + M});
            commitOn(*dm.IBQ_touroku2_2);
        }

        rollUpDetailLines(dm, keys.large, keys.middle);
        scope.commit();
    } catch (...) {
        failWriteBack(dm, kDetail, recNo, std::current_exception());
    }
    screen.setGridVisible(kDetail, true);
    gNoRecalc = 0;
}

void prepareWriteBacksAhead(TDM2& dm) {
    if (!dm.localDatabase() || !dm.localDatabase()->connected()) return;
    // The fixed statements are prepared together and freed together (a schema statement, a disconnect): while
    // the first of them is kept, so are the others, and their long texts are not built again.
    db::Query& q = *dm.IBQ_touroku2;
    const int prepares = q.prepareCount();
    q.prepareAhead(kDetailAccountsCleared);
    if (q.prepareCount() != prepares) {
        prepareRollUpAhead(dm);
        dm.IBQ_CHK->prepareAhead(kDetailHasContent);
        q.prepareAhead(kDetailUnplacedLast);
        for (int level = kSummary; level <= kDetail; ++level) dm.IBQ_CHK->prepareAhead(lineTotalsSql(level));
    }
    // On the detail page, the statements of the breakdown line it is written back under.
    const db::Table& summary = *dm.IBT_01;
    const db::Table& breakdown = *dm.IBT_02;
    if (gActiveSheet != kDetail || !summary.active() || summary.isEmpty() || !breakdown.active() ||
        breakdown.isEmpty())
        return;
    const ParentKeys keys = parentKeysOf(summary, breakdown);
    q.prepareAhead(breakdownLineMarkedSql(keys));
    q.prepareAhead(ownLinesDeletedSql(keys));
    q.prepareAhead(stampSql(keys));
    prepareDetailRollUpAhead(dm, keys.large, keys.middle);
}

}  // namespace sheets
