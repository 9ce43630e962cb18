// The insertion of 50 handed-over lines (Button2) into the detail sheet of a 5,000-line estimate whose
// shown breakdown line holds 500 or 2,000 detail lines, through the editor's own handler. Beside it, the bare
// engine writing the rebuilt sheet's rows into an empty table with one prepared statement, the same
// repetitions. Goal: under 100 ms for 500 lines, at most 4.5 times that for 2,000.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "app/form1.h"
#include "app/schema.h"
#include "bare_engine.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editing/hand_over.h"
#include "estimate_generator.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kEstimateLines = 5000;
constexpr int kHandedOver = 50;

// The editor on a work area whose first breakdown line holds the detail lines, the detail page shown, and
// BUSAI_SEL holding 50 materials.
struct Editor {
    QTemporaryDir dir;
    ui::testing::Harness harness;
    TForm1* form = nullptr;

    explicit Editor(int sheetLines) {
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        form->onShow = nullptr;
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        form->IBDatabase2->setDatabaseName(benchdata::makeWorkArea(dir.path(), kEstimateLines));
        form->IBDatabase2->setParams({"user_name=SYSDBA", "password=masterkey"});
        form->IBDatabase2->connect();
        db::Query& q = *DM2->IBQ_touroku2;
        for (schema::LineTable t :
             {schema::LineTable::M2X, schema::LineTable::M2X2, schema::LineTable::HandOver})
            schema::createLineTable(q, t);
        for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
        schema::ensureLineIndexes(q);
        sheets::runSql(q, "UPDATE M_2W set E_DATE04=null");
        const int have = static_cast<int>(sheets::readNumber(
            *DM2->IBQ_CHK, {"select count(*) as N from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0"},
            "N"));
        for (int s = have + 1; s <= sheetLines; ++s)
            sheets::runSql(
                q,
                {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,KIN_02,M_KAZU,KIN_01,J_KAZU)",
                 "VALUES (:C,1,1,:S,'追加材料','m',1250.5,2.5,1000,2.5)"},
                {{"C", int64_t(100000 + s)}, {"S", int64_t(100 + s)}});
        for (int i = 1; i <= kHandedOver; ++i)
            editing::addHandOverRow(q, {{"CNT", int64_t(i)},
                                        {"NAME01", QStringLiteral("BENCH 部材 %1").arg(i)},
                                        {"NAME02", QStringLiteral(u"規格")},
                                        {"TAN", QStringLiteral("m")},
                                        {"KIN_01", 800.0},
                                        {"KIN_02", 1000.0},
                                        {"S_CD", int64_t(2)}});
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
