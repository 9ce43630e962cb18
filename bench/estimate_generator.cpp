#include "estimate_generator.h"

#include <cmath>

#include <QDir>

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "schema/schema.h"

namespace benchdata {

const std::vector<schema::Column>& m2wColumns() { return schema::lineColumns(schema::LineTable::M2W); }

QStringList m2wCreateLines() { return schema::createLines(QStringLiteral("M_2W"), m2wColumns()); }

void createEmptyLineDatabase(const QString& path, bool withIndexes) {
    db::Database d;
    d.setDatabaseName(path);
    d.setCreatedPageSize(schema::kWorkingPageSize);
    d.createDatabase();
    db::Transaction tx(&d);
    db::Query q(&d, &tx);
    for (const QString& line : m2wCreateLines()) q.sql().add(line);
    q.execSQL();
    if (withIndexes) schema::ensureLineIndexes(q);
    d.disconnect();
}

QString m2wInsertText() {
    QStringList names, marks;
    for (const schema::Column& c : m2wColumns()) {
        names << c.name;
        marks << "?";
    }
    return "INSERT INTO M_2W (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")";
}

namespace {

enum Col {
    CNT,
    M_NO,
    L_KUBUN,
    M_KUBUN,
    S_KUBUN,
    BL_KUBUN,
    BM_KUBUN,
    BS_KUBUN,
    S_KETA,
    NAME01,
    NAME02,
    NAME03,
    B_CD,
    TAN,
    J_KAZU,
    M_KAZU,
    KIN_01,
    KIN_02,
    KIN_03,
    KIN_04,
    KIN_05,
    KIN_06,
    G_MODE,
    KAMOKU,
    S_CD,
    KEISAN_1,
    KEISAN_2,
    KU_S_KETA,
    KU_TAX,
    KU_TAX_K,
    S_NAME,
    E_DATE01,
    E_DATE02,
    E_DATE03,
    E_DATE04,
    PC_NAME,
    kColumns
};

double cut(double v) { return v >= 0 ? std::floor(v + 0.0001) : std::ceil(v - 0.0001); }

std::vector<db::Value> blank(int cnt) {
    std::vector<db::Value> v(kColumns);
    v[CNT] = int64_t{cnt};
    v[M_NO] = int64_t{1};
    v[S_KETA] = int64_t{2};
    v[NAME03] = QString();
    v[G_MODE] = 0.0;
    v[KEISAN_1] = QString();
    v[KEISAN_2] = QString();
    v[KU_S_KETA] = int64_t{2};
    v[KU_TAX] = int64_t{0};
    v[KU_TAX_K] = int64_t{0};
    const text::DateTime day = text::DateTime::fromYmd(2024, 4, 1);
    v[E_DATE01] = day;
    v[PC_NAME] = QString("BENCH-PC");
    return v;
}

// A summary (m = 0) or breakdown line; its prices are filled from its children later.
void parentLine(std::vector<db::Value>& v, int l, int m, int bs, int kamoku) {
    v[L_KUBUN] = int64_t{l};
    v[M_KUBUN] = int64_t{m};
    v[S_KUBUN] = int64_t{0};
    v[BS_KUBUN] = int64_t{bs};
    v[TAN] = QString("式");
    v[J_KAZU] = v[M_KAZU] = 1.0;
    v[KIN_01] = v[KIN_02] = v[KIN_03] = v[KIN_04] = 0.0;
    v[KAMOKU] = int64_t{kamoku};
}

void addAmounts(std::vector<db::Value>& parent, const std::vector<db::Value>& child) {
    parent[KIN_01] = std::get<double>(parent[KIN_01]) + std::get<double>(child[KIN_03]);
    parent[KIN_02] = std::get<double>(parent[KIN_02]) + std::get<double>(child[KIN_04]);
    parent[KIN_03] = parent[KIN_01];
    parent[KIN_04] = parent[KIN_02];
}

}  // namespace

