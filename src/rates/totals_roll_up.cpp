#include "rates/totals_roll_up.h"

#include "db/field.h"
#include "db/query.h"
#include "db/transaction.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"

namespace rates {

namespace {

const QString kCounted = QStringLiteral("(KU_S_KETA>-999 or KU_S_KETA is null)");

RollUpPass pass(const QStringList& keys, const QString& where, QStringList update) {
    const QString keyList = keys.join(',');
    for (const QString& k : keys) update << "and " + k + "=:" + k;
    return {keys,
            "select " + keyList + ",sum(KIN_03) as KIN_03,sum(KIN_04) as KIN_04 from M_2W\nwhere " + where +
                "\ngroup by " + keyList + "\norder by " + keyList,
            update.join('\n')};
}

RollUpPass subtotalPass(const QStringList& keys, const QString& levelWhere, const QString& rowWhere) {
    return pass(keys, levelWhere + " and " + kCounted + " and G_MODE>0",
                {"UPDATE M_2W set KIN_04=:S4,KIN_03=:S3", "where KU_S_KETA=-999", "and " + rowWhere});
}

RollUpPass groupRowPass(int level, const QStringList& keys, const QString& childWhere,
                        const QString& rowWhere) {
    return pass(keys, childWhere + " and " + kCounted,
                {"UPDATE M_2W set " + sheets::parentPricesSql(level), "where KAMOKU>997", "and " + rowWhere});
}

}  // namespace

void runGroupedPass(db::Query& reader, db::Query& writer, const RollUpPass& p) {
    struct Group {
        std::vector<long long> keys;
        sheets::Bindings sums;
    };
    sheets::openSql(reader, {p.select});
    // Read whole before writing: the updates would otherwise change rows under the open cursor.
    std::vector<Group> groups;
    for (; !reader.eof(); reader.next()) {
        Group g;
        for (const QString& k : p.keys) g.keys.push_back(reader.fieldByName(k).wholeNumber());
        for (const auto& [field, param] : {std::pair{"KIN_03", "S3"}, {"KIN_04", "S4"}})
            if (const db::Field* f = reader.findField(QString::fromLatin1(field)))
                g.sums.emplace_back(QString::fromLatin1(param), sheets::numberOf(*f));
        groups.push_back(g);
    }
    reader.close();
    for (const Group& g : groups) {
        sheets::Bindings values = g.sums;
        for (int i = 0; i < p.keys.size(); ++i) values.emplace_back(p.keys[i], int64_t(g.keys[size_t(i)]));
        sheets::runSql(writer, {p.update}, values);
    }
    sheets::commitOn(writer);
}

QString groupAmountSql(int level, const QString& price, const QString& quantity, bool cost) {
    return sheets::lineAmountSql(level, price, quantity, cost ? gSupplierRounding : gCalcOptA);
}

std::vector<RollUpPass> rollUpPasses() {
    const QStringList lm{"L_KUBUN", "M_KUBUN"};
    const QStringList l{"L_KUBUN"};
    // Bottom-up, so every sum reads amounts the passes before it have settled.
    return {subtotalPass({"L_KUBUN", "M_KUBUN", "G_MODE"}, "S_KUBUN>0", "S_kubun>0"),
            groupRowPass(sheets::kBreakdown, lm, "S_KUBUN>0", "S_kubun=0"),
            subtotalPass({"L_KUBUN", "G_MODE"}, "M_KUBUN>0 and S_KUBUN=0", "M_kubun>0 and S_kubun=0"),
            groupRowPass(sheets::kSummary, l, "M_KUBUN>0 and S_KUBUN=0", "M_kubun=0 and S_kubun=0"),
            subtotalPass({"G_MODE"}, "M_KUBUN=0 and S_KUBUN=0", "L_kubun>0 and M_kubun=0 and S_kubun=0")};
}

void rollUpTotals(db::Query& reader, db::Query& writer) {
    db::AtomicScope scope(*writer.transaction());
    reader.close();
    for (const RollUpPass& p : rollUpPasses()) runGroupedPass(reader, writer, p);
    scope.commit();
}

void copyToScratch(db::Query& writer) {
    db::AtomicScope scope(*writer.transaction());
    for (const QString& statement : scratchCopyStatements()) {
        sheets::runSql(writer, statement);
        sheets::commitOn(writer);
    }
    scope.commit();
}

QStringList scratchCopyStatements() {
    return {QStringLiteral("delete from M_2X"),
            QStringLiteral("Insert into M_2X select * from M_2W order by CNT,L_kubun,M_KUBUN")};
}

}  // namespace rates
