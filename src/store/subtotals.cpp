#include "store/subtotals.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "db/field.h"
#include "db/query.h"
#include "db/transaction.h"
#include "os/numbers.h"
#include "store/working_lines.h"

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

QString parentCondition(const Level& level) {
    QString out;
    for (int i = 0; i < level.parents; ++i)
        out += QStringLiteral(" and %1=:%1").arg(QString::fromLatin1(kParentColumns[i]));
    return out;
}

using Parent = std::vector<std::optional<int64_t>>;
using Row = std::vector<db::Value>;

// The columns the recomputation reads and writes.
struct Columns {
    int cnt, l, m, s, mode, kind, kin03, kin04;
    explicit Columns(const WorkingLines& w)
        : cnt(w.column("CNT")), l(w.column("L_KUBUN")), m(w.column("M_KUBUN")), s(w.column("S_KUBUN")),
          mode(w.column("G_MODE")), kind(w.column("KU_S_KETA")), kin03(w.column("KIN_03")),
          kin04(w.column("KIN_04")) {}
    int parent(int i) const { return i == 0 ? l : m; }
};

// The level's condition as the engine reads it: a null compares as false.
bool inLevel(const Row& r, int level, const Columns& c) {
    const std::optional<double> m = numberOf(r[size_t(c.m)]), s = numberOf(r[size_t(c.s)]);
    if (!m || !s) return false;
    switch (level) {
        case 0:
            return *m == 0 && *s == 0;
        case 1:
            return *m > 0 && *s == 0;
        default:
            return *m > 0 && *s > 0;
    }
}

bool isSubtotalRow(const Row& r, const Columns& c) {
    const std::optional<double> kind = numberOf(r[size_t(c.kind)]);
    return kind && *kind == -999;
}

Parent parentOf(const Row& r, const Level& level, const Columns& c) {
    Parent p;
    for (int i = 0; i < level.parents; ++i) p.push_back(wholeOf(r[size_t(c.parent(i))]));
    return p;
}

// A statement's "X=:X" on a null parameter holds for no line.
bool bindable(const Parent& p) {
    return std::all_of(p.begin(), p.end(), [](const std::optional<int64_t>& v) { return v.has_value(); });
}

void bindParent(SubtotalPlan::Statement& st, const Level& level, const Parent& p) {
    for (int i = 0; i < level.parents; ++i) st.params.emplace_back(QString::fromLatin1(kParentColumns[i]), *p[i]);
}

// A stretch of consecutive lines of one parent that take one group number: written by one statement over
// its CNT range, which holds no line of the level and parent outside the stretch but those sharing an end
// position (the later stretch writes those last, as the walk would).
struct Run {
    Parent parent;
    int group;
    int64_t low, high;
    bool changed;
    size_t first;  // where the stretch starts in the walk
};

// Group numbers: each line gets the number of the subtotal row below it within its parent.
void numberGroups(SubtotalPlan& plan, WorkingLines& lines, int levelIndex, const std::vector<int>& levelRows,
                  const Columns& c) {
    const Level& level = kLevels[levelIndex];
    // The walk: parent by parent, from the last position up; a line without a position last.
    std::vector<int> walk = levelRows;
    std::vector<Parent> parents(lines.rows.size());
    for (int i : walk) parents[size_t(i)] = parentOf(lines.rows[size_t(i)], level, c);
    std::stable_sort(walk.begin(), walk.end(), [&](int a, int b) {
        if (parents[size_t(a)] != parents[size_t(b)]) return parents[size_t(a)] < parents[size_t(b)];
        return compareValues(lines.rows[size_t(b)][size_t(c.cnt)], lines.rows[size_t(a)][size_t(c.cnt)]) < 0;
    });
    std::vector<Run> runs;
    // A line whose key (CNT and parent) another line shares is written whatever it holds: the statement
    // that numbered the other one numbered it too.
    std::set<std::tuple<int64_t, Parent>> seen;
    // The summary level has no parent to narrow a statement: there each range is also bounded by the
    // L_KUBUN values of the lines inside it, which lets the level index find them (the same lines).
    std::vector<std::pair<int64_t, int64_t>> summaryLines;  // CNT, L_KUBUN
    bool bounded = level.parents == 0;
    int group = 0;
    for (size_t k = 0; k < walk.size(); ++k) {
        const Row& r = lines.rows[size_t(walk[k])];
        const Parent& parent = parents[size_t(walk[k])];
        if (k == 0 || parent != parents[size_t(walk[k - 1])]) group = 0;
        const db::Value& mode = r[size_t(c.mode)];
        if (isSubtotalRow(r, c)) group = text::toIntDef(db::valueToString(mode), 0);
        const std::optional<int64_t> cnt = wholeOf(r[size_t(c.cnt)]);
        if (!cnt) continue;  // a line without a position cannot be singled out
        if (bounded) {
            const std::optional<int64_t> l = wholeOf(r[size_t(c.l)]);
            bounded = l.has_value();
            if (bounded) summaryLines.emplace_back(*cnt, *l);
        }
        const bool shared = !seen.insert({*cnt, parent}).second;
        const std::optional<double> held = numberOf(mode);
        const bool changed = shared || !held || *held != group;
        if (runs.empty() || runs.back().parent != parent || runs.back().group != group)
            runs.push_back({parent, group, *cnt, *cnt, false, k});
        Run& run = runs.back();
        run.low = std::min(run.low, *cnt);
        run.high = std::max(run.high, *cnt);
        run.changed = run.changed || changed;
    }
    const QString text = QStringLiteral("update M_2W set G_MODE=:G_MODE where CNT>=:LOW and CNT<=:HIGH and ") +
                         QString::fromLatin1(level.condition) + parentCondition(level) +
                         (bounded ? QStringLiteral(" and L_KUBUN>=:L_LOW and L_KUBUN<=:L_HIGH") : QString());
    std::sort(summaryLines.begin(), summaryLines.end());
    for (const Run& r : runs) {
        if (!r.changed || !bindable(r.parent)) continue;
        SubtotalPlan::Statement& st = plan.statements.emplace_back();
        st.text = text;
        st.params = {{QStringLiteral("G_MODE"), int64_t(r.group)},
                     {QStringLiteral("LOW"), r.low},
                     {QStringLiteral("HIGH"), r.high}};
        bindParent(st, level, r.parent);
        if (bounded) {
            auto at = std::lower_bound(summaryLines.begin(), summaryLines.end(), std::pair(r.low, INT64_MIN));
            int64_t lowest = at->second, highest = at->second;
            for (; at != summaryLines.end() && at->first <= r.high; ++at) {
                lowest = std::min(lowest, at->second);
                highest = std::max(highest, at->second);
            }
            st.params.emplace_back(QStringLiteral("L_LOW"), lowest);
            st.params.emplace_back(QStringLiteral("L_HIGH"), highest);
        }
        // The same lines in memory: around the stretch in the walk, the parent's lines with a position in
        // the range (the walk runs down the positions).
        auto sameLines = [&](size_t k) {
            if (parents[size_t(walk[k])] != r.parent) return false;
            const std::optional<int64_t> cnt = wholeOf(lines.rows[size_t(walk[k])][size_t(c.cnt)]);
            return cnt && *cnt >= r.low && *cnt <= r.high;
        };
        size_t from = r.first;
        while (from > 0 && sameLines(from - 1)) --from;
        for (size_t k = from; k < walk.size() && sameLines(k); ++k)
            lines.rows[size_t(walk[k])][size_t(c.mode)] = double(r.group);
    }
}

