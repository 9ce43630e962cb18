#include "sheets/take_in.h"

#include <algorithm>
#include <vector>

#include <QHash>

#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "sheets/work_state.h"
#include "sheets/write_back_support.h"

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

// A group of lines of M_2W that make one sheet row, told apart by its level numbers: the narrow select that
// finds the groups, places them in the order of their smallest CNT and names one line of each by its key, and
// the value of a column of the group, the largest in it (the line itself when it is alone, as it nearly
// always is). Only the narrow rows are sorted: a sort of whole lines costs far more than reading them again
// by their keys.
struct LineGroups {
    QString keys;    // "L_kubun" or "L_kubun, M_kubun"
    QString where;   // the lines of M_2W grouped, with the parameters the caller binds
    QString levels;  // how a group's lines are found from the group row g

    QString select(const QString& place) const {
        QStringList named;
        for (const QString& k : keys.split(", ")) named << k + " AS G_" + k;
        return "SELECT " + named.join(", ") + ", COUNT(*) AS G_N, MAX(RDB$DB_KEY) AS G_K" + place +
               " FROM M_2W WHERE " + where + " GROUP BY " + keys;
    }
    QString column(const QString& c) const {
        return QStringLiteral("CASE WHEN g.G_N=1 THEN a.%1 ELSE (SELECT MAX(x.%1) FROM M_2W x WHERE %2) END")
            .arg(c, levels);
    }
};

const LineGroups kSummaryGroups{QStringLiteral("L_kubun"),
                                QStringLiteral("L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0"),
                                QStringLiteral("x.L_kubun=g.G_L_kubun and x.M_KUBUN=0 and x.S_KUBUN=0")};
const LineGroups kBreakdownGroups{
    QStringLiteral("L_kubun, M_kubun"), QStringLiteral("L_kubun = :L and M_KUBUN>0 and S_KUBUN=0"),
    QStringLiteral("x.L_kubun=g.G_L_kubun and x.M_kubun=g.G_M_kubun and x.S_KUBUN=0")};

// One sheet row per summary line of M_2W, in the order of the groups' smallest CNT, numbered 1..n; the groups
// are read in their L_KUBUN order and placed here, so the engine sorts nothing. When the rows read already
// hold what each sheet row is stored with (their amounts those of the amount rule, the groups' smallest CNT
// their places), one INSERT ... SELECT of the same groups stores them; otherwise one insert runs per group.
void fillSummarySheet(TDM2& dm) {
    db::Query& run = *dm.IBQ_touroku2;
    runSql(run, "delete from M_2W1");
    static const QString from =
        "FROM (" + kSummaryGroups.select(", MIN(CNT) AS G_C") + ") g\nJOIN M_2W a ON a.RDB$DB_KEY=g.G_K";
    static const QStringList select = [] {
        QStringList columns{"g.G_C AS G_C", "g.G_N AS G_N", "g.G_L_kubun AS L_kubun"};
        for (const char* c : kSummaryMaxColumns) columns << kSummaryGroups.column(c) + " AS " + c;
        return QStringList{"SELECT " + columns.join(", "), from};
    }();
    // The expression of the select that gives each column of a sheet row: the group's largest value, or,
    // when every group is one line, the line's own column. The engine prepares a look into the group for each
    // column, which made the first preparation of the insert cost more than its run.
    auto sources = [](bool grouped) {
        QHash<QString, QString> h{{QStringLiteral("L_KUBUN"), QStringLiteral("g.G_L_kubun")}};
        for (const char* c : kSummaryMaxColumns)
            h.insert(QString::fromLatin1(c).toUpper(),
                     grouped ? kSummaryGroups.column(c) : QStringLiteral("a.") + QLatin1String(c));
        return h;
    };
    static const QHash<QString, QString> groupSource = sources(true), lineSource = sources(false);
    struct Row {
        int first;
        Bindings values;
        std::vector<db::Value> stored;
    };
    std::vector<Row> rows;
    std::vector<const db::Field*> fields;
    std::vector<db::FieldType> types;
    db::Query& w = *dm.IBQ_W;
    bool grouped = false;
    for (openSql(w, select); !w.eof(); w.next()) {
        if (w.fieldByName("G_N").wholeNumber() != 1) grouped = true;
        Row row{w.fieldByName("G_C").wholeNumber(), summaryLineValues(w), {}};
        if (fields.empty())
            for (const auto& [name, value] : row.values) {
                fields.push_back(w.findField(name));
                types.push_back(fields.back() ? fields.back()->dataType() : db::FieldType::Integer);
            }
        for (const db::Field* f : fields) row.stored.push_back(f ? f->value() : db::Value{});
        rows.push_back(std::move(row));
    }
    w.close();
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.first < b.first; });
    LinesRead r;
    for (size_t i = 0; i < rows.size(); ++i) {
        Bindings& b = rows[i].values;
        b.insert(b.end(), {{"CNT", int64_t(i + 1)}, {"M_kubun", int64_t(0)}, {"S_kubun", int64_t(0)}});
        rows[i].stored.resize(b.size());
        r.values.push_back(std::move(b));
        r.stored.push_back(std::move(rows[i].stored));
        r.cnt.push_back(int64_t(rows[i].first));
    }
    r.types = types;
    r.types.insert(r.types.end(), 3, db::FieldType::Integer);
    Bindings bound;
    const QHash<QString, QString>& source = grouped ? groupSource : lineSource;
    const QString insert = setInsertSql(
        QStringLiteral("M_2W1"), r,
        [&source](const QString& column) { return source.value(column.toUpper()); }, QStringLiteral("g.G_C"),
        bound);
    if (!insert.isEmpty()) {
        runSetInsert(run, insert + "\n" + from, bound, r.values.size(), QStringLiteral(u"集計表の取込"));
    } else {
        for (const Bindings& b : r.values) insertLine(run, "M_2W1", b);
    }
    commitOn(run);
}

