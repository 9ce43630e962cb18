#include "sheets/take_in.h"

#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"

namespace sheets {

namespace {

const QString kRowReset =
    QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'row#', 1) from rdb$database");
const QString kRowGet = QStringLiteral("SELECT COALESCE(rdb$get_context('USER_TRANSACTION', 'row#'),0),");
const QString kRowSet = QStringLiteral(
    "rdb$set_context('USER_TRANSACTION', 'row#', "
    "COALESCE(CAST(rdb$get_context('USER_TRANSACTION', 'row#') AS INTEGER), 0) + 1)");

// Columns of the summary row: the group's largest value of each.
const char* const kSummaryMaxColumns[] = {
    "M_NO",     "BL_kubun", "BM_kubun",  "BS_kubun", "NAME01",   "NAME02", "NAME03",   "B_CD",    "TAN",
    "J_KAZU",   "M_KAZU",   "KIN_01",    "KIN_02",   "KIN_03",   "KIN_04", "G_MODE",   "KAMOKU",  "S_CD",
    "KEISAN_1", "KEISAN_2", "KU_S_KETA", "KU_TAX",   "KU_TAX_K", "S_NAME", "E_DATE02", "E_DATE03"};

// The 36 EstimateLine columns in their order.
const char* const kLineColumns[] = {
    "CNT",       "M_NO",   "L_kubun",  "M_kubun", "S_kubun",  "BL_kubun", "BM_kubun", "BS_kubun", "S_KETA",
    "NAME01",    "NAME02", "NAME03",   "B_CD",    "TAN",      "J_KAZU",   "M_KAZU",   "KIN_01",   "KIN_02",
    "KIN_03",    "KIN_04", "KIN_05",   "KIN_06",  "G_MODE",   "KAMOKU",   "S_CD",     "KEISAN_1", "KEISAN_2",
    "KU_S_KETA", "KU_TAX", "KU_TAX_K", "S_NAME",  "E_DATE01", "E_DATE02", "E_DATE03", "E_DATE04", "PC_NAME"};

void setText(db::Param& p, const db::Field& f) {
    const QString t = f.asString();
    if (t.isEmpty())
        p.clear();
    else
        p.setString(t);
}

// One sheet row per summary line of M_2W, committed together.
void fillSummarySheet(TDM2& dm) {
    db::Query& run = *dm.IBQ_touroku2;
    runSql(run, "delete from M_2W1");
    db::Query& w = *dm.IBQ_W;
    w.close();
    w.sql().clear();
    w.sql().add("SELECT min(a.CNT) as CNT,");
    w.sql().add("a.L_kubun,");
    for (const char* c : kSummaryMaxColumns) w.sql().add(QStringLiteral("max(%1) as %1,").arg(c));
    w.sql().add("null as E_DATE04");
    w.sql().add("From M_2W a WHERE L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0");
    w.sql().add("group by a.L_kubun");
    w.sql().add("order by CNT");
    w.open();

    run.close();
    run.sql().clear();
    run.sql().add("INSERT INTO M_2W1");
    run.sql().add("(L_kubun,M_kubun,S_kubun,BL_kubun");
    run.sql().add(",BM_kubun,BS_kubun,NAME01,NAME02,NAME03,B_CD,TAN,J_KAZU,M_KAZU");
    run.sql().add(",KIN_01,KIN_02,KIN_03,KIN_04,G_MODE,KAMOKU,S_CD,S_NAME,CNT,KU_S_KETA,KU_TAX");
    run.sql().add(",M_NO,KEISAN_1,KEISAN_2,KU_TAX_K,E_DATE02,E_DATE03)");
    run.sql().add("values");
    run.sql().add("(:L_kubun,:M_kubun,:S_kubun,:BL_kubun");
    run.sql().add(",:BM_kubun,:BS_kubun,:NAME01,:NAME02,:NAME03,:B_CD,:TAN,:J_KAZU,:M_KAZU");
    run.sql().add(",:KIN_01,:KIN_02,:KIN_03,:KIN_04,:G_MODE,:KAMOKU,:S_CD,:S_NAME,:CNT,:KU_S_KETA,:KU_TAX");
    run.sql().add(",:M_NO,:KEISAN_1,:KEISAN_2,:KU_TAX_K,:E_DATE02,:E_DATE03)");
    int n = 1;
    for (; !w.eof(); w.next(), ++n) {
        auto whole = [&](const char* name) {
            run.paramByName(name).setInteger(w.fieldByName(name).wholeNumber());
        };
        auto number = [&](const char* name) { return numberOf(w.fieldByName(name)); };
        whole("L_kubun");
        run.paramByName("M_kubun").setInteger(0);
        run.paramByName("S_kubun").setInteger(0);
        for (const char* c : {"BL_kubun", "BM_kubun", "BS_kubun", "G_MODE", "KAMOKU", "S_CD", "KU_S_KETA",
                              "KU_TAX", "KU_TAX_K"})
            whole(c);
        for (const char* c : {"NAME01", "NAME02", "NAME03", "B_CD", "TAN", "S_NAME", "KEISAN_1", "KEISAN_2"})
            setText(run.paramByName(c), w.fieldByName(c));
        for (const char* c : {"J_KAZU", "M_KAZU", "KIN_01", "KIN_02"}) run.paramByName(c).setFloat(number(c));
        const int keta = w.fieldByName("KU_S_KETA").wholeNumber();
        const QString unit = w.fieldByName("TAN").asString();
        if (keta < 0) {
            run.paramByName("KIN_03").setFloat(number("KIN_03"));
            run.paramByName("KIN_04").setFloat(number("KIN_04"));
        } else {
            run.paramByName("KIN_03").setFloat(
                costAmount(kSummary, number("KIN_01"), number("J_KAZU"), unit, keta));
            run.paramByName("KIN_04").setFloat(
                estimateAmount(kSummary, number("KIN_02"), number("M_KAZU"), unit, keta));
        }
        run.paramByName("CNT").setInteger(n);
        for (const char* c : {"M_NO", "E_DATE02", "E_DATE03"})
            run.paramByName(c).setValue(w.fieldByName(c).value());
        run.execSQL();
    }
    w.close();
    commitOn(run);
}

// Rows of M_2W into a sheet table, numbered by the row# context variable of the transaction.
void numberedInsert(TDM2& dm, const QString& target, const QStringList& select) {
    db::Query& run = *dm.IBQ_touroku2;
    runSql(run, "delete from " + target);
    run.close();
    db::Query& w = *dm.IBQ_W;
    w.close();
    w.sql().setText(kRowReset);
    w.open();
    w.close();
    runSql(run, QStringList{"insert into " + target} + select);
    commitOn(run);
}

// M_2W2 in CNT order through M_2X, when its first row is not row 1.
void reorderBreakdownSheet(TDM2& dm) {
    db::Query& run = *dm.IBQ_touroku2;
    db::AtomicScope scope(*dm.localTransaction());
    runSql(run, "delete from M_2X");
    runSql(run, "INSERT INTO M_2X select * from M_2W2 order by CNT");
    runSql(run, "delete from M_2W2");
    runSql(run, "INSERT INTO M_2W2 select * from M_2X order by CNT");
    commitOn(run);
    scope.commit();
}

// The parent is a subtotal row: the child sheet is emptied and closed, and the write-backs are held.
void refuse(TDM2& dm, const QString& notice, int childLevel) {
    dm.screen().notice(notice);
    gNoRecalc = 1;
    gFocusHold = 1;
    runSql(*dm.IBQ_touroku2, "delete from " + sheetTableName(childLevel));
    commitOn(*dm.IBQ_touroku2);
    dm.sheetTable(childLevel)->close();
}

int recNoOrFirst(const db::Table& t, bool keep) {
    if (!keep) return 1;
    try {
        return t.recNo();
    } catch (...) {
        return 1;  // a closed table has no current row: the first is taken
    }
}

}  // namespace

