// Switching between the sheet pages of an estimate of 5,000 or 20,000 lines whose summary sheet, breakdown
// sheet and detail sheet shown hold 100 lines each (the larger estimate has more lines under each summary
// line, not more summary lines), offscreen: one switch is the page change (the sheet left written back and
// rolled up, the sheet shown taken in, the focus in its grid, the real commit) and the repaint of the window.
// Each case runs in a fresh editor (one switch per editor) and in one long editor (after 200 round trips).
// Goals: every switch under 50 ms at 5,000 lines; over 500 detail <-> breakdown round trips in one editor,
// the last 50 at most 1.3 x the first 50 on the clock, and at most 1.2 x once each is divided by the bare
// engine's trips among them (own_growth). The switches at 20,000 lines and the face-to-face switch hold no
// goal.
// Beside every figure, in the same iteration: the bare engine doing what the switch must do on a copy of the
// same estimate, the lines of the sheet left written back in place of its lines in M_2W and the lines of the
// sheet shown read in their order. cpu_median_ms and bare_engine_cpu_median_ms are the processor time of the
// process during the switch and during the bare engine's work (the embedded engine works in it), which a
// shared machine's load disturbs much less than the time on the clock; prepares, executes, fetches and
// commits count the engine calls of one switch.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

#include <QDir>
#include <QElapsedTimer>

#include "bench_figures.h"
#include "editor/globals.h"
#include "editor/views.h"
#include "sheet_pages.h"

namespace {

using benchdata::callCounters;
using benchdata::SheetEditor;
using benchdata::SheetEstimate;
using benchdata::sheetEstimate;
using benchdata::SwitchFigures;

void counters(benchmark::State& state, const SheetEstimate& e, int to) {
    state.counters["lines"] = e.lines();
    state.counters["sheet_rows"] = DM2 ? DM2->sheetTable(to - 1)->recordCount() : 0;
}

// One switch from page `from` to page `to` in a fresh editor per iteration.
void freshEditor(benchmark::State& state, int from, int to) {
    const int lines = static_cast<int>(state.range(0));
    const SheetEstimate& e = sheetEstimate(lines);
    SwitchFigures figures;
    for (auto _ : state) {
        SheetEditor editor(e);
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
    const SheetEstimate& e = sheetEstimate(lines);
    SheetEditor editor(e);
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

// 500 detail <-> breakdown round trips in one editor: the mean of the first and of the last 50, the bare
// engine's round trip after each (its means over the same 50 and its median over all).
void BM_RoundTrips500(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const SheetEstimate& e = sheetEstimate(lines);
    for (auto _ : state) {
        SheetEditor editor(e);
        std::vector<double> trips, bareTrips;
        benchdata::Figures figures;
        for (int i = 0; i < 500; ++i) {
            const double ms = editor.timedSwitch(3) + editor.timedSwitch(4);
            const double bare = e.bareSwitchMs(4, 3) + e.bareSwitchMs(3, 4);
            trips.push_back(ms);
            bareTrips.push_back(bare);
            figures.add(ms, bare);
        }
        auto mean = [](const std::vector<double>& v, size_t from) {
            double sum = 0;
            for (size_t i = from; i < from + 50; ++i) sum += v[i];
            return sum / 50;
        };
        state.SetIterationTime(mean(trips, 450) / 1000);
        state.counters["first50_ms"] = mean(trips, 0);
        state.counters["last50_ms"] = mean(trips, 450);
        state.counters["last_over_first"] = mean(trips, 450) / mean(trips, 0);
        state.counters["bare_first50_ms"] = mean(bareTrips, 0);
        state.counters["bare_last50_ms"] = mean(bareTrips, 450);
        state.counters["bare_last_over_first"] = mean(bareTrips, 450) / mean(bareTrips, 0);
        // The machine's speed moves in steps over a run of this length, both the editor's and the bare
        // engine's trips with it: the growth that is the program's own is its last 50 over its first 50, each
        // over the bare engine's trips among them.
        state.counters["own_growth"] =
            (mean(trips, 450) / mean(bareTrips, 450)) / (mean(trips, 0) / mean(bareTrips, 0));
        state.counters["lines"] = e.lines();
        figures.report(state);
    }
}

// Shift+F12 on the detail page, the face-to-face mode switched on and off in turn in one editor: the mode
// file, three layout loads and the visibility changes, with the repaint.
void BM_FaceToFaceSwitch(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const SheetEstimate& e = sheetEstimate(lines);
    SheetEditor editor(e);
    // The mode file and the layouts in the editor's own program folder.
    gCurrentDir = QDir::currentPath();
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
    return benchdata::runBenchmarks(argc, argv, [] { benchdata::sheetEstimates().clear(); });
}
