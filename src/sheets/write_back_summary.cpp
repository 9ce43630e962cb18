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
#include "sheets/write_back.h"
#include "sheets/write_back_support.h"

namespace sheets {

namespace {

const QStringList kSheetLevelsCleared{
    "UPDATE M_2W1 set M_KUBUN=0,S_KUBUN=0 where M_KUBUN is distinct from 0 or S_KUBUN is distinct from 0"};
const QString kSummaryLines = QStringLiteral("L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0");
const QStringList kUnplacedLinesDeleted{"delete from M_2W", "where L_KUBUN=0"};
const QStringList kCoverTotals{
    "select sum(KIN_04) as KIN_02,sum(KIN_03) as KIN_01 from m_2w",
    "where L_kubun>0 AND (KU_S_KETA>=0 or KU_S_KETA is null) AND M_KUBUN=0 AND S_kubun=0 "
    "and " +
        quantityCountsSql(kSummary)};

// A summary sheet line as a summary line of M_2W at place n.
Bindings summaryLine(const db::Dataset& t, int n) {
    Bindings b = summaryLineValues(t);
    b.insert(b.end(), {{"M_kubun", int64_t(0)}, {"S_kubun", int64_t(0)}, {"CNT", int64_t(n)}});
    return b;
}

}  // namespace

void prepareSummaryWriteBackAhead(TDM2& dm) {
    for (const QStringList* s : {&kSheetLevelsCleared, &kUnplacedLinesDeleted})
        dm.IBQ_touroku2->prepareAhead(*s);
    dm.IBQ_CHK->prepareAhead(kCoverTotals);
}

bool writeBackSummary(TDM2& dm) {
    if (gFocusHold == 1) return false;
    SheetScreen& screen = dm.screen();
    db::Table& t = *dm.IBT_01;
    gNoRecalc = 0;
    try {
        ensureLocalConnection(dm);
        if (!t.active()) t.open();
    } catch (...) {
        // Nothing is written back; the page shown stays, and the sheet keeps what it holds.
        failWriteBack(dm, kSummary, 1, std::current_exception());
    }
    storeCurrentLine(dm, kSummary, [&] {
        screen.stepColumn(kSummary);
        gNoRecalc = 1;
        screen.setGridVisible(kSummary, false);
        if (!t.isEmpty()) {
            t.edit();
            t.post();
            gNoRecalc = 0;
            recalcRow(dm);
            gNoRecalc = 1;
        }
    });
    const int recNo = t.recNo();
    db::Query& q = *dm.IBQ_touroku2;
    try {
        t.close();

        db::AtomicScope scope(*dm.localTransaction());
        settleSheetAmounts(dm, kSummary, false);
        numberSubtotalGroups(dm, kSummary);
        runSql(q, kSheetLevelsCleared);
        commitOn(q);
        runSql(q, kUnplacedLinesDeleted);
        commitOn(q);
        replaceSheetLines(dm, kSummary, kSummaryLines, {}, summaryLine);
        purgeEmptyLines(dm, true);
        commitOn(q);
        scope.commit();
    } catch (...) {
        failWriteBack(dm, kSummary, recNo, std::current_exception());
    }

    db::Query& chk = *dm.IBQ_CHK;
    openSql(chk, kCoverTotals);
    const QString estimate = totalText(numberOf(chk.fieldByName("KIN_02")));
    const QString cost = totalText(numberOf(chk.fieldByName("KIN_01")));
    chk.close();
    screen.setCoverAmounts(estimate, cost);

    screen.setGridVisible(kSummary, true);
    try {
        t.close();
        t.open();
        if (!t.isEmpty() && t.fieldByName("CNT").wholeNumber() > 1) {
            db::AtomicScope scope(*dm.localTransaction());
            runSql(q, "delete from M_2X");
            runSql(q, "INSERT INTO M_2X select * from M_2W1 order by CNT");
            runSql(q, "delete from M_2W1");
            runSql(q, "INSERT INTO M_2W1 select * from M_2X order by CNT");
            commitOn(q);
            scope.commit();
            t.close();
            t.open();
        }
        t.setRecNo(recNo);
    } catch (...) {
        // The sheet is shown from the first line.
    }
    screen.setCoverAmounts(screen.totalText(kSummary, false), screen.totalText(kSummary, true));
    screen.coverCalc();
    gNoRecalc = 0;
    return true;
}

}  // namespace sheets
