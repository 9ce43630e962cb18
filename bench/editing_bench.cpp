// The row commands on the detail sheet of an estimate of 5,000 lines, through the editor's own handlers:
// insert above the cursor (F4, on sheets of 100 and 500 lines), delete a line, cut a line and paste it
// elsewhere (on 500 lines). The insert is timed until the sheet's grid has painted the new line; its goal is
// at most 1.5 x the bare engine running the insert's statements on a copy of the same sheet in the same
// iteration, on the clock and in processor time: the current line's recalculation UPDATE and its commit, the
// line totals read, the next level number read, the lines from the place on moved down by one, the empty
// line written at the place and committed, the sheet read from the place on. The delete, cut and paste hold
// no goal.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "common/message_form.h"
#include "db/database.h"
#include "db/engine_calls.h"
#include "db/query.h"
#include "db/table.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "grid_paint.h"
#include "headless_editor.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kSheetLines = 500;

// The editor on a work area whose first breakdown line holds the detail lines, the detail page shown.
struct Editor : benchdata::DetailSheetEditor {
    explicit Editor(int lines, int sheetLines = kSheetLines) : DetailSheetEditor(lines, sheetLines) {
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
    }
    void answerYes() {
        harness.script().expectForm<TMASSAGE_FORM>("MASSAGE_FORM",
                                                   [](TMASSAGE_FORM& b) { b.BitBtn1->userClick(); });
    }
    void toMiddle() {
        gNoRecalc = 1;
        sheet().setRecNo(sheet().recordCount() / 2);
        gNoRecalc = 0;
    }
};

// One command per iteration, timed without what comes before and after it.
void timeCommand(benchmark::State& state, const std::function<void(Editor&)>& before,
                 const std::function<void(Editor&)>& command,
                 const std::function<void(Editor&)>& after = {}) {
    Editor e(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        e.toMiddle();
        before(e);
        state.ResumeTiming();
        command(e);
        if (after) {
            state.PauseTiming();
            after(e);
            state.ResumeTiming();
        }
    }
    state.counters["sheet_lines"] = e.sheet().recordCount();
}

void cut(Editor& e) { e.form->Cut1->click(); }
void answerCut(Editor& e) {
    e.answerYes();
    e.answerYes();
}
// The line cut goes back in at the first line.
void pasteAtTheTop(Editor& e) {
    gNoRecalc = 1;
    e.sheet().first();
    e.form->N6->click();
}

// The detail sheet's lines and M_2W in a database of the bare engine's own, for it to do what an insert does.
class BareSheet {
  public:
    explicit BareSheet(const Editor& e) {
        path_ = dir_.filePath("BARE.fdb");
        benchdata::createEmptyLineDatabase(path_, true);
        benchdata::BareSession from(e.form->IBDatabase2->databaseName());
        from.begin(benchdata::BareSession::Access::Read);
        const benchdata::BareSession::Rows lines = from.select(QStringLiteral("SELECT * FROM M_2W3"));
        const benchdata::BareSession::Rows all = from.select(QStringLiteral("SELECT * FROM M_2W"));
        from.commit();
        bare_ = std::make_unique<benchdata::BareSession>(path_);
        bare_->begin();
        bare_->execute(schema::sheetCreateLines(QStringLiteral("M_2W3")).join('\n'));
        bare_->commit();
        bare_->begin();
        bare_->insertRows(QStringLiteral("M_2W3"), lines);
        bare_->insertRows(QStringLiteral("M_2W"), all);
        bare_->commit();
    }
    ~BareSheet() { bare_.reset(); }

