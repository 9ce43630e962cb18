#include <stdexcept>
#include <vector>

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

// The statements of the breakdown write-back; the summary line's numbers and work-type codes are bound.
const QStringList kHasContent{
    "select First 1 * from M_2W2 where NAME01 is not null or NAME02 is not null or KIN_03<>0 or KIN_04<>0"};
const QStringList kSummaryLineUnmarked{
    "UPDATE M_2W set KAMOKU=null WHERE L_kubun=:L AND M_KUBUN=0 AND S_kubun=0 and KAMOKU<>777"};
const QStringList kLargeWorkType{"UPDATE M_2W set BL_KUBUN=:BL WHERE L_kubun=:L"};
const QStringList kMiddleWorkType{"UPDATE M_2W set BM_KUBUN=:BM WHERE L_kubun=:L"};
const QString kOwnLines = QStringLiteral("L_kubun=:L and M_kubun>0 and S_KUBUN=0");
const QStringList kOwnLinesDeleted{"delete from M_2W where " + kOwnLines};
const QStringList kUnnumbered{"select CNT from M_2W2 where (M_KUBUN is null or M_KUBUN<=0) and " +
                              lineHasContentSql() + " order by CNT"};
// The summary line's breakdown lines of M_2W, which the sheet's lines replace, are left out.
const QStringList kNextMiddle{
    "select max(M) as M from (select max(M_KUBUN) as M from M_2W2 union all select max(M_KUBUN) from M_2W "
    "where L_kubun=:L and (M_kubun>0 and S_KUBUN=0) is not true)"};
const QStringList kNumbered{"UPDATE M_2W2 set M_KUBUN=:M where CNT=:CNT"};
const QStringList kCopiedNumbers{"select M_KUBUN from M_2W2 where " + lineHasContentSql() + " order by CNT"};
const QStringList kDetailsExempt{"UPDATE M_2W set KU_TAX=2 where S_KUBUN>0 and L_KUBUN=:L", "and M_KUBUN=:M"};

// Every line of the sheet takes the summary line's number and its work-type codes where it has them, S_KUBUN
// 0 and its place as BS_KUBUN unless it is priced from its details; a line with the older subtotal label has
// no quantities and unit prices. Only the lines that do not hold these yet are written, each once.
QStringList sheetStampedSql() {
    const QString label = "NAME02='" + kOldSubtotalLabel + "'";
    Stamp stamp("M_2W2");
    for (const char* c : {"M_KAZU", "J_KAZU", "KIN_01", "KIN_02"})
        stamp.set(c, QStringLiteral("CASE WHEN %1 THEN NULL ELSE %2 END").arg(label, c));
    stamp.set("L_kubun", "CAST(:L AS INTEGER)");
    stamp.set("BL_KUBUN", "CASE WHEN :BL>0 THEN CAST(:BL AS INTEGER) ELSE BL_KUBUN END");
    stamp.set("S_kubun", "0");
    stamp.set("BS_kubun", "CASE WHEN KAMOKU<9998 or KAMOKU is null THEN CNT ELSE BS_kubun END");
    stamp.set("BM_kubun", "CASE WHEN :BM>0 and M_kubun>0 THEN CAST(:BM AS INTEGER) ELSE BM_kubun END");
    return stamp.sql();
}

struct SummaryKeys {
    int large, largeWork, middleWork;
};

// A breakdown sheet line as a breakdown line of M_2W at place n under the summary line, with its number.
Bindings breakdownLine(const db::Dataset& t, const SummaryKeys& keys, int n) {
    const int ownWork = t.fieldByName("BM_KUBUN").wholeNumber();
    Bindings b = storedLineValues(t, kBreakdown);
    b.insert(b.end(), {{"CNT", int64_t(n)},
                       {"L_kubun", int64_t(keys.large)},
                       {"M_kubun", int64_t(t.fieldByName("M_KUBUN").wholeNumber())},
                       {"S_kubun", int64_t(0)},
                       {"BL_kubun", int64_t(keys.largeWork)},
                       {"BM_kubun", int64_t(keys.middleWork > 0 ? keys.middleWork : ownWork)}});
    return b;
}

}  // namespace

void prepareBreakdownWriteBackAhead(TDM2& dm) {
    db::Query& q = *dm.IBQ_touroku2;
    for (const QStringList* s : {&kHasContent, &kUnnumbered, &kNextMiddle, &kCopiedNumbers})
        dm.IBQ_CHK->prepareAhead(*s);
    for (const QStringList* s : {&kSummaryLineUnmarked, &kLargeWorkType, &kMiddleWorkType, &kOwnLinesDeleted})
        q.prepareAhead(*s);
    q.prepareAhead(sheetStampedSql());
    for (const QStringList* s : {&kNumbered, &kDetailsExempt}) dm.IBQ_touroku2_2->prepareAhead(*s);
}