void takeInSummary(TDM2& dm) {
    ++gTakeInCount;
    gNoRecalc = 1;
    const int back = recNoOrFirst(*dm.IBT_01, gActiveSheet > 1);
    {
        db::AtomicScope scope(*dm.localTransaction());
        fillSummarySheet(dm);
        scope.commit();
    }
    showSheetTotals(dm, 1);
    gForceSheetCalc = 1;
    db::Table& t = *dm.IBT_01;
    t.close();
    t.open();
    if (t.isEmpty()) t.append();
    t.setRecNo(back);
    dm.screen().setSelectedColumn(1, 0);
    dm.screen().setSelectedColumn(1, 1);
    gForceSheetCalc = 0;
    gNoRecalc = 0;
}

void fillBreakdownSheet(TDM2& dm, int largeCode) {
    QStringList select{kRowGet, "null,", "L_kubun,", "M_kubun,", "0,"};
    for (int i = 5; i < 34; ++i) select << QStringLiteral("max(%1),").arg(kLineColumns[i]);
    select << "null," << kRowSet;
    select << "From M_2W a WHERE L_kubun = " + sqlInt(largeCode) << "and a.M_KUBUN>0 and a.S_KUBUN=0"
           << "group by L_kubun, M_kubun"
           << "order by min(CNT)";
    db::AtomicScope scope(*dm.localTransaction());
    numberedInsert(dm, "M_2W2", select);
    scope.commit();
}

