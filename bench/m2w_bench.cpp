// The call-up's take as the user waits for it: Enter on the chosen estimate in the call-up list until the
// list is closed and the cover shows the estimate (the live header read again and copied into the cover, the
// working tables emptied, the stored lines copied into M_2W, the list closed, the events after it handled),
// for estimates of 1,000, 5,000 and 10,000 lines with 10,000 live suppliers. Goal at 5,000 lines: under
// 1000 ms and at most 2 x the bare engine. Beside every press, in the same iteration: the bare engine doing
// the take's database work (bareTakeMs: the header, the firm's name, the suppliers and the lines read, the
// working tables emptied, the lines inserted into a copy of M_2W, the subtotal rows' two updates); each
// figure is the median of the same iterations.
#include <benchmark/benchmark.h>

#include "bench_figures.h"
#include "call_up_area.h"
#include "sheets/sheet_sql.h"
#include "ui/key.h"

namespace {

void BM_TakeByEnter(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    benchdata::CallUpTake take(state, {1000, 5000, 10000});
    TForm_MITU_IN& list = *Form_MITU_IN;
    benchdata::Figures figures;
    double closed = 0;
    for (auto _ : state) {
        const double bare = benchdata::bareTakeMs(take.area, lines);
        list.show();
        benchdata::openHeader(lines);
        list.DBGrid10->setFocus();
        const double own = benchdata::elapsedMs([&] {
            take.editor.harness.pressKey(ui::Key::Return);
            take.editor.harness.app().processMessages();
        });
        state.SetIterationTime(own / 1000);
        figures.add(own, bare);
        closed += list.visible() ? 0 : 1;
        if (list.visible()) {
            state.SkipWithError("Enter did not close the call-up list");
            break;
        }
    }
    state.counters["lines"] = lines;
    state.counters["m2w_rows"] = sheets::readNumber(
        *DM2->IBQ_CHK, {QStringLiteral("select count(*) as N from M_2W")}, QStringLiteral("N"));
    state.counters["list_closed"] = closed / static_cast<double>(state.iterations());
    state.counters["suppliers"] = benchdata::kSuppliers;
    figures.report(state);
}

BENCHMARK(BM_TakeByEnter)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->ArgName("lines")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
