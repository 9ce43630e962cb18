// The register key on large estimates, each figure beside the bare engine's time for the same work in the
// same repetition (the median of five):
// - registering a new estimate of 5,000 and 20,000 lines with subtotal rows at every level, over a shared
//   line table holding 500,000 (and, for 5,000 lines, 1,000,000) lines of other numbers; the whole key is
//   timed (subtotals, both registration files, header, lines, local copy, purge). Goal: 5,000 lines over
//   500,000 at most 2 × the bare engine's insert loop of the same lines into the shared table and its
//   commit, then the local copy's statements on the working database and their commit (the other sizes hold
//   no goal);
// - restoring 5,000 lines from the local copy (no goal); the bare engine runs the same delete and copy.
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "page_writes.h"
#include "os/line_list.h"
#include "schema/schema.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "store/register_choice.h"
#include "store/store_globals.h"
#include "work_area.h"

namespace {

int column(const char* name) {
    const auto& columns = benchdata::m2wColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// The generated estimate with subtotal rows at every level: every fifth summary line, every fifth
// breakdown line of a summary line and the last detail line of every breakdown line.
std::vector<std::vector<db::Value>> estimateWithSubtotals(int n) {
    std::vector<std::vector<db::Value>> lines = benchdata::estimateLines(n);
    const int m = column("M_KUBUN"), s = column("S_KUBUN"), kind = column("KU_S_KETA"),
              group = column("G_MODE");
    auto level = [&](const std::vector<db::Value>& v, int c) {
        return std::holds_alternative<int64_t>(v[c]) ? std::get<int64_t>(v[c]) : 0;
    };
    int summaries = 0, breakdowns = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<db::Value>& v = lines[i];
        bool subtotal = false;
        if (level(v, m) == 0) {
            subtotal = ++summaries % 5 == 0;
            breakdowns = 0;
        } else if (level(v, s) == 0) {
            subtotal = ++breakdowns % 5 == 0;
        } else {
            subtotal = i + 1 == lines.size() || level(lines[i + 1], s) == 0;
        }
        if (subtotal) {
            v[kind] = int64_t{-999};
            v[group] = double(i + 1);
        }
    }
    return lines;
}

// The insert the register runs per line, and the same lines as its values (stored under -1).
const QString kLineInsert = QStringLiteral(
    "INSERT INTO DAT_MITUMORI_M (M_NO,G_MODE,CNT,PC_NAME,L_kubun,M_kubun,S_kubun,BL_kubun,BM_kubun,BS_kubun,"
    "NAME01,NAME02,NAME03,B_CD,TAN,J_KAZU,M_KAZU,KIN_01,KIN_02,KIN_03,KIN_04,KAMOKU,S_CD,KU_S_KETA,KU_TAX,"
    "e_date01,E_DATE02,E_DATE03,KEISAN_2) values (:M_NO,:G_MODE,:CNT,:PC_NAME,:L_kubun,:M_kubun,:S_kubun,"
    ":BL_kubun,:BM_kubun,:BS_kubun,:NAME01,:NAME02,:NAME03,:B_CD,:TAN,:J_KAZU,:M_KAZU,:KIN_01,:KIN_02,:KIN_03,"
    ":KIN_04,:KAMOKU,:S_CD,:KU_S_KETA,:KU_TAX,:e_date01,:E_DATE02,:E_DATE03,:KEISAN_2)");

std::vector<benchdata::BareSession::Params> insertRuns(const std::vector<std::vector<db::Value>>& lines,
                                                       int number) {
    const char* const copied[] = {"L_kubun", "M_kubun",  "S_kubun",  "BL_kubun", "BM_kubun", "BS_kubun",
                                  "NAME01",  "NAME02",   "NAME03",   "B_CD",     "TAN",      "J_KAZU",
                                  "M_KAZU",  "KIN_01",   "KIN_02",   "KIN_03",   "KIN_04",   "KAMOKU",
                                  "S_CD",    "KU_S_KETA", "KU_TAX",  "e_date01", "E_DATE02", "E_DATE03",
                                  "KEISAN_2"};
    std::vector<benchdata::BareSession::Params> runs;
    runs.reserve(lines.size());
    const int group = column("G_MODE");
    int k = 0;
    for (const auto& v : lines) {
        db::Value mode = int64_t(0);
        if (const double* g = std::get_if<double>(&v[group])) mode = int64_t(*g);
        benchdata::BareSession::Params p{{"M_NO", int64_t(number)},
                                         {"CNT", int64_t(++k)},
                                         {"PC_NAME", QStringLiteral("BENCH")},
                                         {"G_MODE", mode}};
        for (const char* c : copied) p.emplace_back(QString::fromLatin1(c), v[column(c)]);
        runs.push_back(std::move(p));
    }
    return runs;
}

// A work area whose M_2W holds the estimate and whose shared line table holds `others` lines of other
// numbers (live, 100 to a number); the exe folder current.
struct Area : benchdata::WorkArea {
    explicit Area(int others) : WorkArea(0) {
        // The local copy's table, for the bare engine's copy before the first editor starts; that start makes
        // its index and the indexes of M_2W, as before, over the lines then in M_2W (an index made on an
        // empty table keeps the selectivity it had then, and the plans of the subtotal statements follow it).
        {
            db::Database d;
            d.setDatabaseName(local);
            d.connect();
            db::Transaction tx(&d);
            db::Query q(&d, &tx);
            schema::createLineTable(q, schema::LineTable::LocalLines);
            tx.commit();
            d.disconnect();
        }
        const auto sample = benchdata::estimateLines(100);
        benchdata::BareSession s(shared);
        for (int done = 0; done < others; done += 100000) {
            std::vector<benchdata::BareSession::Params> runs;
            for (int k = done; k < std::min(others, done + 100000); k += 100) {
                auto some = insertRuns(sample, 100000 + k / 100);
                runs.insert(runs.end(), some.begin(), some.end());
            }
            s.begin();
            s.execute(kLineInsert, runs);
            s.commit();
        }
    }
};

Area& areaFor(int others) {
    static std::map<int, std::unique_ptr<Area>> areas;
    std::unique_ptr<Area>& a = areas[others];
    if (!a) a = std::make_unique<Area>(others);
    a->enter();
    return *a;
}

void refill(const Area& area, const std::vector<std::vector<db::Value>>& lines) {
    benchdata::BareSession s(area.local);
    s.begin();
    s.execute(QStringLiteral("delete from M_2W"));
    s.commit();
    benchdata::bareEngineInsertMs(area.local, lines);
}

struct Editor : benchdata::HeadlessEditor {
    Editor() {
        Form_kakunin = harness.createForm<TForm_kakunin>(QStringLiteral("Form_kakunin"));
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        form->show();
        form->E_KOUJI_NAME->setText(QStringLiteral(u"ベンチマーク工事"));
        form->E_MITU_NO->setText(QString());
    }
    // F3 on a new estimate: the date question answered no, the notice closed.
    void registerNew() {
        common::testing::expectMessage(harness.script(), QStringLiteral(u"本日日付をセットしますか？"), 2);
        common::testing::expectMessage(harness.script(), QStringLiteral(u"登録しました。"), 1);
        form->SB03->click();
    }
};

// The local copy of the lines stored under -1, as the register makes it under the estimate's number.
const QStringList kBareLocalCopy{
    QStringLiteral("delete from DAT_MITUMORI_M where M_NO=-1"),
    QStringLiteral("UPDATE M_2W set M_NO=-1 where M_NO is distinct from -1"),
    QStringLiteral("Insert into DAT_MITUMORI_M Select * from M_2W")};

long long pageWrites(const Area& area) {
    return benchdata::syncPageWrites(area.local) + benchdata::syncPageWrites(area.shared);
}

// The rows the bare engine and the refill deleted collected (not timed), so the register does not meet them.
void collectGarbage(const Area& area) {
    for (const QString* path : {&area.local, &area.shared}) {
        benchdata::BareSession s(*path);
        s.begin(benchdata::BareSession::Access::Read);
        s.fetch(QStringLiteral("select count(*) from DAT_MITUMORI_M"));
        if (path == &area.local) s.fetch(QStringLiteral("select count(*) from M_2W"));
        s.commit();
    }
}

void BM_Register(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int others = static_cast<int>(state.range(1));
    Area& area = areaFor(others);
    const auto lines = estimateWithSubtotals(n);
    const auto runs = insertRuns(lines, -1);
    double bare = 0;
    long long bareWrites = 0, localWrites = 0, sharedWrites = 0;
    for (auto _ : state) {
        refill(area, lines);
        {
            benchdata::BareSession s(area.shared), copy(area.local);
            s.begin();
            const long long writes = pageWrites(area);
            bare = benchdata::elapsedMs([&] {
                s.execute(kLineInsert, runs);
                s.commit();
                copy.begin();
                for (const QString& statement : kBareLocalCopy) copy.execute(statement);
                copy.commit();
            });
            bareWrites = pageWrites(area) - writes;
            for (benchdata::BareSession* session : {&s, &copy}) {
                session->begin();
                session->execute(QStringLiteral("delete from DAT_MITUMORI_M where M_NO=-1"));
                session->commit();
            }
        }
        refill(area, lines);
        collectGarbage(area);
        Editor editor;
        if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
        const long long local = benchdata::syncPageWrites(area.local), shared = benchdata::syncPageWrites(area.shared);
        benchdata::pageWriteMark(QStringLiteral("F3"));
        QElapsedTimer clock;
        clock.start();
        editor.registerNew();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        benchdata::pageWriteMark(QStringLiteral("F3 done"));
        localWrites = benchdata::syncPageWrites(area.local) - local;
        sharedWrites = benchdata::syncPageWrites(area.shared) - shared;
        if (gRegisterFailed != 0) state.SkipWithError("the registration did not store");
    }
    benchdata::pageWriteNames(area.local);
    benchdata::pageWriteNames(area.shared);
    state.counters["lines"] = n;
    state.counters["other_lines"] = others;
    state.counters["bare_engine_ms"] = bare;
    state.counters["local_page_writes"] = double(localWrites);
    state.counters["shared_page_writes"] = double(sharedWrites);
    state.counters["bare_page_writes"] = double(bareWrites);
}

void BM_Restore(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Area& area = areaFor(0);
    const auto lines = estimateWithSubtotals(n);
    refill(area, lines);
    Editor editor;
    if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
    editor.registerNew();
    const QString number = editor.form->E_MITU_NO->text();
    double bare = 0;
    for (auto _ : state) {
        {
            benchdata::BareSession engine(area.local);
            bare = engine.runMs({QStringLiteral("delete from M_2W"),
                                 QStringLiteral("insert into M_2W select * from DAT_MITUMORI_M where E_DATE04 "
                                                "is null and M_NO=") +
                                     number});
        }
        QElapsedTimer clock;
        clock.start();
        editor.form->SBS_01->click();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["lines"] = n;
    state.counters["bare_engine_ms"] = bare;
}

}  // namespace

BENCHMARK(BM_Register)
    ->Args({5000, 500000})
    ->Args({20000, 500000})
    ->Args({5000, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Restore)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
