// Switching between the sheet pages of an estimate of 5,000 or 20,000 lines whose summary sheet, breakdown
// sheet and detail sheet shown hold 100 lines each (the larger estimate has more lines under each summary
// line, not more summary lines), offscreen: one switch is the page change (the sheet left written back and
// rolled up, the sheet shown taken in, the focus in its grid, the real commit) and the repaint of the window.
// Each case runs in a fresh editor (one switch per editor) and in one long editor (after 200 round trips).
// Goals: every switch under 50 ms at 5,000 lines and at most twice that at 20,000; over 500 detail <->
// breakdown round trips in one editor, the last 50 at most 1.2 x the first 50.
// Beside every figure, in the same iteration: the bare engine doing what the switch must do on a copy of the
// same estimate, the lines of the sheet left written back in place of its lines in M_2W and the lines of the
// sheet shown read in their order. cpu_median_ms and bare_engine_cpu_median_ms are the processor time of the
// process during the switch and during the bare engine's work (the embedded engine works in it), which a
// shared machine's load disturbs much less than the time on the clock; prepares, executes, fetches and
// commits count the engine calls of one switch.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <time.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "db/database.h"
#include "db/engine_calls.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/views.h"
#include "estimate_generator.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kSheetLines = 100;

// The processor time of the whole process (the embedded engine works in it): on a machine shared with
// other work it varies much less than the time on the clock.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The lines of a sheet level in M_2W: all summary lines, the breakdown lines of summary line 1, the detail
// lines of its breakdown line 1 (the sheets the editor shows with its cursors on their first lines).
const char* const kSheetWhere[] = {nullptr, "L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0",
                                   "L_KUBUN=1 and M_KUBUN>0 and S_KUBUN=0", "L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0"};

// A work area holding the estimate, made once per size and copied for every editor: 100 summary lines at
// every size (the larger estimate has more lines under each), 100 breakdown lines under the first and 100
// detail lines under its first breakdown line.
class Estimate {
  public:
    explicit Estimate(int lines) {
        // The generated estimate topped up below to 100 lines on each sheet shown.
        path_ = benchdata::makeWorkArea(dir_.path(), lines - 180, lines / kSheetLines);
        db::Database d;
        d.setDatabaseName(path_);
        d.connect();
        {
            db::Transaction tx(&d);
            tx.setParams({"read_committed, rec_version, nowait"});
            db::Query q(&d, &tx);
            schema::createLineTable(q, schema::LineTable::M2X);
            for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
            schema::ensureLineIndexes(q);
            topUp(q, kSheetWhere[1], "L_KUBUN", "NEXT,0,0");
            topUp(q, kSheetWhere[2], "M_KUBUN", "1,NEXT,0");
            topUp(q, kSheetWhere[3], "S_KUBUN", "1,1,NEXT");
            lines_ = static_cast<int>(sheets::readNumber(q, {"select count(*) as N from M_2W"}, "N"));
            tx.commit();
        }
        d.disconnect();
        // The bare engine works on a copy of its own, holding the same lines and indexes.
        const QString barePath = dir_.filePath("BARE.fdb");
        QFile::copy(path_, barePath);
        bare_ = std::make_unique<benchdata::BareSession>(barePath);
        bare_->begin(benchdata::BareSession::Access::Read);
        for (int level = 1; level <= 3; ++level)
            sheet_[level] =
                bare_->select(QStringLiteral("SELECT * FROM M_2W WHERE %1 ORDER BY CNT").arg(kSheetWhere[level]));
        bare_->commit();
    }
    const QString& path() const { return path_; }
    int lines() const { return lines_; }

