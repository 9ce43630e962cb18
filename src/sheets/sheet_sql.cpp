#include "sheets/sheet_sql.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <QHash>

#include "common/number_text.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/error_text.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_screen.h"
#include "sheets/work_state.h"
#include "ui/dispatch.h"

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
    try {
        database.disconnect();
    } catch (const db::Error& e) {
        // The other transactions could not be ended on a lost connection: the server has rolled back what
        // they held, and the detach has run.
        if (!db::isConnectionFailure(e)) throw;
    }
    database.connect();
    tx.setActive(true);
}

double checkedAmount(double v) {
    // "INF" or "NAN" would reach the statement as a column name, or the column as no amount; nothing is
    // written.
    if (!std::isfinite(v))
        throw std::range_error(
            QStringLiteral(u"計算結果が数値の範囲を超えました。数量と単価を確かめてください。")
                .toStdString());
    return v;
}

QString sqlNumber(double v) { return text::floatToStr(checkedAmount(v)); }

bool sameNumber(const db::Value& a, const db::Value& b) {
    if (db::isNullValue(a) || db::isNullValue(b)) return db::isNullValue(a) && db::isNullValue(b);
    auto number = [](const db::Value& v) {
        if (auto* d = std::get_if<double>(&v)) return *d;
        if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
        return std::numeric_limits<double>::quiet_NaN();
    };
    return number(a) == number(b);
}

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

void openSql(db::Query& q, const QStringList& lines, const Bindings& values) {
    q.close();
    q.sql().setText(lines.join("\n"));
    for (const auto& [name, value] : values) q.paramByName(name).setValue(value);
    q.open();
}

double readNumber(db::Query& q, const QStringList& lines, const QString& field, const Bindings& values) {
    openSql(q, lines, values);
    const double v = numberOf(q.fieldByName(field));
    q.close();
    return v;
}

bool hasRows(db::Query& q, const QStringList& lines, const Bindings& values) {
    openSql(q, lines, values);
    const bool any = !q.isEmpty();
    q.close();
    return any;
}

namespace {

QStringList sheetTotalsSql(int level, const QString& sum03, const QString& sum04, const QString& where) {
    return {"select " + sum03 + " as KIN_03," + sum04 + " as KIN_04", "from m_2w" + QString::number(level),
            where};
}

void showTotalsOf(TDM2& dm, int level, const QStringList& select) {
    db::Query& q = *dm.IBQ_CHK;
    openSql(q, select);
    const QString estimate = totalText(numberOf(q.fieldByName("KIN_04")));
    const QString cost = totalText(numberOf(q.fieldByName("KIN_03")));
    q.close();
    dm.screen().showTotals(level, estimate, cost);
}

}  // namespace

QStringList lineTotalsSql(int level) {
    return sheetTotalsSql(level, "sum(COALESCE(KIN_03,0))", "sum(COALESCE(KIN_04,0))",
                          "where KU_S_KETA >=0 or KU_S_KETA is null");
}

void showSheetTotals(TDM2& dm, int level, const QString& sum03, const QString& sum04, const QString& where) {
    showTotalsOf(dm, level, sheetTotalsSql(level, sum03, sum04, where));
}

void showSheetTotals(TDM2& dm, int level) {
    showSheetTotals(dm, level, "sum(KIN_03)", "sum(KIN_04)", "where KU_S_KETA >-999 or KU_S_KETA is null");
}

void showLineTotals(TDM2& dm, int level) { showTotalsOf(dm, level, lineTotalsSql(level)); }

namespace {

void commitAndContinue(TDM2& dm, bool shared) {
    std::vector<db::Transaction*> txs;
    auto add = [&txs](db::Transaction* tx) {
        if (tx && std::find(txs.begin(), txs.end(), tx) == txs.end()) txs.push_back(tx);
    };
    add(dm.localTransaction());
    for (db::Query* q : {dm.IBQ_touroku2_3, shared ? dm.IBQ_touroku : nullptr})
        if (q) add(q->transaction());
    for (db::Transaction* tx : txs) {
        if (tx->inAtomicScope()) continue;
        try {
            tx->commitAndContinue();
        } catch (const std::exception& e) {
            // The work stays in the transaction (its box says so); the next commit stores it.
            dm.screen().reportFailure(ui::errorMessage(e));
        }
    }
}

}  // namespace

void commitEditorWork(TDM2& dm) {
    try {
        noteActiveSheet(dm);
    } catch (const std::exception& e) {
        // The sheet shown is recorded at the next page change; until then a restart brings back the one
        // before.
        dm.screen().reportFailure(ui::errorMessage(e));
    }
    commitAndContinue(dm, true);
}

