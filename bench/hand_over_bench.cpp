// The insertion of 50 handed-over lines (Button2) into the detail sheet of a 5,000-line estimate whose
// shown breakdown line holds 500 or 2,000 detail lines, through the editor's own handler. Beside it, the bare
// engine writing the rebuilt sheet's rows into an empty table with one prepared statement, the same
// repetitions. Neither holds a goal of bench/run's table.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bare_engine.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kEstimateLines = 5000;
constexpr int kHandedOver = 50;

// The editor on a work area whose first breakdown line holds the detail lines, the detail page shown, and
// BUSAI_SEL holding 50 materials.
struct Editor : benchdata::DetailSheetEditor {
    explicit Editor(int sheetLines)
        : DetailSheetEditor(kEstimateLines, sheetLines, [](db::Query& q) {
              schema::createLineTable(q, schema::LineTable::HandOver);
              for (int i = 1; i <= kHandedOver; ++i)
                  sheets::addHandOverRow(q, {{"CNT", int64_t(i)},
                                              {"NAME01", QStringLiteral("BENCH 部材 %1").arg(i)},
                                              {"NAME02", QStringLiteral(u"規格")},
                                              {"TAN", QStringLiteral("m")},
                                              {"KIN_01", 800.0},
                                              {"KIN_02", 1000.0},
                                              {"S_CD", int64_t(2)}});
          }) {}

    // The sheet as before the insertion: the inserted lines removed.
    void removeInserted() {
        gNoRecalc = 1;
        sheet().close();
        sheets::runSql(*DM2->IBQ_touroku2, "delete from M_2W3 where NAME01 starting with 'BENCH'");
        sheets::commitOn(*DM2->IBQ_touroku2);
        sheet().open();
        sheet().setRecNo(sheet().recordCount() / 2);
        gNoRecalc = 0;
    }
};

void BM_InsertHandedOverLines(benchmark::State& state) {
    Editor e(static_cast<int>(state.range(0)));
    e.removeInserted();
    for (auto _ : state) {
        e.form->Button2->click();
        state.PauseTiming();
        e.removeInserted();
        state.ResumeTiming();
    }
    state.counters["sheet_lines"] = e.sheet().recordCount();
}

// The rows the insertion writes back, written by the bare engine into an empty M_2W.
void BM_BareEngineSheetRewrite(benchmark::State& state) {
    const auto lines = benchdata::estimateLines(static_cast<int>(state.range(0)) + kHandedOver);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = benchdata::makeWorkArea(dir.path(), 0);
        state.ResumeTiming();
        state.SetIterationTime(benchdata::bareEngineInsertMs(path, lines) / 1000.0);
    }
}

#define CASES ->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)
BENCHMARK(BM_InsertHandedOverLines) CASES->ReportAggregatesOnly(true);
BENCHMARK(BM_BareEngineSheetRewrite) CASES->UseManualTime()->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