std::vector<std::vector<db::Value>> estimateLines(int n, int perSummary) {
    std::vector<std::vector<db::Value>> lines;
    lines.reserve(n);
    int breakdown = -1;
    int l = 0, m = 0, s = 0;
    for (int i = 0; i < n; ++i) {
        std::vector<db::Value> v = blank(i + 1);
        const int work = 100 + l % 20;
        v[BL_KUBUN] = int64_t{work / 100};
        v[BM_KUBUN] = int64_t{work % 100};
        if (i % perSummary == 0) {
            ++l;
            m = s = 0;
            parentLine(v, l, 0, 0, 9999);
            v[NAME01] = QStringLiteral("第%1号 工事").arg(l);
            v[NAME02] = QString("");
            lines.push_back(std::move(v));
            breakdown = -1;
            continue;
        }
        if (i % perSummary % 10 == 1) {
            ++m;
            s = 0;
            parentLine(v, l, m, i + 1, 9998);  // position on breakdown lines
            v[NAME01] = QStringLiteral("内訳 %1-%2 ㈱山田建設 施工").arg(l).arg(m);
            v[NAME02] = QString("一式");
            lines.push_back(std::move(v));
            breakdown = i;
            continue;
        }
        ++s;
        // The last detail line of every fifth breakdown line is a subtotal row over the lines above it.
        if (m % 5 == 1 && i % perSummary % 10 == 0) {
            v[L_KUBUN] = int64_t{l};
            v[M_KUBUN] = int64_t{m};
            v[S_KUBUN] = int64_t{s};
            v[BS_KUBUN] = int64_t{9999};
            v[NAME01] = QStringLiteral("－－－－");
            v[NAME02] = QStringLiteral("小計");
            v[KU_S_KETA] = int64_t{-999};
            v[G_MODE] = double(m);
            double k3 = 0, k4 = 0;
            for (size_t c = breakdown + 1; c < lines.size(); ++c) {
                lines[c][G_MODE] = double(m);
                k3 += std::get<double>(lines[c][KIN_03]);
                k4 += std::get<double>(lines[c][KIN_04]);
            }
            v[KIN_03] = k3;
            v[KIN_04] = k4;
            lines.push_back(std::move(v));
            continue;
        }
        const double qty = 1 + (i % 7) * 2.5;
        const double price = 1200 + (i % 13) * 350;
        const double cost = std::floor(price * 0.8);
        v[L_KUBUN] = int64_t{l};
        v[M_KUBUN] = int64_t{m};
        v[S_KUBUN] = int64_t{s};
        v[BS_KUBUN] = int64_t{1000 + i % 500};  // material number
        v[NAME01] = QStringLiteral("材料 %1 ｶﾀｶﾅ 規格").arg(i % 500);
        v[NAME02] = QStringLiteral("W%1×H%2").arg(100 + i % 50).arg(200 + i % 30);
        v[B_CD] = QStringLiteral("B%1").arg(i % 500, 5, 10, QChar('0'));
        v[TAN] = QString(i % 3 == 0 ? "m2" : i % 3 == 1 ? "本" : "ｍ");
        v[J_KAZU] = qty;
        v[M_KAZU] = qty;
        v[KIN_01] = cost;
        v[KIN_02] = price;
        v[KIN_03] = cut(qty * cost);
        v[KIN_04] = cut(qty * price);
        v[KAMOKU] = int64_t{100 + i % 30};
        v[S_CD] = int64_t{i % 40};
        v[S_NAME] = QStringLiteral("仕入先%1").arg(i % 40);
        // Lines with a check date or a change date keep a cost quantity of their own.
        if (i % 7 == 3) {
            v[E_DATE03] = text::DateTime::fromYmd(2024, 5, 1 + i % 28);
            v[J_KAZU] = qty + 1;
            v[KIN_03] = cut((qty + 1) * cost);
        }
        if (i % 13 == 5) v[E_DATE02] = text::DateTime::fromYmd(2024, 6, 1 + i % 28);
        if (breakdown >= 0) addAmounts(lines[breakdown], v);
        lines.push_back(std::move(v));
    }
    // Summary lines carry the sums of their breakdown lines.
    auto isLine = [&lines](size_t i, int64_t kamoku) {  // subtotal rows have no account item
        const auto* k = std::get_if<int64_t>(&lines[i][KAMOKU]);
        return k && *k == kamoku;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!isLine(i, 9998)) continue;
        for (size_t p = i; p-- > 0;)
            if (isLine(p, 9999)) {
                addAmounts(lines[p], lines[i]);
                break;
            }
    }
    return lines;
}

void insertLines(db::Database& d, const std::vector<std::vector<db::Value>>& lines) {
    db::Transaction tx(&d);
    tx.setParams({"read_committed, rec_version, nowait"});
    db::Query q(&d, &tx);
    QStringList names;
    for (const schema::Column& c : m2wColumns()) names << QString(":") + c.name;
    QStringList cols;
    for (const schema::Column& c : m2wColumns()) cols << c.name;
    q.sql().setText("INSERT INTO M_2W (" + cols.join(", ") + ") VALUES (" + names.join(", ") + ")");
    for (const auto& line : lines) {
        for (int i = 0; i < kColumns; ++i) q.param(i).setValue(line[i]);
        q.execSQL();
    }
    q.sql().setText("COMMIT");
    q.execSQL();
}

void enterWorkArea(const QString& root) {
    QDir(root).mkpath(QStringLiteral("exe"));
    QDir::setCurrent(QDir(root).filePath(QStringLiteral("exe")));
}

QString makeWorkArea(const QString& root, int lines, int perSummary) {
    QDir dir(root);
    for (const char* sub : {"exe", "LOCAL", "LOCAL/mitumori", "BACK_UP"}) dir.mkpath(sub);
    db::Database d;
    d.setDatabaseName(dir.filePath("LOCAL/TAKUMO_M.fdb"));
    d.setParams({"user_name=SYSDBA", "password=masterkey"});
    d.setCreatedPageSize(schema::kWorkingPageSize);
    d.createDatabase();
    {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        for (const QString& line : m2wCreateLines()) q.sql().add(line);
        q.execSQL();
    }
    insertLines(d, estimateLines(lines, perSummary));
    d.disconnect();
    return dir.filePath("LOCAL/TAKUMO_M.fdb");
}

void addWorkingTables(db::Query& q) {
    for (schema::LineTable t : {schema::LineTable::M2X, schema::LineTable::M2X2})
        schema::createLineTable(q, t);
    for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
    schema::ensureLineIndexes(q);
    q.close();
    q.sql().setText(QStringLiteral("UPDATE M_2W set E_DATE04=null"));
    q.execSQL();
    q.sql().setText(QStringLiteral("COMMIT"));
    q.execSQL();
}

}  // namespace benchdata
