// Writing and reading the working line table for estimates of 1,000-20,000 lines, each figure shown
// beside the bare engine's time for inserting the same rows.
#include <benchmark/benchmark.h>
#include <map>

#include <QTemporaryDir>

#include "bare_engine.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "estimate_generator.h"

namespace {

// An empty local working database with M_2W, in a folder of its own.
struct EmptyArea {
    QTemporaryDir dir;
    QString path;
    EmptyArea() {
        path = dir.filePath("TAKUMO_M.fdb");
        benchdata::createEmptyLineDatabase(path);
    }
};

double bareEngineMs(int n) {
    static std::map<int, double> cache;
    auto it = cache.find(n);
    if (it != cache.end()) return it->second;
    EmptyArea area;
    return cache[n] = benchdata::bareEngineInsertMs(area.path, benchdata::estimateLines(n));
}

void beside(benchmark::State& state, int n) {
    state.counters["rows"] = n;
    state.counters["bare_engine_ms"] = bareEngineMs(n);
}

void BM_BareEngineInsert(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto lines = benchdata::estimateLines(n);
    for (auto _ : state) {
        state.PauseTiming();
        EmptyArea area;
        state.ResumeTiming();
        double ms = benchdata::bareEngineInsertMs(area.path, lines);
        state.SetIterationTime(ms / 1000.0);
    }
    beside(state, n);
}

void BM_LayerInsert(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto lines = benchdata::estimateLines(n);
    for (auto _ : state) {
        state.PauseTiming();
        EmptyArea area;
        db::Database d;
        d.setDatabaseName(area.path);
        d.connect();
        state.ResumeTiming();
        benchdata::insertLines(d, lines);
    }
    beside(state, n);
}

void BM_MakeWorkArea(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        benchdata::makeWorkArea(dir.path(), n);
    }
    beside(state, n);
}

// A work area of n lines, connected, with a local transaction.
struct FilledArea {
    QTemporaryDir dir;
    db::Database d;
    db::Transaction tx{&d};
    explicit FilledArea(int n) {
        d.setDatabaseName(benchdata::makeWorkArea(dir.path(), n));
        d.connect();
        tx.setParams({"read_committed, rec_version, nowait"});
    }
};

void BM_TableOpenM2W(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FilledArea area(n);
    db::Table t(&area.d, &area.tx);
    t.setTableName("M_2W");
    for (auto _ : state) {
        t.open();
        benchmark::DoNotOptimize(t.recordCount());
        t.close();
    }
    beside(state, n);
}

void BM_QueryFetchM2W(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FilledArea area(n);
    db::Query q(&area.d, &area.tx);
    q.sql().setText("SELECT * FROM M_2W ORDER BY CNT");
    for (auto _ : state) {
        q.open();
        q.last();
        benchmark::DoNotOptimize(q.recordCount());
        q.close();
    }
    beside(state, n);
}

#define SIZES ->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_BareEngineInsert) SIZES->UseManualTime()->Iterations(3);
BENCHMARK(BM_LayerInsert) SIZES->Iterations(3);
BENCHMARK(BM_MakeWorkArea) SIZES->Iterations(2);
BENCHMARK(BM_TableOpenM2W) SIZES->Iterations(3);
BENCHMARK(BM_QueryFetchM2W) SIZES->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
