#include "sheets/sheet_sql.h"

#include <algorithm>

#include "common/number_text.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_screen.h"

namespace sheets {

QString sheetTableName(int level) { return QStringLiteral("M_2W%1").arg(level); }

double numberOf(const db::Field& f) {
    if (f.isNull()) return 0;
    if (f.dataType() == db::FieldType::String) return TextToNumber(f.asString());
    return f.asFloat();
}

bool isDated(const db::Dataset& line) {
    return !line.fieldByName("E_DATE02").asString().isEmpty() ||
           !line.fieldByName("E_DATE03").asString().isEmpty();
}

void restartSharedTransaction(db::Database& database, db::Transaction& tx) {
    try {
        tx.setActive(false);
        tx.setActive(true);
        return;
    } catch (const std::exception&) {
        // A lost connection: the reconnect below makes a new transaction.
    }
    try {
        tx.setActive(false);
    } catch (const std::exception&) {
        // The reconnect ends it anyway.
    }
    database.disconnect();
    database.connect();
    tx.setActive(true);
}

QString sqlNumber(double v) { return text::floatToStr(v); }

QString sqlInt(long long v) { return QString::number(v); }

QString totalText(double v) { return text::formatFloat(QStringLiteral("#,###"), v); }

void runSql(db::Query& q, const QStringList& lines) {
    q.close();
    q.sql().setText(lines.join("\n"));
    q.execSQL();
}

void runSql(db::Query& q, const QStringList& lines, const Bindings& values) {
    q.close();
    q.sql().setText(lines.join("\n"));
    for (const auto& [name, value] : values) q.paramByName(name).setValue(value);
    q.execSQL();
}

void runSql(db::Query& q, const QString& text) { runSql(q, QStringList{text}); }

void commitOn(db::Query& q) { runSql(q, QStringLiteral("COMMIT")); }

void openSql(db::Query& q, const QStringList& lines) {
    q.close();
    q.sql().setText(lines.join("\n"));
    q.open();
}

double readNumber(db::Query& q, const QStringList& lines, const QString& field) {
    openSql(q, lines);
    const double v = numberOf(q.fieldByName(field));
    q.close();
    return v;
}

bool hasRows(db::Query& q, const QStringList& lines) {
    openSql(q, lines);
    const bool any = !q.isEmpty();
    q.close();
    return any;
}

void showSheetTotals(TDM2& dm, int level, const QString& sum03, const QString& sum04, const QString& where) {
    db::Query& q = *dm.IBQ_CHK;
    openSql(q, {"select " + sum03 + " as KIN_03," + sum04 + " as KIN_04",
                "from m_2w" + QString::number(level), where});
    const QString estimate = totalText(numberOf(q.fieldByName("KIN_04")));
    const QString cost = totalText(numberOf(q.fieldByName("KIN_03")));
    q.close();
    dm.screen().showTotals(level, estimate, cost);
}

void showSheetTotals(TDM2& dm, int level) {
    showSheetTotals(dm, level, "sum(KIN_03)", "sum(KIN_04)", "where KU_S_KETA >-999 or KU_S_KETA is null");
}

void ensureLocalConnection(TDM2& dm) {
    db::Transaction* tx = dm.localTransaction();
    if (tx->active()) return;
    dm.localDatabase()->connect();
    tx->setActive(true);
}

void seek(db::Table& t, const QString& field, int value) {
    t.first();
    while (!t.eof() && t.fieldByName(field).wholeNumber() != value) t.next();
}

void reopenAt(db::Table& t, int recNo) {
    t.close();
    t.open();
    t.setRecNo(recNo);
}

const QStringList& lineInsertColumns() {
    static const QStringList columns = {
        "CNT",      "M_NO",   "L_kubun",  "M_kubun",  "S_kubun",  "BL_kubun",  "BM_kubun",
        "BS_kubun", "NAME01", "NAME02",   "NAME03",   "B_CD",     "TAN",       "J_KAZU",
        "M_KAZU",   "KIN_01", "KIN_02",   "KIN_03",   "KIN_04",   "KIN_05",    "KIN_06",
        "G_MODE",   "KAMOKU", "S_CD",     "KEISAN_1", "KEISAN_2", "KU_S_KETA", "KU_TAX",
        "KU_TAX_K", "S_NAME", "E_DATE01", "E_DATE02", "E_DATE03", "E_DATE04",  "PC_NAME"};
    return columns;
}

void insertLine(db::Query& q, const QString& table, const Bindings& values) {
    const QStringList& columns = lineInsertColumns();
    QStringList marks;
    for (const QString& c : columns) marks << ":" + c;
    runSql(q, {"Insert into " + table, "(" + columns.join(',') + ")", "values", "(" + marks.join(',') + ")"},
           values);
}

int nextLevelNumber(TDM2& dm, int level) {
    db::Query& q = *dm.IBQ_CHK;
    static const char* const kColumn[] = {"", "L_KUBUN", "M_KUBUN", "S_KUBUN"};
    const QString col = kColumn[level];
    double top = readNumber(q, {"select max(" + col + ") as N from " + sheetTableName(level)}, "N");
    QString parent;
    if (level >= 2) parent = " where L_KUBUN=" + sqlInt(dm.IBT_01->fieldByName("L_KUBUN").wholeNumber());
    if (level == 3) parent += " and M_KUBUN=" + sqlInt(dm.IBT_02->fieldByName("M_KUBUN").wholeNumber());
    top = std::max(top, readNumber(q, {"select max(" + col + ") as N from M_2W" + parent}, "N"));
    return static_cast<int>(top) + 1;
}

}  // namespace sheets
