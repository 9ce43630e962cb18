// Switching between the sheet pages of a 5,000-line estimate whose summary sheet, breakdown sheet and detail
// sheet shown hold 100 lines each, offscreen: one switch is the page change (the sheet left written back and
// rolled up, the sheet shown taken in, the focus in its grid) and the repaint of the window. Goal: under
// 150 ms per switch.
#include <benchmark/benchmark.h>
#include <memory>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "app/form1.h"
#include "app/schema.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "estimate_generator.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kLines = 5000;
constexpr int kSheetLines = 100;

struct Editor {
    QTemporaryDir dir;
    ui::testing::Harness harness;
    TForm1* form = nullptr;

    Editor() {
        // The generated estimate (48 summary lines, 10 breakdown lines under the first, 9 detail lines under
        // its first), topped up below to 100 lines on each sheet shown: 5,000 lines in all.
        const QString local = benchdata::makeWorkArea(dir.path(), kLines - 233);
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        form->onShow = nullptr;  // the databases are opened here
        form->IBDatabase1->setDatabaseName(dir.filePath("TKMO.FDB"));
        form->IBDatabase1->setParams({"user_name=SYSDBA", "password=masterkey"});
        form->IBDatabase1->createDatabase();
        form->IBDatabase2->setDatabaseName(local);
        form->IBDatabase2->setParams({"user_name=SYSDBA", "password=masterkey"});
        form->IBDatabase2->connect();

        db::Query& q = *DM2->IBQ_touroku2;
        schema::createLineTable(q, schema::LineTable::M2X);
        for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
        schema::ensureLineIndexes(q);
        topUp(q, "L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0", "L_KUBUN", "NEXT,0,0");
        topUp(q, "L_KUBUN=1 and M_KUBUN>0 and S_KUBUN=0", "M_KUBUN", "1,NEXT,0");
        topUp(q, "L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0", "S_KUBUN", "1,1,NEXT");

        form->setBounds(0, 0, 1600, 1000);
        form->show();
        for (ui::TabSheet* page : {form->TabSheet2, form->TabSheet3, form->TabSheet4}) switchTo(page);
    }
    ~Editor() {
        for (int level = 1; level <= 3; ++level) DM2->sheetTable(level)->close();
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }

    // Priced lines added where the select finds fewer than 100, numbered after the largest of the level.
    static void topUp(db::Query& q, const QString& where, const QString& level, const QString& keys) {
        const int have =
            static_cast<int>(sheets::readNumber(q, {"select count(*) as N from M_2W where " + where}, "N"));
        const int top = static_cast<int>(
            sheets::readNumber(q, {"select max(" + level + ") as N from M_2W where " + where}, "N"));
        const int cnt = static_cast<int>(sheets::readNumber(q, {"select max(CNT) as N from M_2W"}, "N"));
        for (int i = 1; i <= kSheetLines - have; ++i) {
            const QString numbers = QString(keys).replace("NEXT", QString::number(top + i));
            sheets::runSql(
                q, {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,TAN,KIN_02,M_KAZU,"
                    "KIN_01,J_KAZU,KIN_04,KIN_03)",
                    "VALUES (" + QString::number(cnt + i) + "," + numbers + ",'追加 " + QString::number(i) +
                        "','W300×H200','m',1250,2.5,1000,2.5,3125,2500)"});
        }
        sheets::commitOn(q);
    }

    void switchTo(ui::TabSheet* page) {
        form->PageControl1->setActivePage(page);
        harness.app().processMessages();
    }
};

Editor& editor() {
    static std::unique_ptr<Editor> e = std::make_unique<Editor>();
    return *e;
}

// One switch from the page `from` to the page `to` per iteration, timed by the wall clock; the way back is
// not timed.
void switchBetween(benchmark::State& state, int from, int to) {
    Editor& e = editor();
    ui::TabSheet* pages[] = {nullptr, e.form->TabSheet1, e.form->TabSheet2, e.form->TabSheet3,
                             e.form->TabSheet4};
    if (e.form->PageControl1->activePage() != pages[from]) e.switchTo(pages[from]);
    int shownRows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        e.switchTo(pages[to]);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        shownRows = DM2->sheetTable(to - 1)->recordCount();
        e.switchTo(pages[from]);
    }
    state.counters["lines"] =
        static_cast<double>(sheets::readNumber(*DM2->IBQ_CHK, {"select count(*) as N from M_2W"}, "N"));
    state.counters["sheet_rows"] = shownRows;
}

void BM_SummaryToBreakdown(benchmark::State& s) { switchBetween(s, 2, 3); }
void BM_BreakdownToDetail(benchmark::State& s) { switchBetween(s, 3, 4); }
void BM_DetailToBreakdown(benchmark::State& s) { switchBetween(s, 4, 3); }
void BM_BreakdownToSummary(benchmark::State& s) { switchBetween(s, 3, 2); }

#define SWITCH ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)
BENCHMARK(BM_SummaryToBreakdown) SWITCH;
BENCHMARK(BM_BreakdownToDetail) SWITCH;
BENCHMARK(BM_DetailToBreakdown) SWITCH;
BENCHMARK(BM_BreakdownToSummary) SWITCH;

}  // namespace

BENCHMARK_MAIN();
