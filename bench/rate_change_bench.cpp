// The rate change on estimates of 5,000 and 20,000 lines (a summary line every 100 lines, a breakdown line
// every 10): one repricing command ("見積　→　見積" on the whole estimate) with its group rows and the totals
// roll-up, and the command's refresh on the summary page (the sheet written back, the dialog cancelled, the
// totals summed, the breakdown page and the summary page shown again). Each figure is the median of its
// repetitions, printed beside the median of the bare engine in the same repetitions: for the repricing two
// plain UPDATEs of the same rows (the prices, then the amounts; on the clock and in processor time), for the
// refresh the rows it reads (the totals, the summary lines and the breakdown lines of the current one).
// Goal: the repricing at 5,000 lines at most 1.5 x the two plain UPDATEs, on the clock and in processor
// time (the refresh and 20,000 lines hold no goal).
#include <benchmark/benchmark.h>
#include <memory>

#include <QTemporaryDir>

#include "app/program_forms.h"
#include "bare_engine.h"
#include "bench_figures.h"
#include "common/testing/message_script.h"
#include "db/database.h"
#include "db/query.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "rates/rate_dialog.h"
#include "rates/repricing.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

struct Work {
    QTemporaryDir dir;
    QString local;
    ui::testing::Harness harness;
    TForm1* form = nullptr;

    explicit Work(int lines) {
        local = benchdata::makeWorkArea(dir.path(), lines);
        benchdata::enterWorkArea(dir.path());
        createProgramForms(harness.app());
        form = Form1;
        benchdata::openDatabases(*form, dir.filePath("TKMO.FDB"), local);
        db::Query& q = *DM2->IBQ_touroku2;
        schema::createLineTable(q, schema::LineTable::M2X);
        for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
        schema::ensureLineIndexes(q);
        form->show();
    }
    ~Work() {
        for (int level = 1; level <= 3; ++level) DM2->sheetTable(level)->close();
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }
};

std::unique_ptr<Work> gWork;
int gWorkLines = 0;

Work& work(int lines) {
    if (gWorkLines != lines) {
        gWork.reset();
        gWork = std::make_unique<Work>(lines);
        gWorkLines = lines;
    }
    return *gWork;
}

void report(benchmark::State& state, const std::vector<double>& program, const std::vector<double>& bare) {
    state.counters["median_ms"] = benchdata::median(program);
    state.counters["bare_engine_median_ms"] = benchdata::median(bare);
}

// "見積　→　見積" at 100 % (the prices stay, so every repetition does the same work), 切り捨て, 壱円単位, on
// the cover: the whole estimate.
void BM_Repricing(benchmark::State& state) {
    const int lines = int(state.range(0));
    Work& w = work(lines);
    TForm_kakeritu& d = *Form_kakeritu;
    d.E_RITU_1->setText(QStringLiteral("100"));
    d.RadioGroup2->setItemIndex(0);
    d.RadioGroup1->setItemIndex(0);
    // Two plain UPDATEs of the rows the command reprices: the price times the rate, the amount the
    // quantity times the price (the lines the command picks for each).
    const rates::RepricingRows rows = rates::repricingRows(1, -1, 1);
    const QString plainPrices = "UPDATE M_2W set KIN_02=KIN_02*CAST(:R AS DOUBLE PRECISION)/100\nwhere " + rows.price;
    const QString plainAmounts = "UPDATE M_2W set KIN_04=M_KAZU*KIN_02\nwhere " + rows.amount;
    std::vector<double> program, bare, programCpu, bareCpu;
    for (auto _ : state) {
        common::testing::expectMessage(w.harness.script(), rates::repricingQuestion(1), 1);
        double cpu = benchdata::processCpuMs();
        const double ms = benchdata::elapsedMs([&] { d.repriceClick(1); });
        programCpu.push_back(benchdata::processCpuMs() - cpu);
        state.SetIterationTime(ms / 1000);
        program.push_back(ms);
        benchdata::BareSession raw(w.local);
        cpu = benchdata::processCpuMs();
        bare.push_back(benchdata::elapsedMs([&] {
            raw.begin();
            raw.execute(plainPrices, {{{"R", 100.0}}});
            raw.execute(plainAmounts);
            raw.commit();
        }));
        bareCpu.push_back(benchdata::processCpuMs() - cpu);
    }
    report(state, program, bare);
    state.counters["cpu_median_ms"] = benchdata::median(programCpu);
    state.counters["bare_engine_cpu_median_ms"] = benchdata::median(bareCpu);
    state.counters["lines"] = lines;
}

// Shift+F9 on the summary page with its first line current, the dialog cancelled at once.
void BM_RefreshOnTheSummaryPage(benchmark::State& state) {
    const int lines = int(state.range(0));
    Work& w = work(lines);
    if (w.form->PageControl1->activePage() != w.form->TabSheet2) w.form->PageControl1->setActivePage(w.form->TabSheet2);
    std::vector<double> program, bare;
    for (auto _ : state) {
        w.harness.script().expectForm<TForm_kakeritu>(
            "Form_kakeritu", [](TForm_kakeritu& d) { d.BitBtn1->click(); });
        const double ms = benchdata::elapsedMs([&] { w.form->SBS_09->click(); });
        state.SetIterationTime(ms / 1000);
        program.push_back(ms);
        benchdata::BareSession raw(w.local);
        bare.push_back(benchdata::elapsedMs([&] {
            raw.begin();
            raw.select("select sum(KIN_04) as KIN_04,sum(KIN_03) as KIN_03 from M_2W where L_KUBUN>0 and "
                       "M_KUBUN=0 and S_KUBUN=0 and (J_KAZU<>0 or M_KAZU<>0)");
            raw.select("select * from M_2W where M_KUBUN=0 and S_KUBUN=0 order by L_KUBUN");
            raw.select("select * from M_2W where L_KUBUN=1 and M_KUBUN>0 and S_KUBUN=0 order by M_KUBUN");
            raw.commit();
        }));
    }
    report(state, program, bare);
    state.counters["per_switch_ms"] = benchdata::median(program) / 2;
    state.counters["lines"] = lines;
}

#define TIMED ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9)
BENCHMARK(BM_Repricing)->Arg(5000) TIMED;
BENCHMARK(BM_RefreshOnTheSummaryPage)->Arg(5000) TIMED;
BENCHMARK(BM_Repricing)->Arg(20000) TIMED;
BENCHMARK(BM_RefreshOnTheSummaryPage)->Arg(20000) TIMED;

}  // namespace

int main(int argc, char** argv) { return benchdata::runBenchmarks(argc, argv, [] { gWork.reset(); }); }
