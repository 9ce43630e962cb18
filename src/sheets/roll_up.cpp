#include "sheets/roll_up.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "db/query.h"
#include "db/table.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/line_limit.h"
#include "sheets/sheet_sql.h"

namespace sheets {

namespace {

const QString kNotSubtotal = QStringLiteral("(KU_S_KETA>=0 or KU_S_KETA is null)");

struct Sums {
    double estimate = 0;  // sum of KIN_04
    double cost = 0;      // sum of KIN_03
};

Sums readSums(db::Query& q, const QStringList& lines, const Bindings& values) {
    openSql(q, lines, values);
    Sums s{numberOf(q.fieldByName("KIN_02")), numberOf(q.fieldByName("KIN_01"))};
    q.close();
    return s;
}

// A parent line takes the sums as unit prices, and its own quantities times them as amounts by the amount
// rule, the amount the sheets show it with.
QStringList priceParentSql(int level, const QString& where) {
    return {"UPDATE M_2W set " + parentPricesSql(level), where};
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
// The same lines for the look for subtotal rows, the level's columns as expressions: the few subtotal rows are
// found through M_2W_KETA alone, where the level indexes would first gather every breakdown and detail line
// (M_KUBUN>0), about 1 ms at 5,000 lines.
const QString kBreakdownLevelLook = QStringLiteral("L_KUBUN+0>0 and M_KUBUN+0>0 and S_KUBUN+0=0");

QStringList settleReadSql(const QString& table) {
    return {"select CNT,J_KAZU,M_KAZU,KIN_01,KIN_02,KIN_03,KIN_04,TAN,KU_S_KETA,KAMOKU,E_DATE02,E_DATE03,NAME01,"
            "NAME02 from " +
            table};
}

// A line whose cost quantity the settling makes its estimate quantity may take a cost amount past the largest
// amount of a line: the write-back is refused, naming the line, rather than store it. A value past it that
// the line holds already on the sheet stands. The refusal's sentence, if any.
std::optional<QString> settledPastLimit(TDM2& dm, int level, const db::Query& line) {
    const LineFigures held =
        lineFigures([&line](const QString& column) { return line.fieldByName(column).value(); });
    const std::vector<PastLimit> before = valuesPastLimit(level, held);
    for (const PastLimit& p : valuesPastLimit(level, writtenBackFigures(level, held))) {
        if (std::any_of(before.begin(), before.end(), [&p](const PastLimit& b) { return b.column == p.column; }))
            continue;
        QString name = line.fieldByName("NAME01").asString();
        if (name.isEmpty()) name = line.fieldByName("NAME02").asString();
        return writtenBackRefusal(dm.screen(), level, name, p);
    }
    return std::nullopt;
}
QStringList settleWriteSql(const QString& table) {
    return {"UPDATE " + table + " set J_KAZU=:J,KIN_03=:C,KIN_04=:E where CNT=:CNT"};
}

QStringList hasSubtotalRowsSql(const QString& table) {
    return {"select first 1 * from " + table + " where KU_S_KETA=-999"};
}
QStringList linesFromBottomSql(const QString& table) {
    return {"select CNT,KU_S_KETA,G_MODE from " + table + " order by CNT desc"};
}
QStringList setGroupSql(const QString& table) {
    return {"UPDATE " + table + " set G_MODE=:G WHERE CNT>=:LOW and CNT<=:HIGH and G_MODE is distinct from :G"};
}
QStringList groupSumsSql(const QString& table) {
    return {"select G_MODE,sum(KIN_03) as KIN_03,sum(KIN_04) as KIN_04 from " + table,
            "where G_MODE>0 and (KU_S_KETA is null or KU_S_KETA>-999)", "group by G_MODE"};
}
QStringList setGroupSumsSql(const QString& table) {
    return {"UPDATE " + table + " set KIN_03=:S3, KIN_04=:S4", "WHERE KU_S_KETA=-999 and G_MODE=:G",
            "and (KIN_03 is distinct from :S3 or KIN_04 is distinct from :S4)"};
}

// The subtotal rows of M_2W at one level take the sums of their groups; a group without members keeps its
// sums. lookFilter: the same lines as levelFilter, as the look for subtotal rows finds them; keys: the columns a
// group is told apart by besides G_MODE.
void sumSubtotalRows(TDM2& dm, const QString& levelFilter, const QString& lookFilter, const QStringList& keys) {
    db::Query& chk = *dm.IBQ_CHK;
    if (!hasRows(chk, subtotalRowsOfSql(lookFilter))) return;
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
    db::Query& read = *dm.IBQ_CHK;
    // The lines are priced here by the amount rule itself, and only those whose values change are written: a
    // sheet whose lines hold them already leaves no new record versions.
    struct Change {
        int cnt;
        db::Value j, cost, estimate;
    };
    std::vector<Change> changes;
    openSql(read, settleReadSql(table));
    for (; !read.eof(); read.next()) {
        auto value = [&](const char* c) { return read.fieldByName(c).value(); };
        auto number = [&](const char* c) { return numberOf(read.fieldByName(c)); };
        Change c{read.fieldByName("CNT").wholeNumber(),
                 followQuantity && !isDated(read) ? value("M_KAZU") : value("J_KAZU"), value("KIN_03"),
                 value("KIN_04")};
        const db::Field& keta = read.fieldByName("KU_S_KETA");
        if (keta.isNull() || keta.asInteger() >= 0) {
            if (!sameNumber(c.j, value("J_KAZU")))
                if (const std::optional<QString> refusal = settledPastLimit(dm, level, read)) {
                    read.close();
                    throw LimitRefusal(refusal->toStdString());
                }
            const QString unit = read.fieldByName("TAN").asString();
            const double j = db::isNullValue(c.j) ? 0 : std::get<double>(c.j);
            const int kamoku = read.fieldByName("KAMOKU").wholeNumber();
            c.cost = checkedAmount(costAmount(level, number("KIN_01"), j, unit, keta.wholeNumber(), kamoku));
            c.estimate = checkedAmount(
                estimateAmount(level, number("KIN_02"), number("M_KAZU"), unit, keta.wholeNumber(), kamoku));
        }
        if (!sameNumber(c.j, value("J_KAZU")) || !sameNumber(c.cost, value("KIN_03")) ||
            !sameNumber(c.estimate, value("KIN_04")))
            changes.push_back(std::move(c));
    }
    read.close();
    db::Query& q = *dm.IBQ_touroku2;
    for (const Change& c : changes)
        runSql(q, settleWriteSql(table), {{"J", c.j}, {"C", c.cost}, {"E", c.estimate}, {"CNT", int64_t(c.cnt)}});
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

// The roll-ups' statements; the parent lines' numbers and the sums are bound.
const QString kBreakdownLineOf = QStringLiteral("WHERE L_kubun=:L AND M_KUBUN=:M AND S_kubun=0");
const QString kSummaryLineOf = QStringLiteral("WHERE L_kubun=:L AND M_KUBUN=0 AND S_kubun=0");
const QStringList kDetailSums{"select sum(KIN_04) as KIN_02,sum(KIN_03) as KIN_01 from M_2W",
                              "where " + kNotSubtotal + " and " + quantityCountsSql(kDetail) +
                                  " and L_kubun=:L AND M_KUBUN=:M AND S_kubun>0"};
const QStringList kHasBreakdownLine{"select first 1 * from m_2w", kBreakdownLineOf};
const QStringList kSheetHasBreakdownLine{"select first 1 * from M_2W2 where L_kubun=:L and M_kubun=:M"};
// A parent line reads as one set (1 "式") where it has no quantity or unit.
const QString kOneSet = QStringLiteral(
    "UPDATE M_2W set M_KAZU=CASE WHEN M_KAZU is null or M_KAZU=0 THEN 1 ELSE M_KAZU END,"
    "J_KAZU=CASE WHEN J_KAZU is null or J_KAZU=0 THEN 1 ELSE J_KAZU END,"
    "TAN=CASE WHEN TAN is null or TAN='' THEN '式' ELSE TAN END");
const QStringList kBreakdownLineOneSet{kOneSet, kBreakdownLineOf};
const QStringList kBreakdownSums{"select sum(KIN_04) as KIN_02,sum(KIN_03) as KIN_01 from M_2W",
                                 "where " + kNotSubtotal + " and L_kubun=:L AND M_KUBUN>0 AND S_kubun=0"};

// The parent line's numbers and the sums it is priced from, as the priced statement binds them.
Bindings pricedFrom(const Sums& sums, const Bindings& line) {
    Bindings b{{"S4", checkedAmount(sums.estimate)}, {"S3", checkedAmount(sums.cost)}};
    b.insert(b.end(), line.begin(), line.end());
    return b;
}

}  // namespace

void rollUpDetailLines(TDM2& dm, int largeCode, int middleCode) {
    const Bindings line{{"L", int64_t(largeCode)}, {"M", int64_t(middleCode)}};
    db::Query& q = *dm.IBQ_touroku2;
    const Sums details = readSums(*dm.IBQ_CHK, kDetailSums, line);

    if (!hasRows(*dm.IBQ_touroku2_2, kHasBreakdownLine, line)) {
        const Bindings missing{{"CNT", int64_t(endCnt(dm, "M_2W2"))},
                               {"NAME01", QStringLiteral("集計")},
                               {"L_kubun", int64_t(largeCode)},
                               {"M_kubun", int64_t(middleCode)},
                               {"S_kubun", int64_t(0)}};
        insertLine(q, "M_2W", missing);
        commitOn(q);
        if (!hasRows(*dm.IBQ_touroku2_2, kSheetHasBreakdownLine, line)) {
            insertLine(q, "M_2W2", missing);
            commitOn(q);
        }
    }

    // The breakdown line reads as one set where it has no quantity or unit, and is priced at those quantities.
    runSql(q, kBreakdownLineOneSet, line);
    runSql(q, priceParentSql(kBreakdown, kBreakdownLineOf), pricedFrom(details, line));
    commitOn(q);

    // The summary line keeps its quantities, empty ones included: marked as priced from its lines, it then
    // reads as one set.
    const Bindings summaryLine{{"L", int64_t(largeCode)}};
    runSql(q, priceParentSql(kSummary, kSummaryLineOf),
           pricedFrom(readSums(*dm.IBQ_CHK, kBreakdownSums, summaryLine), summaryLine));
    commitOn(q);

    sumSubtotalRows(dm, kBreakdownLevel, kBreakdownLevelLook, {"L_KUBUN"});
    sumSubtotalRows(dm, kSummaryLevel, kSummaryLevel, {});
}

namespace {

const QStringList kBreakdownLineSums{"select sum(KIN_04) as KIN_02,sum(KIN_03) as KIN_01 from M_2W",
                                     "where L_kubun=:L AND " + kNotSubtotal +
                                         " AND M_KUBUN>0 AND S_kubun=0 and " + quantityCountsSql(kBreakdown)};
const QStringList kHasSummaryLine{"select first 1 * from m_2w", kSummaryLineOf};
const QStringList kNamedBreakdownLines{
    "select first 1 * from m_2w",
    "where L_kubun=:L AND M_KUBUN>0 AND S_kubun=0 and (NAME01 is not null or NAME02 is not null)"};
// The summary line reads as one set where it has no quantity or unit, and is marked unless it is a compound
// item: priced from its breakdown when one of them is named, else unmarked.
const QStringList kSummaryLineOneSetMarked{kOneSet, ",KAMOKU=CASE WHEN KAMOKU<>777 THEN :MARK ELSE KAMOKU END",
                                           ",BS_kubun=CASE WHEN KAMOKU<>777 THEN 0 ELSE BS_kubun END",
                                           kSummaryLineOf};
const QStringList kSheetSummaryLineMarked{"UPDATE M_2W1 set KAMOKU=:MARK",
                                          kSummaryLineOf + " and KAMOKU<>777 and KAMOKU is distinct from :MARK"};

}  // namespace

void rollUpBreakdown(TDM2& dm, int largeCode) {
    const Bindings line{{"L", int64_t(largeCode)}};
    db::Query& q = *dm.IBQ_touroku2;
    const Sums lines = readSums(*dm.IBQ_CHK, kBreakdownLineSums, line);

    if (!hasRows(*dm.IBQ_touroku2_2, kHasSummaryLine, line)) {
        const Bindings missing{{"CNT", int64_t(endCnt(dm, "M_2W1"))},
                               {"NAME01", QStringLiteral("内訳")},
                               {"L_kubun", int64_t(largeCode)},
                               {"M_kubun", int64_t(0)},
                               {"S_kubun", int64_t(0)}};
        insertLine(q, "M_2W", missing);
        commitOn(q);
        insertLine(q, "M_2W1", missing);
        commitOn(q);
    }

    // The purge below removes only lines without names, so a named breakdown line is there before and after.
    const bool named = hasRows(*dm.IBQ_CHK, kNamedBreakdownLines, line);
    const int64_t mark = named ? 9999 : 0;
    // One set where the summary line has no quantity or unit, priced at those quantities.
    runSql(q, kSummaryLineOneSetMarked, {{"MARK", mark}, {"L", int64_t(largeCode)}});
    runSql(q, priceParentSql(kSummary, kSummaryLineOf), pricedFrom(lines, line));
    purgeEmptyLines(dm, false);
    commitOn(q);

    runSql(q, kSheetSummaryLineMarked, {{"MARK", mark}, {"L", int64_t(largeCode)}});
    if (!named) {
        dm.IBT_01->edit();
        dm.IBT_01->fieldByName("KAMOKU").setText("0");
    }
    commitOn(q);

    sumSubtotalRows(dm, kSummaryLevel, kSummaryLevel, {});
}

void prepareRollUpAhead(TDM2& dm) {
    db::Query& q = *dm.IBQ_touroku2;
    db::Query& chk = *dm.IBQ_CHK;
    for (int level = kSummary; level <= kDetail; ++level) {
        const QString table = sheetTableName(level);
        chk.prepareAhead(settleReadSql(table));
        q.prepareAhead(settleWriteSql(table));
        chk.prepareAhead(hasSubtotalRowsSql(table));
        chk.prepareAhead(linesFromBottomSql(table));
        chk.prepareAhead(groupSumsSql(table));
        q.prepareAhead(setGroupSql(table));
        q.prepareAhead(setGroupSumsSql(table));
    }
    for (const QString& lookFilter : {kBreakdownLevelLook, kSummaryLevel})
        chk.prepareAhead(subtotalRowsOfSql(lookFilter));
    for (const QStringList* s : {&kDetailSums, &kBreakdownSums, &kBreakdownLineSums, &kNamedBreakdownLines})
        chk.prepareAhead(*s);
    for (const QStringList* s : {&kHasBreakdownLine, &kHasSummaryLine}) dm.IBQ_touroku2_2->prepareAhead(*s);
    for (const QStringList* s : {&kBreakdownLineOneSet, &kSummaryLineOneSetMarked, &kSheetSummaryLineMarked})
        q.prepareAhead(*s);
    q.prepareAhead(priceParentSql(kBreakdown, kBreakdownLineOf));
    q.prepareAhead(priceParentSql(kSummary, kSummaryLineOf));
}

void purgeEmptyLines(TDM2& dm, bool unitCounts) {
    // The lines are found through the index on the same expression: neither the look nor the delete reads
    // the whole of M_2W. The delete runs only when there is a line to remove, as there seldom is.
    const QString empty = schema::emptyLineKey() + "=1" + (unitCounts ? " and TAN is null" : "");
    if (hasRows(*dm.IBQ_CHK, {"select first 1 CNT from M_2W where " + empty}))
        runSql(*dm.IBQ_touroku2, "DELETE FROM M_2W WHERE " + empty);
}

}  // namespace sheets