    // The bare engine doing what a switch from page `from` to page `to` must do (pages 2..4 are the sheet
    // levels 1..3) on its attachment of its own: the lines of the sheet left replace that sheet's lines in
    // M_2W (a delete, one prepared insert executed per line, a commit), then the lines of the sheet shown are
    // read in their order. Returns the time on the clock; cpuMs gets the processor time.
    double bareSwitchMs(int from, int to, double* cpuMs = nullptr) const {
        const int left = from - 1, shown = to - 1;
        const double cpuBefore = processCpuMs();
        const double ms = benchdata::elapsedMs([&] {
            bare_->begin();
            bare_->execute(QStringLiteral("DELETE FROM M_2W WHERE %1").arg(kSheetWhere[left]));
            bare_->executeRows(benchdata::m2wInsertText(), sheet_[left]);
            bare_->commit();
            bare_->begin(benchdata::BareSession::Access::Read);
            bare_->fetch(QStringLiteral("SELECT * FROM M_2W WHERE %1 ORDER BY CNT").arg(kSheetWhere[shown]));
            bare_->commit();
        });
        if (cpuMs) *cpuMs = processCpuMs() - cpuBefore;
        return ms;
    }
    // Ends the bare engine's attachment while the engine is still up.
    void close() { bare_.reset(); }

  private:
    // Priced lines added where the select finds fewer than 100, numbered after the largest of the level.
    static void topUp(db::Query& q, const QString& where, const QString& level, const QString& keys) {
        const int have =
            static_cast<int>(sheets::readNumber(q, {"select count(*) as N from M_2W where " + where}, "N"));
        const int top = static_cast<int>(
            sheets::readNumber(q, {"select max(" + level + ") as N from M_2W where " + where}, "N"));
        const int cnt = static_cast<int>(sheets::readNumber(q, {"select max(CNT) as N from M_2W"}, "N"));
        for (int i = 1; i <= kSheetLines - have; ++i) {
            const QString numbers = QString(keys).replace("NEXT", QString::number(top + i));
            sheets::runSql(
                q, {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,TAN,KIN_02,M_KAZU,"
                    "KIN_01,J_KAZU,KIN_04,KIN_03)",
                    "VALUES (" + QString::number(cnt + i) + "," + numbers + ",'追加 " + QString::number(i) +
                        "','W300×H200','m',1250,2.5,1000,2.5,3125,2500)"});
        }
        sheets::commitOn(q);
    }

    QTemporaryDir dir_;
    QString path_;
    int lines_ = 0;
    std::unique_ptr<benchdata::BareSession> bare_;
    benchdata::BareSession::Rows sheet_[4];
};

std::map<int, std::unique_ptr<Estimate>> gEstimates;

Estimate& estimate(int lines) {
    auto& e = gEstimates[lines];
    if (!e) e = std::make_unique<Estimate>(lines);
    return *e;
}

// The editor on a copy of the estimate, shown, every sheet page entered once.
struct Editor {
    QTemporaryDir dir;
    ui::testing::Harness harness;
    TForm1* form = nullptr;

    explicit Editor(const Estimate& from) {
        QDir(dir.path()).mkpath("LOCAL");
        const QString local = dir.filePath("LOCAL/TAKUMO_M.fdb");
        QFile::copy(from.path(), local);
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        form->onShow = nullptr;  // the databases are opened here
        form->IBDatabase1->setDatabaseName(dir.filePath("TKMO.FDB"));
        form->IBDatabase1->setParams({"user_name=SYSDBA", "password=masterkey"});
        form->IBDatabase1->createDatabase();
        form->IBDatabase2->setDatabaseName(local);
        form->IBDatabase2->setParams({"user_name=SYSDBA", "password=masterkey"});
        form->IBDatabase2->connect();
        form->setBounds(0, 0, 1600, 1000);
        form->show();
        for (ui::TabSheet* page : {form->TabSheet2, form->TabSheet3, form->TabSheet4}) switchTo(page);
    }
    ~Editor() {
        for (int level = 1; level <= 3; ++level) DM2->sheetTable(level)->close();
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }

