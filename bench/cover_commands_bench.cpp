// The cover's commands on large working estimates, each figure beside the bare engine's time for the same
// database work in the same repetition (the median of five); none holds a goal of bench/run's table:
// - "新規作成" on a working estimate of 5,000 and 20,000 lines; the bare engine deletes the same lines. Its
// line test alone, which reads one row, is shown
//   too: it stays the same whatever the size;
// - the forward cover calculation with its nested run over an M_2W of 5,000 and 20,000 lines; the bare
//   engine runs the tax-exempt sum once;
// - fitting the cover's text fields when one holds a pasted text of 10,000 characters.
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "common/message_form.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "lookups/reference_list.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "store/call_up_list.h"
#include "store/register_choice.h"
#include "work_area.h"

namespace {

// The editor with the dialogs the cover's commands show, started on the current work area.
struct Editor : benchdata::HeadlessEditor {
    Editor() {
        Form_kouzou_sel = harness.createForm<TForm_kouzou_sel>(QStringLiteral("Form_kouzou_sel"));
        Form_MITU_IN = harness.createForm<TForm_MITU_IN>(QStringLiteral("Form_MITU_IN"));
        Form_kakunin = harness.createForm<TForm_kakunin>(QStringLiteral("Form_kakunin"));
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        form->show();
    }
};

// A work area whose M_2W holds an estimate of the given size; the exe folder current.
struct Area : benchdata::WorkArea {
    using WorkArea::WorkArea;
};

Area& areaFor(int lines) {
    static std::map<int, std::unique_ptr<Area>> areas;
    std::unique_ptr<Area>& a = areas[lines];
    if (!a) a = std::make_unique<Area>(lines);
    a->enter();
    return *a;
}

// The same lines written into M_2W again through the bare engine (not timed), so each repetition starts full.
void refill(const Area& area, int lines) {
    benchdata::emptyTable(area.local, QStringLiteral("M_2W"));
    benchdata::bareEngineInsertMs(area.local, benchdata::estimateLines(lines));
}

void BM_NewEstimate(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Area& area = areaFor(lines);
    double bare = 0, lineTest = 0;
    for (auto _ : state) {
        // The bare engine's delete of the same lines, then the lines back for the program.
        refill(area, lines);
        {
            QElapsedTimer clock;
            db::Database d;
            d.setDatabaseName(area.local);
            d.connect();
            db::Transaction tx(&d);
            db::Query q(&d, &tx);
            clock.start();
            q.sql().setText("delete from M_2W");
            q.execSQL();
            tx.commit();
            bare = clock.nsecsElapsed() / 1e6;
            d.disconnect();
        }
        refill(area, lines);
        Editor editor;
        if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
        // The registration question is answered no.
        editor.harness.script().expectForm<TMASSAGE_FORM>(
            "MASSAGE_FORM", [](TMASSAGE_FORM& box) { box.BitBtn2->userClick(); });
        QElapsedTimer test;
        test.start();
        editor.form->hasWorkingLines();
        lineTest = test.nsecsElapsed() / 1e6;
        QElapsedTimer clock;
        clock.start();
        editor.form->New1Click(nullptr);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["lines"] = lines;
    state.counters["line_test_ms"] = lineTest;
    state.counters["bare_engine_ms"] = bare;
}

void BM_ForwardCalculation(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Area& area = areaFor(lines);
    refill(area, lines);
    Editor editor;
    if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
    TForm1& f = *editor.form;
    const QString exempt = QStringLiteral(
        "select sum(KIN_04) as KIN_02,sum(KIN_03) as KIN_01,count(S_kubun) as S_kubun from m_2w where "
        "(KU_S_KETA>=0 or KU_S_KETA is null) AND (KAMOKU<=9998 or KAMOKU is null) and (M_KAZU<>0 or "
        "J_KAZU<>0) "
        "and KU_TAX>0");
    double bare = 0;
    int k = 0;
    for (auto _ : state) {
        bare = benchdata::bareEngineSelectMs(area.local, exempt);
        f.E_KIN_02->setText(QString::number(1000 + ++k));
        QElapsedTimer clock;
        clock.start();
        gCoverCalcHold = 0;
        f.SB_KEISAN_1->click();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["lines"] = lines;
    state.counters["bare_engine_ms"] = bare;
}

void BM_FitPastedText(benchmark::State& state) {
    Area& area = areaFor(0);
    (void)area;
    Editor editor;
    TForm1& f = *editor.form;
    QString pasted;
    while (pasted.size() < 10000)
        pasted += QStringLiteral(u"工事概要　既存建物の改修および外構の整備を行う。");
    pasted.truncate(10000);
    for (auto _ : state) {
        f.E_BIKOU5->setText(pasted);
        QElapsedTimer clock;
        clock.start();
        f.E_TOKUISAKI_NAMEExit(f.E_BIKOU5);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["characters"] = pasted.size();
    state.counters["fitted_characters"] = f.E_BIKOU5->text().size();
}

}  // namespace

BENCHMARK(BM_NewEstimate)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ForwardCalculation)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FitPastedText)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
