// The estimate sheets on synthetic estimates of 5,000 and 20,000 lines: leaving a 100-line detail sheet
// (write-back, roll-up into the breakdown and summary lines and the subtotal rows, the cover's totals) and
// taking in each sheet.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "estimate_generator.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "sheets/take_in.h"
#include "sheets/write_back.h"

namespace {

// The page the commands believe shown.
struct PageScreen : sheets::SheetScreen {
    int sheet = 0;
    int shownSheet() const override { return sheet; }
};

// A work area of n lines whose first breakdown line holds 100 detail lines, with the data module bound to
// it and the summary, breakdown and detail sheets of that line taken in.
struct SheetArea {
    QTemporaryDir dir;
    db::Database d;
    db::Transaction tx{&d};
    db::Transaction tx3{&d};
    TDM2 dm;
    PageScreen screen;

    explicit SheetArea(int n) {
        d.setDatabaseName(benchdata::makeWorkArea(dir.path(), n));
        d.setParams({"user_name=SYSDBA", "password=masterkey"});
        d.connect();
        for (db::Transaction* t : {&tx, &tx3}) t->setParams({"read_committed, rec_version, nowait"});
        dm.bind(nullptr, nullptr, &d, &tx, &tx3);
        dm.setScreen(&screen);
        db::Query& q = *dm.IBQ_touroku2;
        schema::createLineTable(q, schema::LineTable::M2X);
        for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
        schema::ensureLineIndexes(q);
        for (int s = 10; s <= 100; ++s)
            sheets::runSql(
                q,
                {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,KIN_02,M_KAZU,KIN_01,J_KAZU)",
                 "VALUES (:C,1,1,:S,'追加材料','m',1250.5,2.5,1000,2.5)"},
                {{"C", int64_t(100000 + s)}, {"S", int64_t(s)}});
        sheets::commitOn(q);
        showSheet(1);
        showSheet(2);
        showSheet(3);
    }

    void showSheet(int level) {
        if (level == 1) sheets::takeInSummary(dm);
        if (level == 2) sheets::takeInBreakdown(dm);
        if (level == 3) sheets::takeInDetail(dm);
        screen.sheet = level;
    }
};

// The totals the cover shows once the detail sheet is left: the summary lines of the whole estimate.
double coverTotal(TDM2& dm) {
    return sheets::readNumber(
        *dm.IBQ_CHK,
        {"select sum(KIN_04) as KIN_04 from M_2W where L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0 "
         "and (KU_S_KETA>=0 or KU_S_KETA is null)"},
        "KIN_04");
}

void BM_LeaveDetailSheet(benchmark::State& state) {
    SheetArea area(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sheets::writeBackDetail(area.dm);
        benchmark::DoNotOptimize(coverTotal(area.dm));
    }
    state.counters["detail_lines"] = area.dm.IBT_03->recordCount();
}

void BM_TakeInSheet(benchmark::State& state) {
    SheetArea area(static_cast<int>(state.range(0)));
    const int level = static_cast<int>(state.range(1));
    for (auto _ : state) area.showSheet(level);
    state.counters["rows"] = area.dm.sheetTable(level)->recordCount();
}

#define SIZES ->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_LeaveDetailSheet) SIZES->Iterations(20);
BENCHMARK(BM_TakeInSheet)
    ->ArgsProduct({{5000, 20000}, {1, 2, 3}})
    ->ArgNames({"lines", "sheet"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
