#include <algorithm>

#include "common/number_text.h"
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

const QString kOldSubtotalLabel = QStringLiteral("***　小　　計　***");

struct SummaryKeys {
    int large, largeWork, middleWork;
};

// A breakdown sheet line as a breakdown line of M_2W at place n under the summary line, numbered middle.
Bindings breakdownLine(const db::Table& t, const SummaryKeys& keys, int middle, int n) {
    const int ownWork = t.fieldByName("BM_KUBUN").wholeNumber();
    Bindings b = storedLineValues(t, kBreakdown);
    b.insert(b.end(), {{"CNT", int64_t(n)},
                       {"L_kubun", int64_t(keys.large)},
                       {"M_kubun", int64_t(middle)},
                       {"S_kubun", int64_t(0)},
                       {"BL_kubun", int64_t(keys.largeWork)},
                       {"BM_kubun", int64_t(keys.middleWork > 0 ? keys.middleWork : ownWork)}});
    return b;
}

}  // namespace

void writeBackBreakdown(TDM2& dm) {
    if (gFocusHold == 1) return;
    SheetScreen& screen = dm.screen();
    db::Table& summary = *dm.IBT_01;
    db::Table& t = *dm.IBT_02;

    try {
        ensureLocalConnection(dm);
        if (!t.active()) {
            t.open();
            summary.close();
            takeInSummary(dm);
            summary.open();
            const int large = t.fieldByName("L_KUBUN").wholeNumber();
            while (!summary.eof() && summary.fieldByName("L_KUBUN").wholeNumber() != large) summary.next();
            // Without the sheet's summary line there is no parent to write the sheet under.
            if (summary.fieldByName("L_KUBUN").wholeNumber() != large) return;
        }
    } catch (...) {
        // Nothing is written back; the page shown stays, and the sheet keeps what it holds.
        failWriteBack(dm, kBreakdown, 1, std::current_exception());
    }
    if (!summary.active() || !t.active()) return;
    if (summary.fieldByName("KU_S_KETA").wholeNumber() < 0) return;

    gNoRecalc = 0;
    screen.stepColumn(kBreakdown);
    gNoRecalc = 1;
    const int recNo = t.isEmpty() ? 0 : t.recNo();
    screen.setGridVisible(kBreakdown, false);
    db::Query& q = *dm.IBQ_touroku2;
    try {
        if (!t.isEmpty()) {
            t.edit();
            gNoRecalc = 0;
            recalcRow(dm);
            gNoRecalc = 1;
            t.next();
        }
        t.close();
        screen.setGridVisible(kBreakdown, true);
        const int bl = summary.fieldByName("BL_KUBUN").wholeNumber();
        const SummaryKeys keys{summary.fieldByName("L_KUBUN").wholeNumber(), bl > 0 ? bl : 0,
                               summary.fieldByName("BM_KUBUN").wholeNumber()};
        const QString L = sqlInt(keys.large);

        db::AtomicScope scope(*dm.localTransaction());
        settleSheetAmounts(dm, kSummary, false);
        if (!hasRows(*dm.IBQ_CHK,
                     {"select First 1 * from M_2W2 where NAME01 is not null or NAME02 is not null or "
                      "KIN_03<>0 or KIN_04<>0"})) {
            runSql(q, "UPDATE M_2W set KAMOKU=null WHERE L_kubun=" + L +
                          " AND M_KUBUN=0 AND S_kubun=0 and "
                          "KAMOKU<>777");
            runSql(q, "UPDATE M_2W set BL_KUBUN=" + sqlInt(keys.largeWork) + " WHERE L_kubun=" + L);
            if (keys.middleWork > 0)
                runSql(q, "UPDATE M_2W set BM_KUBUN=" + sqlInt(keys.middleWork) + " WHERE L_kubun=" + L);
            commitOn(q);
            runSql(q, "delete from M_2W WHERE L_kubun=" + L + " AND M_KUBUN>0 AND S_kubun=0");
            commitOn(q);
            scope.commit();
            return;
        }

        settleSheetAmounts(dm, kBreakdown, true);
        numberSubtotalGroups(dm, kBreakdown);

        Stamp stamp("M_2W2");
        stamp.set("L_kubun", L);
        if (keys.largeWork > 0) stamp.set("BL_KUBUN", sqlInt(keys.largeWork));
        stamp.set("S_kubun", "0");
        runSql(q, stamp.sql());
        runSql(q, {"UPDATE M_2W2 set M_KAZU=null,J_KAZU=null,KIN_01=null,KIN_02=null",
                   "WHERE NAME02='" + kOldSubtotalLabel + "'"});
        runSql(q, {"UPDATE M_2W2 set BS_kubun=CNT",
                   "where (KAMOKU<9998 or KAMOKU is null) and BS_kubun is distinct from CNT"});
        if (keys.largeWork > 0)
            runSql(q, "UPDATE M_2W2 set BL_kubun=" + sqlInt(keys.largeWork) + " where L_kubun=" + L +
                          " and M_kubun>0 and BL_kubun is distinct from " + sqlInt(keys.largeWork));
        if (keys.middleWork > 0)
            runSql(q, "UPDATE M_2W2 set BM_kubun=" + sqlInt(keys.middleWork) + " where L_kubun=" + L +
                          " and M_kubun>0 and BM_kubun is distinct from " + sqlInt(keys.middleWork));
        commitOn(q);
        runSql(q, {"delete from M_2W", "where L_kubun=" + L + " and M_kubun>0 and S_KUBUN=0"});

        // New lines take numbers above every number in use under the summary line, on the sheet and in M_2W.
        int nextMiddle =
            static_cast<int>(std::max(
                readNumber(*dm.IBQ_CHK, {"select max(M_KUBUN) as M from M_2W2"}, "M"),
                readNumber(*dm.IBQ_CHK, {"select max(M_KUBUN) as M from M_2W where L_kubun=" + L}, "M"))) +
            1;
        const bool taxExempt = summary.fieldByName("KU_TAX").wholeNumber() > 0;
        db::Query& q2 = *dm.IBQ_touroku2_2;
        t.disableControls();
        t.open();
        t.first();
        for (int n = 1; !t.eof(); ++n) {
            if (lineHasContent(t)) {
                int middle = t.fieldByName("M_KUBUN").wholeNumber();
                if (middle <= 0) {
                    middle = nextMiddle++;
                    runSql(q2, "UPDATE M_2W2 set M_KUBUN=" + sqlInt(middle) +
                                   " where CNT=" + sqlInt(t.fieldByName("CNT").wholeNumber()));
                }
                if (taxExempt) {
                    runSql(q2, {"UPDATE M_2W set KU_TAX=2 where S_KUBUN>0 and L_KUBUN=" + L,
                                "and M_KUBUN=" + sqlInt(middle)});
                    commitOn(q2);
                }
                insertLine(q, "M_2W", breakdownLine(t, keys, middle, n));
            }
            t.next();
        }
        t.enableControls();
        dm.IBQ_FB2->close();
        commitOn(q);
        rollUpBreakdown(dm, keys.large);
        scope.commit();
    } catch (...) {
        failWriteBack(dm, kBreakdown, recNo, std::current_exception());
    }
    try {
        reopenAt(t, recNo);
        gNoRecalc = 0;
    } catch (...) {
        // The sheet is reopened by the next take-in or grid entry.
    }
    gNoRecalc = 0;
}

}  // namespace sheets
