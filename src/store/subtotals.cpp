#include "store/subtotals.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "db/query.h"
#include "db/transaction.h"
#include "os/numbers.h"

namespace store {

namespace {

struct Level {
    const char* condition;
    int parents;  // 0 summary (one parent), 1 breakdown (L_KUBUN), 2 detail (L_KUBUN, M_KUBUN)
};

const Level kLevels[] = {
    {"M_KUBUN=0 and S_KUBUN=0", 0},
    {"M_KUBUN>0 and S_KUBUN=0", 1},
    {"M_KUBUN>0 and S_KUBUN>0", 2},
};

const char* const kParentColumns[] = {"L_KUBUN", "M_KUBUN"};

QString parentList(const Level& level) {
    QString out;
    for (int i = 0; i < level.parents; ++i) out += QString::fromLatin1(kParentColumns[i]) + u',';
    return out;
}

QString parentCondition(const Level& level) {
    QString out;
    for (int i = 0; i < level.parents; ++i)
        out += QStringLiteral(" and %1=:%1").arg(QString::fromLatin1(kParentColumns[i]));
    return out;
}

using Parent = std::vector<std::optional<int64_t>>;

Parent parentOf(const db::Query& q, const Level& level) {
    Parent p;
    for (int i = 0; i < level.parents; ++i) {
        const db::Field& f = q.fieldByName(QString::fromLatin1(kParentColumns[i]));
        p.push_back(f.isNull() ? std::nullopt : std::optional<int64_t>(f.asInteger()));
    }
    return p;
}

void bindParent(db::Query& q, const Level& level, const Parent& p) {
    for (int i = 0; i < level.parents; ++i) {
        db::Param& param = q.paramByName(QString::fromLatin1(kParentColumns[i]));
        if (p[i])
            param.setInteger(*p[i]);
        else
            param.clear();
    }
}

bool hasSubtotalRow(db::Query& q, const Level& level) {
    q.close();
    q.sql().setText(QStringLiteral("select first 1 CNT from M_2W where KU_S_KETA=-999 and ") +
                    QString::fromLatin1(level.condition));
    q.open();
    const bool found = !q.isEmpty();
    q.close();
    return found;
}

// A stretch of consecutive lines of one parent that take one group number: written by one statement over
// its CNT range, which holds no line of the level and parent outside the stretch but those sharing an end
// position (the later stretch writes those last, as the walk would).
struct Run {
    Parent parent;
    int group;
    int64_t low, high;
    bool changed;
};

// Group numbers: each line gets the number of the subtotal row below it within its parent.
void numberGroups(db::Query& q, const Level& level) {
    const QString condition = QString::fromLatin1(level.condition);
    q.close();
    q.sql().setText(QStringLiteral("select CNT,L_KUBUN,M_KUBUN,G_MODE,KU_S_KETA from M_2W where ") + condition +
                    QStringLiteral(" order by ") + parentList(level) + QStringLiteral("CNT desc"));
    q.open();
    std::vector<Run> runs;
    // A line whose key (CNT and parent) another line shares is written whatever it holds: the statement
    // that numbered the other one numbered it too.
    std::set<std::tuple<std::optional<int64_t>, Parent>> seen;
    // The summary level has no parent to narrow a statement: there each range is also bounded by the
    // L_KUBUN values of the lines inside it, which lets the level index find them (the same lines).
    std::vector<std::pair<int64_t, int64_t>> summaryLines;  // CNT, L_KUBUN
    bool bounded = level.parents == 0;
    Parent current;
    bool first = true;
    int group = 0;
    for (q.first(); !q.eof(); q.next()) {
        const Parent parent = parentOf(q, level);
        if (first || parent != current) group = 0;
        first = false;
        current = parent;
        const db::Field& mode = q.fieldByName(QStringLiteral("G_MODE"));
        const db::Field& kind = q.fieldByName(QStringLiteral("KU_S_KETA"));
        if (!kind.isNull() && kind.asInteger() == -999) group = text::toIntDef(mode.asString(), 0);
        const db::Field& cntField = q.fieldByName(QStringLiteral("CNT"));
        if (cntField.isNull()) continue;  // a line without a position cannot be singled out
        const int64_t cnt = cntField.asInteger();
        if (bounded) {
            const db::Field& l = q.fieldByName(QStringLiteral("L_KUBUN"));
            bounded = !l.isNull();
            if (bounded) summaryLines.emplace_back(cnt, l.asInteger());
        }
        const bool shared = !seen.insert({cnt, parent}).second;
        const bool changed = shared || mode.isNull() || mode.asFloat() != group;
        if (runs.empty() || runs.back().parent != parent || runs.back().group != group)
            runs.push_back({parent, group, cnt, cnt, false});
        Run& run = runs.back();
        run.low = std::min(run.low, cnt);
        run.high = std::max(run.high, cnt);
        run.changed = run.changed || changed;
    }
    q.close();
    q.sql().setText(QStringLiteral("update M_2W set G_MODE=:G_MODE where CNT>=:LOW and CNT<=:HIGH and ") +
                    condition + parentCondition(level) +
                    (bounded ? QStringLiteral(" and L_KUBUN>=:L_LOW and L_KUBUN<=:L_HIGH") : QString()));
    std::sort(summaryLines.begin(), summaryLines.end());
    for (const Run& r : runs) {
        if (!r.changed) continue;
        q.paramByName(QStringLiteral("G_MODE")).setInteger(r.group);
        q.paramByName(QStringLiteral("LOW")).setInteger(r.low);
        q.paramByName(QStringLiteral("HIGH")).setInteger(r.high);
        bindParent(q, level, r.parent);
        if (bounded) {
            auto at = std::lower_bound(summaryLines.begin(), summaryLines.end(), std::pair(r.low, INT64_MIN));
            int64_t lowest = at->second, highest = at->second;
            for (; at != summaryLines.end() && at->first <= r.high; ++at) {
                lowest = std::min(lowest, at->second);
                highest = std::max(highest, at->second);
            }
            q.paramByName(QStringLiteral("L_LOW")).setInteger(lowest);
            q.paramByName(QStringLiteral("L_HIGH")).setInteger(highest);
        }
        q.execSQL();
    }
}

struct GroupSum {
    Parent parent;
    double group;
    double kin03, kin04;
};

// Group sums into the subtotal rows of the same parent and number.
void sumGroups(db::Query& q, const Level& level) {
    const QString condition = QString::fromLatin1(level.condition);
    const QString parents = parentList(level);
    q.close();
    q.sql().setText(QStringLiteral("select ") + parents +
                    QStringLiteral("G_MODE,coalesce(sum(KIN_03),0) as S03,coalesce(sum(KIN_04),0) as S04 "
                                   "from M_2W where ") +
                    condition + QStringLiteral(" and G_MODE>0 and (KU_S_KETA is null or KU_S_KETA>-999)") +
                    QStringLiteral(" group by ") + parents + QStringLiteral("G_MODE"));
    q.open();
    std::vector<GroupSum> sums;
    for (q.first(); !q.eof(); q.next())
        sums.push_back({parentOf(q, level), q.fieldByName(QStringLiteral("G_MODE")).asFloat(),
                        q.fieldByName(QStringLiteral("S03")).asFloat(),
                        q.fieldByName(QStringLiteral("S04")).asFloat()});
    q.close();
    if (sums.empty()) return;
    q.sql().setText(QStringLiteral("update M_2W set KIN_03=:KIN_03,KIN_04=:KIN_04 where KU_S_KETA=-999 and ") +
                    condition + QStringLiteral(" and G_MODE=:G_MODE") + parentCondition(level));
    for (const GroupSum& s : sums) {
        q.paramByName(QStringLiteral("KIN_03")).setFloat(s.kin03);
        q.paramByName(QStringLiteral("KIN_04")).setFloat(s.kin04);
        q.paramByName(QStringLiteral("G_MODE")).setFloat(s.group);
        bindParent(q, level, s.parent);
        q.execSQL();
    }
}

}  // namespace

void recomputeSubtotals(db::Query& q) {
    db::AtomicScope scope(*q.transaction());
    for (const Level& level : kLevels) {
        if (!hasSubtotalRow(q, level)) continue;
        numberGroups(q, level);
        sumGroups(q, level);
    }
    q.close();
    scope.commit();
}

}  // namespace store
