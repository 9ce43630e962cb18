// Writing and reading the working line table for estimates of 1,000-20,000 lines. Every iteration runs the
// program's own path and the bare engine on the same rows, each into a table of its own; the figures are the
// medians of the same iterations. Goal for the insert: at most 1.5 x the bare engine.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "estimate_generator.h"
#include "sheets/sheet_sql.h"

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

// The generated lines as the write-backs hand them to sheets::insertLine: a value per column it writes.
struct InsertInput {
    std::vector<std::vector<db::Value>> lines;
    std::vector<int> columns;  // positions in the generated lines of the columns insertLine writes
    std::vector<sheets::Bindings> bindings;

    explicit InsertInput(int n) : lines(benchdata::estimateLines(n)) {
        const auto& all = benchdata::m2wColumns();
        for (const QString& name : sheets::lineInsertColumns())
            for (int i = 0; i < static_cast<int>(all.size()); ++i)
                if (all[i].name.compare(name, Qt::CaseInsensitive) == 0) columns.push_back(i);
        for (const auto& line : lines) {
            sheets::Bindings b;
            for (int c : columns) b.emplace_back(all[c].name, line[c]);
            bindings.push_back(std::move(b));
        }
    }
};

// The lines written through the program's insert path (sheets::insertLine, as the write-backs copy a
// sheet into M_2W), in one transaction with one COMMIT at the end; the bare engine writes the same columns.
void BM_InsertLines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const InsertInput input(n);
    benchdata::Figures figures;
    for (auto _ : state) {
        EmptyArea own, bare;
        db::Database d;
        d.setDatabaseName(own.path);
        d.connect();
        db::Transaction tx(&d);
        tx.setParams({"read_committed, rec_version, nowait"});
        db::Query q(&d, &tx);
        QElapsedTimer timer;
        timer.start();
        for (const sheets::Bindings& b : input.bindings) sheets::insertLine(q, "M_2W", b);
        sheets::commitOn(q);
        const double ownMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ownMs / 1000);
        figures.add(ownMs, benchdata::bareEngineInsertMs(bare.path, input.lines, "M_2W", input.columns));
        tx.commit();
        d.disconnect();
    }
    state.counters["rows"] = n;
    figures.report(state);
}

// A work area of n lines, connected, with a local transaction.
struct FilledArea {
    QTemporaryDir dir;
    QString path;
    db::Database d;
    db::Transaction tx{&d};
    explicit FilledArea(int n) {
        path = benchdata::makeWorkArea(dir.path(), n);
        d.setDatabaseName(path);
        d.connect();
        tx.setParams({"read_committed, rec_version, nowait"});
    }
};

// A table opened and read to its last row, and a query's rows fetched to the last, beside the bare engine's
// fetch of the same select (the table reads M_2W, which has no primary key, in stored order).
template <class Read>
void readAll(benchmark::State& state, const QString& select, Read read) {
    const int n = static_cast<int>(state.range(0));
    FilledArea area(n);
    benchdata::Figures figures;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        read(area);
        const double ownMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ownMs / 1000);
        area.tx.commit();
        figures.add(ownMs, benchdata::bareEngineSelectMs(area.path, select));
    }
    state.counters["rows"] = n;
    figures.report(state);
}

void BM_TableOpenM2W(benchmark::State& state) {
    readAll(state, "SELECT * FROM M_2W", [&state](FilledArea& a) {
        db::Table t(&a.d, &a.tx);
        t.setTableName("M_2W");
        t.open();
        t.last();
        state.counters["fetched"] = t.recordCount();
    });
}

void BM_QueryFetchM2W(benchmark::State& state) {
    readAll(state, "SELECT * FROM M_2W ORDER BY CNT", [](FilledArea& a) {
        db::Query q(&a.d, &a.tx);
        q.sql().setText("SELECT * FROM M_2W ORDER BY CNT");
        q.open();
        q.last();
        benchmark::DoNotOptimize(q.recordCount());
    });
}

#define SIZES ->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()
BENCHMARK(BM_InsertLines) SIZES->Iterations(5);
BENCHMARK(BM_TableOpenM2W) SIZES->Iterations(5);
BENCHMARK(BM_QueryFetchM2W) SIZES->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