struct GroupSum {
    double kin03 = 0, kin04 = 0;
};

// Group sums into the subtotal rows of the same parent and number.
void sumGroups(SubtotalPlan& plan, WorkingLines& lines, int levelIndex, const std::vector<int>& levelRows,
               const Columns& c) {
    const Level& level = kLevels[levelIndex];
    std::map<std::pair<Parent, double>, GroupSum> sums;
    for (int i : levelRows) {
        const Row& r = lines.rows[size_t(i)];
        const std::optional<double> mode = numberOf(r[size_t(c.mode)]);
        if (!mode || *mode <= 0) continue;
        const std::optional<double> kind = numberOf(r[size_t(c.kind)]);
        if (kind && *kind <= -999) continue;
        GroupSum& s = sums[{parentOf(r, level, c), *mode}];
        if (const std::optional<double> v = numberOf(r[size_t(c.kin03)])) s.kin03 += *v;
        if (const std::optional<double> v = numberOf(r[size_t(c.kin04)])) s.kin04 += *v;
    }
    if (sums.empty()) return;
    const QString text = QStringLiteral("update M_2W set KIN_03=:KIN_03,KIN_04=:KIN_04 where KU_S_KETA=-999 and ") +
                         QString::fromLatin1(level.condition) + QStringLiteral(" and G_MODE=:G_MODE") +
                         parentCondition(level);
    std::multimap<std::pair<Parent, double>, int> subtotalRows;
    for (int i : levelRows) {
        const Row& r = lines.rows[size_t(i)];
        const std::optional<double> mode = numberOf(r[size_t(c.mode)]);
        if (isSubtotalRow(r, c) && mode) subtotalRows.emplace(std::pair(parentOf(r, level, c), *mode), i);
    }
    for (const auto& [key, s] : sums) {
        if (!bindable(key.first)) continue;
        SubtotalPlan::Statement& st = plan.statements.emplace_back();
        st.text = text;
        st.params = {{QStringLiteral("KIN_03"), s.kin03},
                     {QStringLiteral("KIN_04"), s.kin04},
                     {QStringLiteral("G_MODE"), key.second}};
        bindParent(st, level, key.first);
        const auto [from, to] = subtotalRows.equal_range(key);
        for (auto it = from; it != to; ++it) {
            Row& line = lines.rows[size_t(it->second)];
            line[size_t(c.kin03)] = s.kin03;
            line[size_t(c.kin04)] = s.kin04;
        }
    }
}

}  // namespace

void recomputeSubtotals(db::Query& q) {
    WorkingLines lines = readWorkingLines(q);
    recomputeSubtotals(q, lines);
}

void recomputeSubtotals(db::Query& q, WorkingLines& lines) { storeSubtotals(q, planSubtotals(lines)); }

SubtotalPlan planSubtotals(WorkingLines& lines) {
    const Columns c(lines);
    SubtotalPlan plan;
    for (int level = 0; level < 3; ++level) {
        std::vector<int> levelRows;
        for (size_t i = 0; i < lines.rows.size(); ++i)
            if (inLevel(lines.rows[i], level, c)) levelRows.push_back(int(i));
        if (std::none_of(levelRows.begin(), levelRows.end(),
                         [&](int i) { return isSubtotalRow(lines.rows[size_t(i)], c); }))
            continue;
        numberGroups(plan, lines, level, levelRows, c);
        sumGroups(plan, lines, level, levelRows, c);
    }
    return plan;
}

void storeSubtotals(db::Query& q, const SubtotalPlan& plan) {
    db::AtomicScope scope(*q.transaction());
    QString current;
    for (const SubtotalPlan::Statement& st : plan.statements) {
        if (current.isNull() || st.text != current) {
            q.close();
            q.sql().setText(st.text);
            current = st.text;
        }
        for (const auto& [name, value] : st.params) q.paramByName(name).setValue(value);
        q.execSQL();
    }
    q.close();
    scope.commit();
}

}  // namespace store