    // The insert's statements with the line at the place current; cpuMs gets the processor time.
    double insertMs(int place, double& cpuMs) {
        using Values = benchdata::BareSession::Values;
        const QString recalcColumns = QStringLiteral(
            "KIN_01,KIN_02,J_KAZU,M_KAZU,KIN_04,KIN_03,S_CD,KAMOKU,BL_KUBUN,BM_KUBUN,BS_KUBUN,KU_S_KETA,"
            "L_KUBUN,B_CD,TAN,NAME01,NAME02");
        bare_->begin(benchdata::BareSession::Access::Read);
        const benchdata::BareSession::Rows current = bare_->select(
            "SELECT " + recalcColumns + " FROM M_2W3 WHERE CNT=:CNT", {{"CNT", int64_t(place)}});
        bare_->commit();
        Values recalc = current.empty() ? Values(17) : current.front();
        recalc.push_back(int64_t(place));
        const QString update = "UPDATE M_2W3 set " + recalcColumns.split(',').join("=?,") + "=? where CNT=?";
        const double cpuBefore = benchdata::processCpuMs();
        const double ms = benchdata::elapsedMs([&] {
            bare_->begin();
            bare_->executeRows(update, {recalc});
            bare_->commit();
            bare_->begin(benchdata::BareSession::Access::Read);
            bare_->fetch(
                QStringLiteral("select sum(COALESCE(KIN_03,0)) as KIN_03,sum(COALESCE(KIN_04,0)) as KIN_04 "
                               "from M_2W3 where KU_S_KETA >=0 or KU_S_KETA is null"));
            bare_->fetch(QStringLiteral("select max(S_KUBUN) as N from M_2W3"));
            bare_->fetch(QStringLiteral("select max(S_KUBUN) as N from M_2W where L_KUBUN=? and M_KUBUN=?"),
                         {int64_t(1), int64_t(1)});
            bare_->commit();
            bare_->begin();
            bare_->executeRows(QStringLiteral("UPDATE M_2W3 set CNT=CNT+? where CNT>=? order by CNT desc"),
                               {{int64_t(1), int64_t(place)}});
            bare_->executeRows(
                QStringLiteral("INSERT INTO M_2W3 (CNT,L_KUBUN,M_KUBUN,S_KUBUN) VALUES (?,?,?,?)"),
                {{int64_t(place), int64_t(1), int64_t(1), int64_t(place + 1000)}});
            bare_->commit();
            bare_->begin(benchdata::BareSession::Access::Read);
            bare_->fetch(QStringLiteral("SELECT * FROM M_2W3 WHERE CNT >= ? ORDER BY CNT"), {int64_t(place)});
            bare_->commit();
        });
        cpuMs = benchdata::processCpuMs() - cpuBefore;
        return ms;
    }

  private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<benchdata::BareSession> bare_;
};

// F4 on the middle line of a detail sheet of 100 or 500 lines until the grid has painted, beside the bare
// engine's insert into the same sheet: on the clock and in processor time, each the median of the same
// iterations, and the engine calls of one insert on average.
void BM_InsertLine(benchmark::State& state) {
    Editor e(5000, static_cast<int>(state.range(0)));
    BareSheet bare(e);
    benchdata::GridPaints paints(*e.form->sheetGrid(3));
    benchdata::Figures figures, cpu;
    db::EngineCalls calls;
    std::vector<double> commands;
    for (auto _ : state) {
        e.toMiddle();
        const int place = e.sheet().fieldByName("CNT").wholeNumber();
        const db::EngineCalls before = db::engineCalls();
        const double cpuBefore = benchdata::processCpuMs();
        const int seen = paints.count();
        bool painted = false;
        double commandMs = 0;
        const double ms = benchdata::elapsedMs([&] {
            commandMs = benchdata::elapsedMs([&] { e.form->SB04->click(); });
            painted = paints.waitAfter(seen);
        });
        commands.push_back(commandMs);
        const double cpuMs = benchdata::processCpuMs() - cpuBefore;
        if (!painted) {
            state.SkipWithError("the grid did not paint after the insert");
            break;
        }
        const db::EngineCalls after = db::engineCalls();
        calls.prepares += after.prepares - before.prepares;
        calls.executes += after.executes - before.executes;
        calls.fetches += after.fetches - before.fetches;
        calls.commits += after.commits - before.commits;
        state.SetIterationTime(ms / 1000);
        double bareCpuMs = 0;
        figures.add(ms, bare.insertMs(place, bareCpuMs));
        cpu.add(cpuMs, bareCpuMs);
    }
    state.counters["sheet_lines"] = e.sheet().recordCount();
    // The command alone, without the paint after it.
    state.counters["command_median_ms"] = benchdata::median(commands);
    figures.report(state);
    cpu.report(state, {"cpu_median_ms", "bare_engine_cpu_median_ms", "cpu_ratio"});
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["prepares"] = static_cast<double>(calls.prepares) / n;
    state.counters["executes"] = static_cast<double>(calls.executes) / n;
    state.counters["fetches"] = static_cast<double>(calls.fetches) / n;
    state.counters["commits"] = static_cast<double>(calls.commits) / n;
}

void BM_DeleteLine(benchmark::State& state) {
    timeCommand(
        state, [](Editor& e) { e.answerYes(); }, [](Editor& e) { e.form->Delete1->click(); });
}

void BM_CutLine(benchmark::State& state) { timeCommand(state, answerCut, cut, pasteAtTheTop); }

void BM_PasteLine(benchmark::State& state) {
    timeCommand(
        state,
        [](Editor& e) {
            answerCut(e);
            cut(e);
        },
        pasteAtTheTop);
}

#define CASES ->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20)
BENCHMARK(BM_InsertLine)
    ->Arg(100)
    ->Arg(500)
    ->ArgName("sheet_lines")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_DeleteLine) CASES;
BENCHMARK(BM_CutLine) CASES;
BENCHMARK(BM_PasteLine) CASES;

}  // namespace

BENCHMARK_MAIN();