// Lines of M_2W into a sheet table, numbered by the row# context variable of the transaction in the order of
// the narrow select, whose rows name the lines by their keys G_K (and their groups).
void numberedInsert(TDM2& dm, const QString& target, const QStringList& columns, const QString& narrow,
                    const Bindings& parents) {
    db::Query& run = *dm.IBQ_touroku2;
    runSql(run, "delete from " + target);
    run.close();
    db::Query& w = *dm.IBQ_W;
    w.close();
    w.sql().setText(kRowReset);
    w.open();
    w.close();
    runSql(run,
           {"insert into " + target, kRowGet + columns.join(",") + "," + kRowSet,
            "FROM (" + narrow + ") g JOIN M_2W a ON a.RDB$DB_KEY=g.G_K"},
           parents);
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
        noteSheetTakenIn(dm, kSummary);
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
    static const QStringList columns = [] {
        QStringList c{"null", "g.G_L_kubun", "g.G_M_kubun", "0"};
        for (int i = 5; i < 34; ++i) c << kBreakdownGroups.column(kLineColumns[i]);
        c << "null";
        return c;
    }();
    static const QString narrow = kBreakdownGroups.select(QString()) + " ORDER BY MIN(CNT)";
    db::AtomicScope scope(*dm.localTransaction());
    numberedInsert(dm, "M_2W2", columns, narrow, {{"L", int64_t(largeCode)}});
    noteSheetTakenIn(dm, kBreakdown, largeCode);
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
    static const QStringList columns = [] {
        QStringList c;
        for (int i = 1; i < 35; ++i) c << QStringLiteral("a.%1").arg(kLineColumns[i]);
        return c;
    }();
    {
        db::AtomicScope scope(*dm.localTransaction());
        numberedInsert(dm, "M_2W3", columns,
                       "SELECT RDB$DB_KEY AS G_K FROM M_2W WHERE L_kubun = :L and M_kubun = :M and S_KUBUN>0 "
                       "ORDER BY CNT",
                       {{"L", int64_t(largeCode)}, {"M", int64_t(middleCode)}});
        // The write-back puts the sheet under the current summary line.
        noteSheetTakenIn(dm, kDetail, summary.fieldByName("L_KUBUN").wholeNumber(), middleCode);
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
