// The row commands on the 500-line detail sheet of an estimate of 5,000 lines, through the editor's own
// handlers: insert above the cursor, delete a line, cut a line and paste it elsewhere. The goal is under
// 100 ms each.
#include <benchmark/benchmark.h>
#include <functional>

#include <QTemporaryDir>

#include "app/form1.h"
#include "app/schema.h"
#include "common/message_form.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "estimate_generator.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kSheetLines = 500;

// The editor on a work area whose first breakdown line holds the 500 detail lines, the detail page shown.
struct Editor {
    QTemporaryDir dir;
    ui::testing::Harness harness;
    TForm1* form = nullptr;

    explicit Editor(int lines) {
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        form->onShow = nullptr;
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        form->IBDatabase2->setDatabaseName(benchdata::makeWorkArea(dir.path(), lines));
        form->IBDatabase2->setParams({"user_name=SYSDBA", "password=masterkey"});
        form->IBDatabase2->connect();
        db::Query& q = *DM2->IBQ_touroku2;
        benchdata::addWorkingTables(q);
        const int have = static_cast<int>(sheets::readNumber(
            *DM2->IBQ_CHK, {"select count(*) as N from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0"},
            "N"));
        for (int s = have + 1; s <= kSheetLines; ++s)
            sheets::runSql(
                q,
                {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,KIN_02,M_KAZU,KIN_01,J_KAZU)",
                 "VALUES (:C,1,1,:S,'追加材料','m',1250.5,2.5,1000,2.5)"},
                {{"C", int64_t(100000 + s)}, {"S", int64_t(100 + s)}});
        sheets::commitOn(q);
        form->show();
        form->PageControl1->setActivePage(form->TabSheet2);
        form->SpeedButton9->click();
        form->PageControl1->setActivePage(form->TabSheet3);
        form->SpeedButton16->click();
        form->PageControl1->setActivePage(form->TabSheet4);
        form->SpeedButton18->click();
        gActiveSheet = 3;
    }
    ~Editor() { form->IBDatabase2->disconnect(); }

    db::Table& sheet() { return *DM2->IBT_03; }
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
