#include "rates/totals_roll_up.h"

#include "db/query.h"
#include "db/transaction.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"

namespace rates {

namespace {

const QString kCounted = QStringLiteral("(KU_S_KETA>-999 or KU_S_KETA is null)");

QString subtotalPass(const QStringList& keys, const QString& levelWhere, const QString& rowWhere) {
    return groupedUpdateSql(keys, levelWhere + " and " + kCounted + " and G_MODE>0", "KU_S_KETA=-999 and " + rowWhere,
                            QStringLiteral("KIN_04=S.S4,KIN_03=S.S3"));
}

QString groupRowPass(int level, const QStringList& keys, const QString& childWhere, const QString& rowWhere) {
    return groupedUpdateSql(keys, childWhere + " and " + kCounted, "KAMOKU>997 and " + rowWhere,
                            sheets::parentPricesSql(level, QStringLiteral("S.S4"), QStringLiteral("S.S3")));
}

}  // namespace

QString groupedUpdateSql(const QStringList& keys, const QString& where, const QString& targets, const QString& set) {
    // The source names its keys K0, K1...: the target's own columns stay unambiguous in the conditions.
    QStringList source, match;
    for (int i = 0; i < keys.size(); ++i) {
        source << keys[i] + " as K" + QString::number(i);
        match << "T." + keys[i] + "=S.K" + QString::number(i);
    }
    return "MERGE INTO M_2W T\nUSING (select " + source.join(',') +
           ",COALESCE(sum(KIN_03),0) as S3,COALESCE(sum(KIN_04),0) as S4 from M_2W\nwhere " + where +
           "\ngroup by " + keys.join(',') + ") S\nON " + match.join(" and ") + " and " + targets +
           "\nWHEN MATCHED THEN UPDATE SET " + set;
}

void runCommitted(db::Query& writer, const QStringList& statements) {
    for (const QString& statement : statements) {
        sheets::runSql(writer, statement);
        sheets::commitOn(writer);
    }
}

QString groupAmountSql(int level, const QString& price, const QString& quantity, bool cost) {
    return sheets::lineAmountSql(level, price, quantity, cost ? gSupplierRounding : gCalcOptA);
}

QStringList rollUpPasses() {
    const QStringList lm{"L_KUBUN", "M_KUBUN"};
    const QStringList l{"L_KUBUN"};
    // Bottom-up, so every sum reads amounts the passes before it have settled.
    return {subtotalPass({"L_KUBUN", "M_KUBUN", "G_MODE"}, "S_KUBUN>0", "S_kubun>0"),
            groupRowPass(sheets::kBreakdown, lm, "S_KUBUN>0", "S_kubun=0"),
            subtotalPass({"L_KUBUN", "G_MODE"}, "M_KUBUN>0 and S_KUBUN=0", "M_kubun>0 and S_kubun=0"),
            groupRowPass(sheets::kSummary, l, "M_KUBUN>0 and S_KUBUN=0", "M_kubun=0 and S_kubun=0"),
            subtotalPass({"G_MODE"}, "M_KUBUN=0 and S_KUBUN=0", "L_kubun>0 and M_kubun=0 and S_kubun=0")};
}

void rollUpTotals(db::Query& writer) {
    db::AtomicScope scope(*writer.transaction());
    runCommitted(writer, rollUpPasses());
    scope.commit();
}

void copyToScratch(db::Query& writer) {
    db::AtomicScope scope(*writer.transaction());
    runCommitted(writer, scratchCopyStatements());
    scope.commit();
}

QStringList scratchCopyStatements() {
    return {QStringLiteral("delete from M_2X"),
            QStringLiteral("Insert into M_2X select * from M_2W order by CNT,L_kubun,M_KUBUN")};
}

}  // namespace rates
