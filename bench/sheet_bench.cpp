// The keys of the estimate sheets on estimates of 5,000 and 20,000 lines whose summary sheet, breakdown
// sheet and detail sheet shown hold 100 lines each, offscreen: F5 leaving the detail sheet (its write-back
// and roll-up, the breakdown sheet taken in, the repaint) and F6 taking in each sheet (the summary from the
// cover, the breakdown from the summary, the detail from the breakdown). One editor per case; the way back
// is not timed. Beside every press, in the same iteration: the bare engine doing what the page change must
// do on a copy of the same estimate (the lines of the sheet left written back in place of its lines in M_2W,
// the lines of the sheet shown read in their order), each figure the median of the same iterations, on the
// clock and in processor time. A key that does not reach its page fails the benchmark. Goals: under 50 ms
// for F5 at 5,000 lines and for F6 from the summary and from the breakdown sheet at 5,000 lines (the other
// rows are figures without a goal).
#include <benchmark/benchmark.h>

#include "sheet_pages.h"

namespace {

using benchdata::SheetEditor;
using benchdata::SheetEstimate;

// The pages as the editor numbers them: the cover, then the summary, breakdown and detail sheets.
constexpr int kDetail = 4;

void counters(benchmark::State& state, const SheetEstimate& e, const SheetEditor& editor, int shown) {
    state.counters["lines"] = e.lines();
    state.counters["sheet_rows"] = DM2->sheetTable(shown - 1)->recordCount();
    state.counters["page_reached"] = editor.form->PageControl1->activePage() == editor.page(shown);
    benchdata::callCounters(state, editor);
}

// A key whose page is not shown after it fails the benchmark, as a test would.
bool reached(benchmark::State& state, const SheetEditor& editor, int shown) {
    if (editor.form->PageControl1->activePage() == editor.page(shown)) return true;
    state.SkipWithError("the key did not reach its page");
    return false;
}

// F5 on the detail page of 100 lines; F6 (not timed) goes back down.
void BM_LeaveDetailSheet(benchmark::State& state) {
    const SheetEstimate& e = benchdata::sheetEstimate(static_cast<int>(state.range(0)));
    SheetEditor editor(e);
    benchdata::SwitchFigures figures;
    for (auto _ : state) {
        const double ms = editor.timedKey(5);
        if (!reached(state, editor, kDetail - 1)) break;
        state.SetIterationTime(ms / 1000);
        figures.add(editor, ms, e, kDetail, kDetail - 1);
        counters(state, e, editor, kDetail - 1);
        editor.harness.pressKey(ui::Key::f(6));
        editor.harness.app().processMessages();
    }
    figures.report(state);
}

// F6 on the page above the sheet (the cover for the summary sheet); F5 (not timed) goes back up.
void BM_TakeInSheet(benchmark::State& state) {
    const SheetEstimate& e = benchdata::sheetEstimate(static_cast<int>(state.range(0)));
    const int shown = static_cast<int>(state.range(1)) + 1;
    SheetEditor editor(e);
    editor.switchTo(editor.page(shown - 1));
    benchdata::SwitchFigures figures;
    for (auto _ : state) {
        const double ms = editor.timedKey(6);
        if (!reached(state, editor, shown)) break;
        state.SetIterationTime(ms / 1000);
        figures.add(editor, ms, e, shown - 1, shown);
        counters(state, e, editor, shown);
        editor.harness.pressKey(ui::Key::f(5));
        editor.harness.app().processMessages();
    }
    figures.report(state);
}

BENCHMARK(BM_LeaveDetailSheet)
    ->Arg(5000)
    ->Arg(20000)
    ->ArgName("lines")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_TakeInSheet)
    ->ArgsProduct({{5000, 20000}, {1, 2, 3}})
    ->ArgNames({"lines", "sheet"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return benchdata::runBenchmarks(argc, argv, [] { benchdata::sheetEstimates().clear(); });
}
