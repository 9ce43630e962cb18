// The row commands on the 500-line detail sheet of an estimate of 5,000 lines, through the editor's own
// handlers: insert above the cursor, delete a line, cut a line and paste it elsewhere. The goal is under
// 100 ms each.
#include <benchmark/benchmark.h>
#include <functional>

#include <QTemporaryDir>

#include "common/message_form.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kSheetLines = 500;

// The editor on a work area whose first breakdown line holds the 500 detail lines, the detail page shown.
struct Editor : benchdata::DetailSheetEditor {
    explicit Editor(int lines) : DetailSheetEditor(lines, kSheetLines) {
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

void BM_InsertLine(benchmark::State& state) {
    timeCommand(
        state, [](Editor&) {}, [](Editor& e) { e.form->SB04->click(); });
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
BENCHMARK(BM_InsertLine) CASES;
BENCHMARK(BM_DeleteLine) CASES;
BENCHMARK(BM_CutLine) CASES;
BENCHMARK(BM_PasteLine) CASES;

}  // namespace

BENCHMARK_MAIN();