    ui::TabSheet* page(int n) const {
        ui::TabSheet* pages[] = {nullptr, form->TabSheet1, form->TabSheet2, form->TabSheet3, form->TabSheet4};
        return pages[n];
    }
    void switchTo(ui::TabSheet* p) {
        form->PageControl1->setActivePage(p);
        harness.app().processMessages();
    }
    double timedSwitch(int to) {
        const db::EngineCalls before = db::engineCalls();
        const double cpuBefore = processCpuMs();
        QElapsedTimer timer;
        timer.start();
        switchTo(page(to));
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        lastCpuMs = processCpuMs() - cpuBefore;
        const db::EngineCalls after = db::engineCalls();
        calls.prepares += after.prepares - before.prepares;
        calls.executes += after.executes - before.executes;
        calls.fetches += after.fetches - before.fetches;
        calls.commits += after.commits - before.commits;
        ++switches;
        return ms;
    }
    // The processor time of the last timed switch, and the engine calls of all of them.
    double lastCpuMs = 0;
    db::EngineCalls calls;
    int switches = 0;
};

void counters(benchmark::State& state, const Estimate& e, int to) {
    state.counters["lines"] = e.lines();
    state.counters["sheet_rows"] = DM2 ? DM2->sheetTable(to - 1)->recordCount() : 0;
}

// One switch's figures and the bare engine's, on the clock and in processor time, each the median of the
// same iterations.
struct SwitchFigures {
    benchdata::Figures clock;
    std::vector<double> cpu, bareCpu;

    void add(const Editor& editor, double ms, const Estimate& e, int from, int to) {
        double bare = 0;
        clock.add(ms, e.bareSwitchMs(from, to, &bare));
        cpu.push_back(editor.lastCpuMs);
        bareCpu.push_back(bare);
    }
    void report(benchmark::State& state) const {
        clock.report(state);
        const double own = benchdata::median(cpu), bare = benchdata::median(bareCpu);
        state.counters["cpu_median_ms"] = own;
        state.counters["bare_engine_cpu_median_ms"] = bare;
        state.counters["cpu_ratio"] = bare > 0 ? own / bare : 0;
    }
};

// The engine calls of one timed switch, on average.
void callCounters(benchmark::State& state, const Editor& editor) {
    const double n = std::max(1, editor.switches);
    state.counters["prepares"] = static_cast<double>(editor.calls.prepares) / n;
    state.counters["executes"] = static_cast<double>(editor.calls.executes) / n;
    state.counters["fetches"] = static_cast<double>(editor.calls.fetches) / n;
    state.counters["commits"] = static_cast<double>(editor.calls.commits) / n;
}

// One switch from page `from` to page `to` in a fresh editor per iteration.
void freshEditor(benchmark::State& state, int from, int to) {
    const int lines = static_cast<int>(state.range(0));
    const Estimate& e = estimate(lines);
    SwitchFigures figures;
    for (auto _ : state) {
        Editor editor(e);
        if (editor.form->PageControl1->activePage() != editor.page(from)) editor.switchTo(editor.page(from));
        const double ms = editor.timedSwitch(to);
        state.SetIterationTime(ms / 1000);
        figures.add(editor, ms, e, from, to);
        counters(state, e, to);
        callCounters(state, editor);
    }
    figures.report(state);
}

// The same switch again and again in one editor that has already made 200 round trips; the way back is not
// timed.
void longEditor(benchmark::State& state, int from, int to) {
    const int lines = static_cast<int>(state.range(0));
    const Estimate& e = estimate(lines);
    Editor editor(e);
    for (int i = 0; i < 200; ++i) {
        editor.switchTo(editor.page(from));
        editor.switchTo(editor.page(to));
    }
    editor.switchTo(editor.page(from));
    SwitchFigures figures;
    for (auto _ : state) {
        const double ms = editor.timedSwitch(to);
        state.SetIterationTime(ms / 1000);
        figures.add(editor, ms, e, from, to);
        counters(state, e, to);
        editor.switchTo(editor.page(from));
    }
    callCounters(state, editor);
    figures.report(state);
}

