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

const QStringList& summaryColumns() {
    static const QStringList columns = {
        "L_kubun", "M_kubun",  "S_kubun",  "BL_kubun", "BM_kubun", "BS_kubun", "NAME01",    "NAME02",
        "NAME03",  "B_CD",     "TAN",      "J_KAZU",   "M_KAZU",   "KIN_01",   "KIN_02",    "KIN_03",
        "KIN_04",  "G_MODE",   "KAMOKU",   "S_CD",     "S_NAME",   "CNT",      "KU_S_KETA", "KU_TAX",
        "M_NO",    "KEISAN_1", "KEISAN_2", "KU_TAX_K", "E_DATE02", "E_DATE03"};
    return columns;
}

QStringList summaryInsert() {
    QStringList marks;
    for (const QString& c : summaryColumns()) marks << ":" + c;
    return {"INSERT INTO M_2W", "(" + summaryColumns().join(',') + ")", "values",
            "(" + marks.join(',') + ")"};
}

// A summary sheet line as a summary line of M_2W at place n.
Bindings summaryLine(const db::Table& t, int n) {
    auto whole = [&](const char* c) { return db::Value(int64_t(t.fieldByName(c).wholeNumber())); };
    auto number = [&](const char* c) { return numberOf(t.fieldByName(c)); };
    const int keta = t.fieldByName("KU_S_KETA").wholeNumber();
    const QString unit = t.fieldByName("TAN").asString();
    Bindings b{{"M_kubun", int64_t(0)}, {"S_kubun", int64_t(0)}, {"CNT", int64_t(n)}};
    for (const char* c : {"L_kubun", "BL_kubun", "BM_kubun", "BS_kubun", "G_MODE", "KAMOKU", "S_CD",
                          "KU_S_KETA", "KU_TAX", "KU_TAX_K"})
        b.emplace_back(c, whole(c));
    for (const char* c : {"NAME01", "NAME02", "NAME03", "B_CD", "TAN", "S_NAME", "KEISAN_1", "KEISAN_2"})
        b.emplace_back(c, textOrNull(t.fieldByName(c)));
    for (const char* c : {"J_KAZU", "M_KAZU", "KIN_01", "KIN_02"}) b.emplace_back(c, number(c));
    if (keta < 0) {
        b.emplace_back("KIN_03", number("KIN_03"));
        b.emplace_back("KIN_04", number("KIN_04"));
    } else {
        b.emplace_back("KIN_03", costAmount(kSummary, number("KIN_01"), number("J_KAZU"), unit, keta));
        b.emplace_back("KIN_04", estimateAmount(kSummary, number("KIN_02"), number("M_KAZU"), unit, keta));
    }
    b.emplace_back("M_NO", valueOrNull(t.fieldByName("M_NO")));
    b.emplace_back("E_DATE02", valueOrNull(t.fieldByName("E_DATE02")));
    b.emplace_back("E_DATE03", valueOrNull(t.fieldByName("E_DATE03")));
    return b;
}

}  // namespace

void writeBackSummary(TDM2& dm) {
    if (gFocusHold == 1) return;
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
    screen.stepColumn(kSummary);
    gNoRecalc = 1;
    screen.setGridVisible(kSummary, false);
    int recNo = t.recNo();
    db::Query& q = *dm.IBQ_touroku2;
    try {
        if (!t.isEmpty()) {
            t.edit();
            t.post();
            gNoRecalc = 0;
            recalcRow(dm);
            gNoRecalc = 1;
            recNo = t.recNo();
        }
        t.close();

        db::AtomicScope scope(*dm.localTransaction());
        settleSheetAmounts(dm, kSummary, false);
        numberSubtotalGroups(dm, kSummary);
        runSql(q, "UPDATE M_2W1 set M_KUBUN=0,S_KUBUN=0");
        commitOn(q);
        runSql(q, {"delete from M_2W", "where L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0"});
        runSql(q, {"delete from M_2W", "where L_KUBUN=0"});
        commitOn(q);

        t.open();
        t.first();
        t.disableControls();
        const QStringList insert = summaryInsert();
        for (int n = 1; !t.eof(); ++n) {
            runSql(q, insert, summaryLine(t, n));
            t.next();
        }
        t.close();
        t.enableControls();
        purgeEmptyLines(dm, true);
        commitOn(q);
        scope.commit();
    } catch (...) {
        failWriteBack(dm, kSummary, recNo, std::current_exception());
    }

    db::Query& chk = *dm.IBQ_CHK;
    openSql(chk, {"select sum(KIN_04) as KIN_02,sum(KIN_03) as KIN_01 from m_2w",
                  "where L_kubun>0 AND (KU_S_KETA>=0 or KU_S_KETA is null) AND M_KUBUN=0 AND S_kubun=0 and "
                  "(M_KAZU<>0 or J_KAZU<>0)"});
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
}

}  // namespace sheets