void commitLocalWork(TDM2& dm) { commitAndContinue(dm, false); }

void ensureLocalConnection(TDM2& dm) {
    db::Transaction* tx = dm.localTransaction();
    if (tx->active()) return;
    dm.localDatabase()->connect();
    tx->setActive(true);
}

bool findLine(db::Table& t, const std::vector<std::pair<QString, int>>& keys) {
    const int before = t.isEmpty() ? 0 : t.recNo();
    int found = 0, matches = 0;
    for (t.first(); !t.eof(); t.next()) {
        bool all = true;
        for (const auto& [field, value] : keys) all = all && t.fieldByName(field).wholeNumber() == value;
        if (!all) continue;
        if (++matches > 1) break;
        found = t.recNo();
    }
    if (matches != 1) {
        if (before > 0) t.setRecNo(before);
        return false;
    }
    t.setRecNo(found);
    return true;
}

void whileControlsHeld(db::Dataset& d, const std::function<void()>& work) {
    d.disableControls();
    try {
        work();
    } catch (...) {
        d.enableControls();
        throw;
    }
    d.enableControls();
}

void reopenAt(db::Table& t, int recNo) {
    // The controls learn of the reopen once, on its current row: a grid relays out its rows and the bound
    // edits take their texts once instead of emptying and filling at the close, the open and the move.
    whileControlsHeld(t, [&] {
        t.close();
        t.open();
        t.setRecNo(recNo);
    });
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

namespace {

// The insert statement of a line table, one named placeholder per column in column order.
const QString& lineInsertText(const QString& table) {
    static QHash<QString, QString> texts;
    auto it = texts.find(table);
    if (it != texts.end()) return *it;
    const QStringList& columns = lineInsertColumns();
    QStringList marks;
    for (const QString& c : columns) marks << ":" + c;
    return *texts.insert(table, QStringList{"Insert into " + table, "(" + columns.join(',') + ")", "values",
                                            "(" + marks.join(',') + ")"}
                                    .join('\n'));
}

// The position of each column in the insert's parameters, by its name as the column list spells it and in
// upper case; a name spelt otherwise is looked up in upper case.
int insertPosition(const QString& column) {
    static const QHash<QString, int> positions = [] {
        QHash<QString, int> h;
        const QStringList& columns = lineInsertColumns();
        for (int i = 0; i < columns.size(); ++i) {
            h.insert(columns[i], i);
            h.insert(columns[i].toUpper(), i);
        }
        return h;
    }();
    if (const auto exact = positions.constFind(column); exact != positions.constEnd()) return *exact;
    const auto it = positions.constFind(column.toUpper());
    if (it == positions.constEnd()) throw db::Error(QStringLiteral("Parameter '%1' not found").arg(column));
    return *it;
}

}  // namespace

void insertLine(db::Query& q, const QString& table, const Bindings& values) {
    // Lines are inserted one after another: the statement is set and prepared once, the values bound by
    // position (a column without a value is null).
    const QString& text = lineInsertText(table);
    q.close();
    if (q.sql().text() != text) q.sql().setText(text);
    for (int i = 0; i < q.paramCount(); ++i) q.param(i).clear();
    for (const auto& [name, value] : values) q.param(insertPosition(name)).setValue(value);
    q.execSQL();
}

void prepareInsertLineAhead(db::Query& q, const QString& table) { q.prepareAhead({lineInsertText(table)}); }

int nextLevelNumber(TDM2& dm, int level) {
    db::Query& q = *dm.IBQ_CHK;
    static const char* const kColumn[] = {"", "L_KUBUN", "M_KUBUN", "S_KUBUN"};
    const QString col = kColumn[level];
    double top = readNumber(q, {"select max(" + col + ") as N from " + sheetTableName(level)}, "N");
    // The parent's numbers are bound, so each level's statements keep one text.
    QString parent;
    Bindings parents;
    if (level >= 2) {
        parent = " where L_KUBUN=:L";
        parents.emplace_back("L", int64_t(dm.IBT_01->fieldByName("L_KUBUN").wholeNumber()));
    }
    if (level == 3) {
        parent += " and M_KUBUN=:M";
        parents.emplace_back("M", int64_t(dm.IBT_02->fieldByName("M_KUBUN").wholeNumber()));
    }
    top = std::max(top, readNumber(q, {"select max(" + col + ") as N from M_2W" + parent}, "N", parents));
    return static_cast<int>(top) + 1;
}

}  // namespace sheets