void takeInBreakdown(TDM2& dm) {
    ++gTakeInCount;
    gNoRecalc = 1;
    db::Table& summary = *dm.IBT_01;
    const int largeCode = summary.fieldByName("L_KUBUN").wholeNumber();
    gContextLargeCode = summary.fieldByName("BL_KUBUN").wholeNumber();
    gContextMiddleCode = summary.fieldByName("BM_KUBUN").wholeNumber();
    reopenAt(summary, summary.recNo());
    const int back = recNoOrFirst(*dm.IBT_02, gActiveSheet > 2);
    if (summary.fieldByName("KU_S_KETA").wholeNumber() < 0) {
        refuse(dm, QStringLiteral("集計表が小計行です。"), 2);
        gNoRecalc = 0;
        return;
    }
    fillBreakdownSheet(dm, largeCode);
    gActiveSheet = 2;
    showSheetTotals(dm, 2);
    gForceSheetCalc = 1;
    db::Table& t = *dm.IBT_02;
    t.close();
    t.open();
    if (!t.isEmpty() && t.fieldByName("CNT").wholeNumber() > 1) {
        reorderBreakdownSheet(dm);
        t.close();
        t.open();
    }
    if (!t.isEmpty()) {
        t.setRecNo(back);
        dm.screen().setSelectedColumn(2, 0);
        dm.screen().setSelectedColumn(2, 1);
    }
    gNoRecalc = 0;
}

void takeInDetail(TDM2& dm) {
    ++gTakeInCount;
    gForceSheetCalc = 1;
    gNoRecalc = 1;
    db::Table& summary = *dm.IBT_01;
    db::Table& breakdown = *dm.IBT_02;
    const int summaryRec = summary.recNo();
    const int breakdownRec = breakdown.recNo();
    const int largeCode = breakdown.fieldByName("L_KUBUN").wholeNumber();
    const int middleCode = breakdown.fieldByName("M_KUBUN").wholeNumber();
    const int ownLarge = breakdown.fieldByName("BL_KUBUN").wholeNumber();
    gContextLargeCode = ownLarge > 0 ? ownLarge : summary.fieldByName("BL_KUBUN").wholeNumber();
    gContextMiddleCode = breakdown.fieldByName("BM_KUBUN").wholeNumber();
    reopenAt(summary, summaryRec);
    reopenAt(breakdown, breakdownRec);
    if (summary.fieldByName("KU_S_KETA").wholeNumber() < 0) {
        refuse(dm, QStringLiteral("集計表が小計行です。"), 2);
        return;
    }
    if (breakdown.fieldByName("KU_S_KETA").wholeNumber() < 0) {
        refuse(dm, QStringLiteral("内訳書が小計行です。"), 3);
        return;
    }
    dm.IBT_03->close();
    QStringList select{kRowGet};
    for (int i = 1; i < 35; ++i) select << QStringLiteral("%1,").arg(kLineColumns[i]);
    select << kRowSet;
    select << "From M_2W WHERE L_kubun = " + sqlInt(largeCode) << "and M_kubun = " + sqlInt(middleCode)
           << "and S_KUBUN>0 order by CNT";
    {
        db::AtomicScope scope(*dm.localTransaction());
        numberedInsert(dm, "M_2W3", select);
        scope.commit();
    }
    gActiveSheet = 3;
    showSheetTotals(dm, 3);
    dm.IBT_03->open();
    dm.screen().setSelectedColumn(3, 0);
    dm.screen().setSelectedColumn(3, 1);
    gNoRecalc = 0;
}

}  // namespace sheets
