#include "rates/totals_roll_up.h"

#include <vector>

#include "db/query.h"
#include "db/transaction.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"

namespace rates {

namespace {

const QString kCounted = QStringLiteral("(KU_S_KETA>-999 or KU_S_KETA is null)");

// One pass: the grouped select on the reader, one update per result row on the writer with the row's sums
// (S3, S4) and keys bound, then "COMMIT" (deferred by the scope).
struct Pass {
    QStringList keys;  // the select's key columns, bound to the update by the same names
    QString where;
    QStringList update;
};

struct Group {
    std::vector<long long> keys;
    double s3 = 0, s4 = 0;
};

void runPass(db::Query& reader, db::Query& writer, const Pass& p) {
    const QString keyList = p.keys.join(',');
    sheets::openSql(reader, {"select " + keyList + ",sum(KIN_03) as KIN_03,sum(KIN_04) as KIN_04 from M_2W",
                             "where " + p.where, "group by " + keyList, "order by " + keyList});
    // Read whole before writing: the writer's updates would otherwise move under an open cursor.
    std::vector<Group> groups;
    for (; !reader.eof(); reader.next()) {
        Group g;
        for (const QString& k : p.keys) g.keys.push_back(reader.fieldByName(k).wholeNumber());
        g.s3 = sheets::numberOf(reader.fieldByName("KIN_03"));
        g.s4 = sheets::numberOf(reader.fieldByName("KIN_04"));
        groups.push_back(g);
    }
    reader.close();
    for (const Group& g : groups) {
        sheets::Bindings values{{"S3", g.s3}, {"S4", g.s4}};
        for (int i = 0; i < p.keys.size(); ++i) values.emplace_back(p.keys[i], int64_t(g.keys[size_t(i)]));
        sheets::runSql(writer, p.update, values);
    }
    sheets::commitOn(writer);
}

Pass subtotalPass(const QStringList& keys, const QString& levelWhere, const QString& rowWhere) {
    QStringList update{"UPDATE M_2W set KIN_04=:S4,KIN_03=:S3", "where KU_S_KETA=-999", "and " + rowWhere};
    for (const QString& k : keys) update << "and " + k + "=:" + k;
    return {keys, levelWhere + " and " + kCounted + " and G_MODE>0", update};
}

Pass groupRowPass(int level, const QStringList& keys, const QString& childWhere, const QString& rowWhere) {
    const QString s4 = QStringLiteral("CAST(:S4 AS DOUBLE PRECISION)");
    const QString s3 = QStringLiteral("CAST(:S3 AS DOUBLE PRECISION)");
    QStringList update{"UPDATE M_2W set KIN_02=" + s4 + ",KIN_01=" + s3,
                       ",KIN_04=" + groupAmountSql(level, s4, "M_KAZU", false),
                       ",KIN_03=" + groupAmountSql(level, s3, "J_KAZU", true), "where KAMOKU>997",
                       "and " + rowWhere};
    for (const QString& k : keys) update << "and " + k + "=:" + k;
    return {keys, childWhere + " and " + kCounted, update};
}

}  // namespace

QString groupAmountSql(int level, const QString& price, const QString& quantity, bool cost) {
    const int priceUnit = cost ? gSupplierRounding : gCalcOptA;
    return "(CASE WHEN COALESCE(" + quantity + ",0)=0 THEN " + price + " ELSE " +
           sheets::lineAmountSql(level, price, quantity, priceUnit) + " END)";
}

void rollUpTotals(db::Query& reader, db::Query& writer) {
    db::AtomicScope scope(*writer.transaction());
    reader.close();
    const QStringList lm{"L_KUBUN", "M_KUBUN"};
    const QStringList l{"L_KUBUN"};
    // Bottom-up, so every sum reads amounts the passes before it have settled.
    runPass(reader, writer, subtotalPass({"L_KUBUN", "M_KUBUN", "G_MODE"}, "S_KUBUN>0", "S_kubun>0"));
    runPass(reader, writer, groupRowPass(sheets::kBreakdown, lm, "S_KUBUN>0", "S_kubun=0"));
    runPass(reader, writer, subtotalPass({"L_KUBUN", "G_MODE"}, "M_KUBUN>0 and S_KUBUN=0", "M_kubun>0 and S_kubun=0"));
    runPass(reader, writer, groupRowPass(sheets::kSummary, l, "M_KUBUN>0 and S_KUBUN=0", "M_kubun=0 and S_kubun=0"));
    runPass(reader, writer,
            subtotalPass({"G_MODE"}, "M_KUBUN=0 and S_KUBUN=0", "L_kubun>0 and M_kubun=0 and S_kubun=0"));
    scope.commit();
}

void copyToScratch(db::Query& writer) {
    db::AtomicScope scope(*writer.transaction());
    sheets::runSql(writer, QStringLiteral("delete from M_2X"));
    sheets::commitOn(writer);
    sheets::runSql(writer, QStringLiteral("Insert into M_2X select * from M_2W order by CNT,L_kubun,M_KUBUN"));
    sheets::commitOn(writer);
    scope.commit();
}

}  // namespace rates
