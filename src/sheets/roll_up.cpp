#include "sheets/roll_up.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "db/query.h"
#include "db/table.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_sql.h"

namespace sheets {

namespace {

const QString kNotSubtotal = QStringLiteral("(KU_S_KETA>=0 or KU_S_KETA is null)");

struct Sums {
    double estimate = 0;  // sum of KIN_04
    double cost = 0;      // sum of KIN_03
};

Sums readSums(db::Query& q, const QStringList& lines) {
    openSql(q, lines);
    Sums s{numberOf(q.fieldByName("KIN_02")), numberOf(q.fieldByName("KIN_01"))};
    q.close();
    return s;
}

// A parent line takes the sums as unit prices, and its own quantities times them as amounts (none while it
// has no quantity: the amount the sheets show it with).
QStringList priceParentSql(int level, const QString& where) {
    return {"UPDATE M_2W set " + parentPricesSql(level), where};
}

void priceParent(db::Query& q, int level, const Sums& s, const QString& where) {
    runSql(q, priceParentSql(level, where), {{"S4", s.estimate}, {"S3", s.cost}});
}

// A CNT for a line added at the end of a sheet table: 99999, or above the sheet's largest.
int endCnt(TDM2& dm, const QString& table) {
    const double top = readNumber(*dm.IBQ_CHK, {"select max(CNT) as CNT from " + table}, "CNT");
    return std::max(99999, static_cast<int>(top) + 1);
}

// The statement texts the write-backs run the same at every page change, whatever the sheets hold.
QStringList subtotalRowsOfSql(const QString& levelFilter) {
    return {"select first 1 * from M_2W where KU_S_KETA=-999 and " + levelFilter};
}
const QString kBreakdownLevel = QStringLiteral("L_KUBUN>0 and M_KUBUN>0 and S_KUBUN=0");
const QString kSummaryLevel = QStringLiteral("L_KUBUN>0 and M_KUBUN=0");

QStringList followQuantitySql(const QString& table) {
    return {"UPDATE " + table +
            " set J_KAZU=M_KAZU where E_DATE02 is null and E_DATE03 is null and J_KAZU is distinct "
            "from M_KAZU"};
}

QStringList settleAmountsSql(int level) {
    const QString table = sheetTableName(level);
    const QString cost = costAmountSql(level), estimate = estimateAmountSql(level);
    return {"UPDATE " + table + " set KIN_03=" + cost + ",KIN_04=" + estimate,
            "where (KU_S_KETA>=0 or KU_S_KETA is null)",
            "and (KIN_03 is distinct from " + cost + " or KIN_04 is distinct from " + estimate + ")"};
}

QStringList hasSubtotalRowsSql(const QString& table) {
    return {"select first 1 * from " + table + " where KU_S_KETA=-999"};
}
QStringList linesFromBottomSql(const QString& table) {
    return {"select CNT,KU_S_KETA,G_MODE from " + table + " order by CNT desc"};
}
QStringList setGroupSql(const QString& table) {
    return {"UPDATE " + table + " set G_MODE=:G WHERE CNT>=:LOW and CNT<=:HIGH"};
}
QStringList groupSumsSql(const QString& table) {
    return {"select G_MODE,sum(KIN_03) as KIN_03,sum(KIN_04) as KIN_04 from " + table,
            "where G_MODE>0 and (KU_S_KETA is null or KU_S_KETA>-999)", "group by G_MODE"};
}
QStringList setGroupSumsSql(const QString& table) {
    return {"UPDATE " + table + " set KIN_03=:S3, KIN_04=:S4", "WHERE KU_S_KETA=-999 and G_MODE=:G"};
}

// The subtotal rows of M_2W at one level take the sums of their groups; a group without members keeps its
// sums. keys: the columns a group is told apart by besides G_MODE.
void sumSubtotalRows(TDM2& dm, const QString& levelFilter, const QStringList& keys) {
    db::Query& chk = *dm.IBQ_CHK;
    if (!hasRows(chk, subtotalRowsOfSql(levelFilter))) return;
    const QString keyList = keys.isEmpty() ? QString() : keys.join(',') + ",";
    openSql(chk, {"select " + keyList + "G_MODE,sum(KIN_03) as KIN_03,sum(KIN_04) as KIN_04 from M_2W",
                  "where G_MODE>0 and (KU_S_KETA is null or KU_S_KETA>-999)", "and " + levelFilter,
                  "group by " + keyList + "G_MODE"});
    struct Group {
        std::vector<int> keys;
        int g;
        double s3, s4;
    };
    std::vector<Group> groups;
    for (; !chk.eof(); chk.next()) {
        Group gr{{},
                 chk.fieldByName("G_MODE").wholeNumber(),
                 numberOf(chk.fieldByName("KIN_03")),
                 numberOf(chk.fieldByName("KIN_04"))};
        for (const QString& k : keys) gr.keys.push_back(chk.fieldByName(k).wholeNumber());
        groups.push_back(gr);
    }
    chk.close();
    QStringList update{"UPDATE M_2W set KIN_03=:S3, KIN_04=:S4", "WHERE KU_S_KETA=-999 and G_MODE=:G",
                       "and " + levelFilter};
    for (const QString& k : keys) update << "and " + k + "=:" + k;
    for (const Group& gr : groups) {
        Bindings values{{"S3", gr.s3}, {"S4", gr.s4}, {"G", int64_t(gr.g)}};
        for (size_t i = 0; i < gr.keys.size(); ++i) values.emplace_back(keys[int(i)], int64_t(gr.keys[i]));
        runSql(*dm.IBQ_touroku2, update, values);
    }
    commitOn(*dm.IBQ_touroku2);
}

}  // namespace

void settleSheetAmounts(TDM2& dm, int level, bool followQuantity) {
    const QString table = sheetTableName(level);
    db::Query& q = *dm.IBQ_touroku2;
    // Only the lines whose values change are written: a sheet whose lines already hold them leaves no new
    // record versions.
    if (followQuantity) runSql(q, followQuantitySql(table));
    runSql(q, settleAmountsSql(level));
    commitOn(q);
}

void numberSubtotalGroups(TDM2& dm, int level) {
    const QString table = sheetTableName(level);
    db::Query& chk = *dm.IBQ_CHK;
    if (!hasRows(chk, hasSubtotalRowsSql(table))) return;
    // Every line takes the group of the nearest subtotal row at or below it (0 below the last one): one
    // UPDATE per run of lines of one group.
    openSql(chk, linesFromBottomSql(table));
    struct Run {
        int low, high, group;
    };
    std::vector<Run> runs;
    int g = 0;
    for (; !chk.eof(); chk.next()) {
        if (chk.fieldByName("KU_S_KETA").wholeNumber() == -999) g = chk.fieldByName("G_MODE").wholeNumber();
        const int cnt = chk.fieldByName("CNT").wholeNumber();
        if (runs.empty() || runs.back().group != g)
            runs.push_back({cnt, cnt, g});
        else
            runs.back().low = cnt;
    }
    chk.close();
    db::Query& q = *dm.IBQ_touroku2;
    for (const Run& r : runs)
        runSql(q, setGroupSql(table),
               {{"G", int64_t(r.group)}, {"LOW", int64_t(r.low)}, {"HIGH", int64_t(r.high)}});
    commitOn(q);

    openSql(chk, groupSumsSql(table));
    std::vector<std::pair<int, std::pair<double, double>>> sums;
    for (; !chk.eof(); chk.next())
        sums.push_back({chk.fieldByName("G_MODE").wholeNumber(),
                        {numberOf(chk.fieldByName("KIN_03")), numberOf(chk.fieldByName("KIN_04"))}});
    chk.close();
    for (const auto& [group, s] : sums)
        runSql(q, setGroupSumsSql(table), {{"S3", s.first}, {"S4", s.second}, {"G", int64_t(group)}});
    commitOn(q);
}

namespace {

// The statements of the roll-up of a breakdown line's detail lines that depend only on that line.
struct DetailRollUpSql {
    QString breakdownLine;
    QString summaryLine;
    QStringList detailSums, hasBreakdownLine, quantityOne, costQuantityOne, unitSet, breakdownSums;
};

DetailRollUpSql detailRollUpSql(int largeCode, int middleCode) {
    const QString L = sqlInt(largeCode), M = sqlInt(middleCode);
    DetailRollUpSql s;
    s.breakdownLine = "WHERE L_kubun=" + L + " AND M_KUBUN=" + M + " AND S_kubun=0";
    s.summaryLine = "WHERE L_kubun=" + L + " and M_KUBUN=0 and S_KUBUN=0";
    s.detailSums = {"select sum(KIN_04) as KIN_02,sum(KIN_03) as KIN_01 from M_2W",
                    "where " + kNotSubtotal + " and (M_KAZU<>0 or J_KAZU<>0) and L_kubun=" + L +
                        " AND M_KUBUN=" + M + " AND S_kubun>0"};
    s.hasBreakdownLine = {"select first 1 * from m_2w", s.breakdownLine};
    s.quantityOne = {"UPDATE M_2W set M_KAZU=1", s.breakdownLine + " and (M_KAZU is null or M_KAZU=0)"};
    s.costQuantityOne = {"UPDATE M_2W set J_KAZU=1", s.breakdownLine + " and (J_KAZU is null or J_KAZU=0)"};
    s.unitSet = {"UPDATE M_2W set TAN='式'  " + s.breakdownLine + " and (TAN is null or TAN='')"};
    s.breakdownSums = {"select sum(KIN_04) as KIN_02,sum(KIN_03) as KIN_01 from M_2W",
                       "where " + kNotSubtotal + " and L_kubun=" + L + " AND M_KUBUN>0 AND S_kubun=0"};
    return s;
}

}  // namespace

void prepareDetailRollUpAhead(TDM2& dm, int largeCode, int middleCode) {
    const DetailRollUpSql s = detailRollUpSql(largeCode, middleCode);
    dm.IBQ_CHK->prepareAhead(s.detailSums);
    dm.IBQ_touroku2_2->prepareAhead(s.hasBreakdownLine);
    for (const QStringList* update : {&s.quantityOne, &s.costQuantityOne, &s.unitSet})
        dm.IBQ_touroku2->prepareAhead(*update);
    dm.IBQ_touroku2->prepareAhead(priceParentSql(kBreakdown, s.breakdownLine));
    dm.IBQ_touroku2->prepareAhead(priceParentSql(kSummary, s.summaryLine));
    dm.IBQ_CHK->prepareAhead(s.breakdownSums);
}

void rollUpDetailLines(TDM2& dm, int largeCode, int middleCode) {
    const QString L = sqlInt(largeCode), M = sqlInt(middleCode);
    const DetailRollUpSql sql = detailRollUpSql(largeCode, middleCode);
    const QString& breakdownLine = sql.breakdownLine;
    db::Query& q = *dm.IBQ_touroku2;
    const Sums details = readSums(*dm.IBQ_CHK, sql.detailSums);

    if (!hasRows(*dm.IBQ_touroku2_2, sql.hasBreakdownLine)) {
        const Bindings line{{"CNT", int64_t(endCnt(dm, "M_2W2"))},
                            {"NAME01", QStringLiteral("集計")},
                            {"L_kubun", int64_t(largeCode)},
                            {"M_kubun", int64_t(middleCode)},
                            {"S_kubun", int64_t(0)}};
        insertLine(q, "M_2W", line);
        commitOn(q);
        if (!hasRows(*dm.IBQ_touroku2_2,
                     {"select first 1 * from M_2W2 where L_kubun=" + L + " and M_kubun=" + M})) {
            insertLine(q, "M_2W2", line);
            commitOn(q);
        }
    }

    // The breakdown line reads as one set (1 "式") where it has no quantity or unit, and is priced at
    // those quantities.
    runSql(q, sql.quantityOne);
    runSql(q, sql.costQuantityOne);
    runSql(q, sql.unitSet);
    priceParent(q, kBreakdown, details, breakdownLine);
    commitOn(q);

    // The summary line keeps its quantities, empty ones included.
    priceParent(q, kSummary, readSums(*dm.IBQ_CHK, sql.breakdownSums), sql.summaryLine);
    commitOn(q);

    sumSubtotalRows(dm, kBreakdownLevel, {"L_KUBUN"});
    sumSubtotalRows(dm, kSummaryLevel, {});
}

void rollUpBreakdown(TDM2& dm, int largeCode) {
    const QString L = sqlInt(largeCode);
    const QString summaryLine = "WHERE L_kubun=" + L + " AND M_KUBUN=0 AND S_kubun=0";
    db::Query& q = *dm.IBQ_touroku2;
    const Sums lines =
        readSums(*dm.IBQ_CHK, {"select sum(KIN_04) as KIN_02,sum(KIN_03) as KIN_01 from M_2W",
                               "where L_kubun=" + L + " AND " + kNotSubtotal +
                                   " AND M_KUBUN>0 AND S_kubun=0 and (M_KAZU<>0 or J_KAZU<>0)"});

    if (!hasRows(*dm.IBQ_touroku2_2, {"select first 1 * from m_2w", summaryLine})) {
        const Bindings line{{"CNT", int64_t(endCnt(dm, "M_2W1"))},
                            {"NAME01", QStringLiteral("内訳")},
                            {"L_kubun", int64_t(largeCode)},
                            {"M_kubun", int64_t(0)},
                            {"S_kubun", int64_t(0)}};
        insertLine(q, "M_2W", line);
        commitOn(q);
        insertLine(q, "M_2W1", line);
        commitOn(q);
    }

    // One set where the summary line has no quantity or unit, priced at those quantities.
    runSql(q, {"UPDATE M_2W set M_KAZU=1", summaryLine + " and (M_KAZU is null or M_KAZU=0)"});
    runSql(q, {"UPDATE M_2W set J_KAZU=1", summaryLine + " and (J_KAZU is null or J_KAZU=0)"});
    runSql(q, "UPDATE M_2W set TAN='式'  " + summaryLine + " and (TAN='' or TAN is null)");
    priceParent(q, kSummary, lines, summaryLine);
    runSql(q, "UPDATE M_2W set KAMOKU=9999,BS_kubun=0 " + summaryLine + " and KAMOKU<>777");
    purgeEmptyLines(dm, false);
    commitOn(q);

    const bool named = hasRows(*dm.IBQ_CHK, {"select first 1 * from m_2w",
                                             "where L_kubun=" + L +
                                                 " AND M_KUBUN>0 AND S_kubun=0 and (NAME01 is not null or "
                                                 "NAME02 is not null)"});
    const QString mark = named ? "9999" : "0";
    const QString rest = " WHERE L_kubun=" + L + " AND M_KUBUN=0 AND S_kubun=0 and KAMOKU<>777";
    runSql(q, "UPDATE M_2W set KAMOKU=" + mark + rest);
    runSql(q, "UPDATE M_2W1 set KAMOKU=" + mark + rest);
    if (!named) {
        dm.IBT_01->edit();
        dm.IBT_01->fieldByName("KAMOKU").setText("0");
    }
    commitOn(q);

    sumSubtotalRows(dm, kSummaryLevel, {});
}

void prepareRollUpAhead(TDM2& dm) {
    db::Query& q = *dm.IBQ_touroku2;
    db::Query& chk = *dm.IBQ_CHK;
    for (int level = kSummary; level <= kDetail; ++level) {
        const QString table = sheetTableName(level);
        if (level != kSummary) q.prepareAhead(followQuantitySql(table));
        q.prepareAhead(settleAmountsSql(level));
        chk.prepareAhead(hasSubtotalRowsSql(table));
        chk.prepareAhead(linesFromBottomSql(table));
        chk.prepareAhead(groupSumsSql(table));
        q.prepareAhead(setGroupSql(table));
        q.prepareAhead(setGroupSumsSql(table));
    }
    for (const QString& levelFilter : {kBreakdownLevel, kSummaryLevel})
        chk.prepareAhead(subtotalRowsOfSql(levelFilter));
}

void purgeEmptyLines(TDM2& dm, bool unitCounts) {
    runSql(*dm.IBQ_touroku2,
           QStringLiteral("DELETE FROM M_2W WHERE %1NAME03 is null and NAME01 is null and NAME02 "
                          "is null and (KIN_01 is null or KIN_01=0) and (KIN_02 is null or "
                          "KIN_02=0) and (M_KAZU is null or M_KAZU=0) and (J_KAZU is null or "
                          "J_KAZU=0)")
               .arg(unitCounts ? " TAN is null and " : ""));
}

}  // namespace sheets