bool writeBackBreakdown(TDM2& dm) {
    if (gFocusHold == 1) return false;
    SheetScreen& screen = dm.screen();
    db::Table& summary = *dm.IBT_01;
    db::Table& t = *dm.IBT_02;

    try {
        ensureLocalConnection(dm);
        if (!t.active()) {
            t.open();
            // Closed and empty, the sheet names no parent to write it under.
            if (t.isEmpty()) return false;
            summary.close();
            takeInSummary(dm);
            summary.open();
            // Without the sheet's summary line the sheet is written under no other line: lines with content
            // are refused, a sheet without any writes nothing.
            if (!findLine(summary, {{"L_KUBUN", t.fieldByName("L_KUBUN").wholeNumber()}})) {
                if (!sheetHasContent(dm, kBreakdown)) return false;
                throw std::runtime_error(missingParentMessage(kBreakdown).toStdString());
            }
        }
    } catch (...) {
        // Nothing is written back; the page shown stays, and the sheet keeps what it holds.
        failWriteBack(dm, kBreakdown, 1, std::current_exception());
    }
    if (!summary.active() || !t.active()) return false;
    if (summary.fieldByName("KU_S_KETA").wholeNumber() < 0) return false;

    gNoRecalc = 0;
    const int recNo = t.isEmpty() ? 0 : t.recNo();
    storeCurrentLine(dm, kBreakdown, [&] {
        screen.stepColumn(kBreakdown);
        gNoRecalc = 1;
        screen.setGridVisible(kBreakdown, false);
        if (!t.isEmpty()) {
            t.edit();
            gNoRecalc = 0;
            recalcRow(dm);
            gNoRecalc = 1;
            t.next();
        }
    });
    db::Query& q = *dm.IBQ_touroku2;
    try {
        t.close();
        screen.setGridVisible(kBreakdown, true);
        const int bl = summary.fieldByName("BL_KUBUN").wholeNumber();
        const int large = summary.fieldByName("L_KUBUN").wholeNumber();
        const int middleWork = summary.fieldByName("BM_KUBUN").wholeNumber();
        const Bindings own{{"L", int64_t(large)}};
        const SummaryKeys keys{large, bl > 0 ? bl : 0, middleWork};

        db::AtomicScope scope(*dm.localTransaction());
        settleSheetAmounts(dm, kSummary, false);
        if (!hasRows(*dm.IBQ_CHK, kHasContent)) {
            runSql(q, kSummaryLineUnmarked, own);
            runSql(q, kLargeWorkType, {{"L", int64_t(large)}, {"BL", int64_t(keys.largeWork)}});
            if (middleWork > 0)
                runSql(q, kMiddleWorkType, {{"L", int64_t(large)}, {"BM", int64_t(middleWork)}});
            commitOn(q);
            runSql(q, kOwnLinesDeleted, own);
            commitOn(q);
            scope.commit();
            return true;
        }

        settleSheetAmounts(dm, kBreakdown, true);
        numberSubtotalGroups(dm, kBreakdown);
        runSql(q, sheetStampedSql(),
               {{"L", int64_t(large)}, {"BL", int64_t(keys.largeWork)}, {"BM", int64_t(middleWork)}});
        commitOn(q);

        // Lines without a number take numbers above every number in use under the summary line, on the sheet
        // and in M_2W, one after another in their order.
        db::Query& q2 = *dm.IBQ_touroku2_2;
        std::vector<int> unnumbered;
        for (openSql(*dm.IBQ_CHK, kUnnumbered); !dm.IBQ_CHK->eof(); dm.IBQ_CHK->next())
            unnumbered.push_back(dm.IBQ_CHK->fieldByName("CNT").wholeNumber());
        dm.IBQ_CHK->close();
        if (!unnumbered.empty()) {
            int next = static_cast<int>(readNumber(*dm.IBQ_CHK, kNextMiddle, "M", own)) + 1;
            for (int cnt : unnumbered) runSql(q2, kNumbered, {{"M", int64_t(next++)}, {"CNT", int64_t(cnt)}});
        }
        if (summary.fieldByName("KU_TAX").wholeNumber() > 0) {
            std::vector<int> middles;
            for (openSql(*dm.IBQ_CHK, kCopiedNumbers); !dm.IBQ_CHK->eof(); dm.IBQ_CHK->next())
                middles.push_back(dm.IBQ_CHK->fieldByName("M_KUBUN").wholeNumber());
            dm.IBQ_CHK->close();
            for (int middle : middles)
                runSql(q2, kDetailsExempt, {{"L", int64_t(large)}, {"M", int64_t(middle)}});
            commitOn(q2);
        }
        replaceSheetLines(dm, kBreakdown, kOwnLines, own,
                          [&](const db::Dataset& line, int n) { return breakdownLine(line, keys, n); });
        dm.IBQ_FB2->close();
        commitOn(q);
        rollUpBreakdown(dm, large);
        scope.commit();
    } catch (...) {
        failWriteBack(dm, kBreakdown, recNo, std::current_exception());
    }
    // The reopen may run after this function returns: it holds the data module's table itself.
    reopenAfterWriteBack([table = &t, recNo] {
        gNoRecalc = 1;
        try {
            reopenAt(*table, recNo);
        } catch (...) {
            // The sheet is reopened by the next take-in or grid entry.
        }
        gNoRecalc = 0;
    });
    gNoRecalc = 0;
    return true;
}

}  // namespace sheets
