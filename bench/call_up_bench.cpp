// The call-up list on a shared database of many estimates, each figure beside the bare engine's time for the
// same reads and writes in the same repetition (the median of five); none of them holds a goal of bench/run's
// table (the call-up's goals are held by the Enter path of m2w_bench):
// - taking an estimate of 5,000 and 20,000 lines with 10,000 live suppliers: the line load alone that
//   replaces M_2W; the bare engine reads the same lines and inserts them into a copy of M_2W;
// - a search over 50,000 and 100,000 live headers with the dates empty, until the first 30 rows are there;
//   the bare engine runs the same select for 30 rows;
// - the list file of all those headers; the bare engine fetches every row.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>

#include "bare_engine.h"
#include "call_up_area.h"
#include "common/globals.h"
#include "common/grid_export.h"
#include "editor/globals.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "store/call_up_list.h"

namespace {

void BM_TakeEstimate(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    benchdata::CallUpTake take(state, {5000, 20000});
    double bare = 0;
    for (auto _ : state) {
        bare = benchdata::bareCopyMs(take.area, lines);
        benchdata::openHeader(lines);
        QElapsedTimer clock;
        clock.start();
        Form_MITU_IN->Button1->click();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["lines"] = lines;
    state.counters["m2w_rows"] = sheets::readNumber(
        *DM2->IBQ_CHK, {QStringLiteral("select count(*) as N from M_2W")}, QStringLiteral("N"));
    state.counters["suppliers"] = benchdata::kSuppliers;
    state.counters["bare_engine_ms"] = bare;
}

void BM_SearchFirstRows(benchmark::State& state) {
    const int headers = static_cast<int>(state.range(0));
    benchdata::CallUpArea& area = benchdata::callUpArea(headers);
    benchdata::CallUpEditor editor;
    if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
    TForm_MITU_IN& list = *Form_MITU_IN;
    const QString select = QStringLiteral(
        "select * from DAT_MITUMORI_H where E_DATE04 is null\nand (MITU_KU>=0 or MITU_KU is null)\norder by "
        "M_NO desc");
    double bare = 0;
    for (auto _ : state) {
        bare = benchdata::bareEngineSelectMs(area.shared, select, 30);
        QElapsedTimer clock;
        clock.start();
        list.SpeedButton1->click();
        list.IBQuery1->fetchTo(30);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["headers"] = headers;
    state.counters["listed"] = list.IBQuery1->recordCount();
    state.counters["bare_engine_ms"] = bare;
}

void BM_ListFile(benchmark::State& state) {
    const int headers = static_cast<int>(state.range(0));
    benchdata::CallUpArea& area = benchdata::callUpArea(headers);
    benchdata::CallUpEditor editor;
    if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
    TForm_MITU_IN& list = *Form_MITU_IN;
    const QString select = QStringLiteral(
        "select * from DAT_MITUMORI_H where E_DATE04 is null\nand (MITU_KU>=0 or MITU_KU is null)\norder by "
        "M_NO desc");
    const QString file = QDir(area.dir.path()).filePath(QStringLiteral(u"見積一覧表.csv"));
    double bare = 0, fetched = 0;
    for (auto _ : state) {
        bare = benchdata::bareEngineSelectMs(area.shared, select);
        QElapsedTimer clock;
        clock.start();
        list.SpeedButton1->click();
        list.IBQuery1->last();
        fetched = clock.nsecsElapsed() / 1e6;
        gExportHeader = 1;
        gExportQuote = 1;
        gExportComma = 1;
        ExportGridToText(file, *list.DBGrid3);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["headers"] = headers;
    state.counters["search_and_fetch_ms"] = fetched;
    state.counters["bare_engine_ms"] = bare;
}

}  // namespace

BENCHMARK(BM_TakeEstimate)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchFirstRows)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ListFile)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