void BM_FreshSummaryToBreakdown(benchmark::State& s) { freshEditor(s, 2, 3); }
void BM_FreshBreakdownToDetail(benchmark::State& s) { freshEditor(s, 3, 4); }
void BM_FreshDetailToBreakdown(benchmark::State& s) { freshEditor(s, 4, 3); }
void BM_FreshBreakdownToSummary(benchmark::State& s) { freshEditor(s, 3, 2); }
void BM_LongSummaryToBreakdown(benchmark::State& s) { longEditor(s, 2, 3); }
void BM_LongBreakdownToDetail(benchmark::State& s) { longEditor(s, 3, 4); }
void BM_LongDetailToBreakdown(benchmark::State& s) { longEditor(s, 4, 3); }
void BM_LongBreakdownToSummary(benchmark::State& s) { longEditor(s, 3, 2); }

// 500 detail <-> breakdown round trips in one editor: the mean of the first and of the last 50, and the
// bare engine's median over the same round trips.
void BM_RoundTrips500(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const Estimate& e = estimate(lines);
    for (auto _ : state) {
        Editor editor(e);
        std::vector<double> trips;
        benchdata::Figures figures;
        for (int i = 0; i < 500; ++i) {
            const double ms = editor.timedSwitch(3) + editor.timedSwitch(4);
            trips.push_back(ms);
            figures.add(ms, e.bareSwitchMs(4, 3) + e.bareSwitchMs(3, 4));
        }
        auto mean = [&](size_t from) {
            double sum = 0;
            for (size_t i = from; i < from + 50; ++i) sum += trips[i];
            return sum / 50;
        };
        state.SetIterationTime(mean(450) / 1000);
        state.counters["first50_ms"] = mean(0);
        state.counters["last50_ms"] = mean(450);
        state.counters["last_over_first"] = mean(450) / mean(0);
        state.counters["lines"] = e.lines();
        figures.report(state);
    }
}

// Shift+F12 on the detail page, the face-to-face mode switched on and off in turn in one editor: the mode
// file, three layout loads and the visibility changes, with the repaint (goal under 100 ms, and not growing
// with the estimate: 20,000 lines at most 1.5 x 5,000).
void BM_FaceToFaceSwitch(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const Estimate& e = estimate(lines);
    Editor editor(e);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(editor.dir.path());
    views::writeDefaultGridLayouts(QString());
    editor.switchTo(editor.page(4));
    benchdata::Figures figures;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        editor.form->SBS_12->click();
        editor.harness.app().processMessages();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        figures.add(ms, e.bareSwitchMs(4, 4));
    }
    state.counters["lines"] = e.lines();
    figures.report(state);
    QDir::setCurrent(previous);
}

#define SWITCH ->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(20000)
BENCHMARK(BM_FreshSummaryToBreakdown) SWITCH->Iterations(5);
BENCHMARK(BM_FreshBreakdownToDetail) SWITCH->Iterations(5);
BENCHMARK(BM_FreshDetailToBreakdown) SWITCH->Iterations(5);
BENCHMARK(BM_FreshBreakdownToSummary) SWITCH->Iterations(5);
BENCHMARK(BM_LongSummaryToBreakdown) SWITCH->Iterations(20);
BENCHMARK(BM_LongBreakdownToDetail) SWITCH->Iterations(20);
BENCHMARK(BM_LongDetailToBreakdown) SWITCH->Iterations(20);
BENCHMARK(BM_LongBreakdownToSummary) SWITCH->Iterations(20);
BENCHMARK(BM_FaceToFaceSwitch) SWITCH->Iterations(10);
BENCHMARK(BM_RoundTrips500)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(5000)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return benchdata::runBenchmarks(argc, argv, [] { gEstimates.clear(); });
}
