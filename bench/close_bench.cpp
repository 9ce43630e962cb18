// The editor's close on the cover (hint switch, totals, cover save, the real commit, the snapshot of the lines
// into the local DAT_MITUMORI_M, both disconnects) for an estimate of 1,000, 5,000 and 20,000 lines whose
// number already has 40 earlier closes' snapshots (deleted) and the live one of the last. Goals: under
// 200 ms at 5,000 lines, and linear (20,000 lines at most 4.5 x 5,000). The snapshot alone is measured too.
// Beside each: the bare engine running the snapshot's three statements on a copy of the same database, in
// the same iteration.
#include <benchmark/benchmark.h>
#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "app/form1.h"
#include "app/globals.h"
#include "app/schema_setup.h"
#include "app/snapshot.h"
#include "bare_engine.h"
#include "bench_figures.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "os/date_time.h"
#include "os/line_list.h"
#include "sheets/dm2.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kNumber = 7;

using Editor = benchdata::HeadlessEditor;

void run(db::Query& q, const QString& statement) {
    q.sql().setText(statement);
    q.execSQL();
}

// The estimate's number on the cover and in M_2W, and `closes` earlier closes' snapshots of it.
void addHistory(const QString& localPath, int closes) {
    db::Database d;
    d.setDatabaseName(localPath);
    d.connect();
    {
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        run(q, QStringLiteral("INSERT INTO M_1 (M_NO) VALUES (%1)").arg(kNumber));
        run(q, QStringLiteral("UPDATE M_2W SET M_NO=%1").arg(kNumber));
        for (int i = 0; i < closes; ++i) {
            run(q, QStringLiteral("UPDATE DAT_MITUMORI_M SET E_DATE04=CURRENT_DATE-%1 WHERE E_DATE04 IS NULL")
                       .arg(closes - i));
            run(q, QStringLiteral("INSERT INTO DAT_MITUMORI_M SELECT * FROM M_2W"));
        }
        tx.commit();
    }
    d.disconnect();
}

// A work area holding the estimate and its history; the exe folder current.
QString prepareArea(const QString& area, int lines, int closes) {
    const QString local = benchdata::makeWorkArea(area, lines);
    schema::setupWorkArea(area, QStringLiteral(TAKUMO_SQL_FOLDER));
    QDir::setCurrent(QDir(area).filePath("exe"));
    text::LineList{QStringLiteral("..\\TKMO.FDB")}.save(QStringLiteral("NET.TXT"));
    {
        Editor first;  // makes the other working tables
        first.form->show();
    }
    addHistory(local, closes);
    return local;
}

// The bare engine's snapshot of the estimate on a copy of the local database as it is now.
double bareSnapshotMs(const QString& local, const QString& scratchDir) {
    const QString copy = scratchDir + "/BARE.fdb";
    QFile::remove(copy);
    QFile::copy(local, copy);
    const QString n = QString::number(kNumber);
    double ms = 0;
    {
        benchdata::BareSession bare(copy);
        ms = bare.runMs({"UPDATE M_2W Set M_NO=" + n}) +
             bare.runMs({"UPDATE DAT_MITUMORI_M set E_DATE04=CURRENT_DATE where M_NO=" + n +
                         " and E_DATE04 is null"}) +
             bare.runMs({"INSERT INTO DAT_MITUMORI_M select * from M_2W order by "
                         "CNT,BL_kubun,BM_kubun,L_KUBUN,M_KUBUN"});
    }
    QFile::remove(copy);
    return ms;
}

void BM_CloseOnTheCover(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int closes = static_cast<int>(state.range(1));
    QTemporaryDir dir, scratch;
    const QString saved = QDir::currentPath();
    const QString local = prepareArea(dir.path(), lines, closes);
    benchdata::Figures figures;
    for (auto _ : state) {
        const double bare = bareSnapshotMs(local, scratch.path());
        auto editor = std::make_unique<Editor>();
        editor->form->show();
        if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
        QElapsedTimer timer;
        timer.start();
        editor->form->close();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        figures.add(ms, bare);
        editor.reset();
    }
    QDir::setCurrent(saved);
    state.counters["m2w_lines"] = lines;
    state.counters["older_snapshot_rows"] = lines * closes;
    figures.report(state);
}

void BM_Snapshot(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int closes = static_cast<int>(state.range(1));
    QTemporaryDir dir, scratch;
    const QString saved = QDir::currentPath();
    const QString local = prepareArea(dir.path(), lines, closes);
    benchdata::Figures figures;
    for (auto _ : state) {
        const double bare = bareSnapshotMs(local, scratch.path());
        db::Database d;
        d.setDatabaseName(local);
        d.connect();
        db::Transaction tx(&d);
        tx.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
        db::Query q(&d, &tx);
        QElapsedTimer timer;
        timer.start();
        shell::writeLineSnapshot(q, kNumber, text::DateTime::today());
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        figures.add(ms, bare);
        tx.setActive(false);
        d.disconnect();
    }
    QDir::setCurrent(saved);
    state.counters["m2w_lines"] = lines;
    state.counters["older_snapshot_rows"] = lines * closes;
    figures.report(state);
}

}  // namespace

#define HISTORY ->Args({1000, 40})->Args({5000, 40})->Args({20000, 40})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CloseOnTheCover) HISTORY->UseManualTime()->Iterations(5);
BENCHMARK(BM_Snapshot) HISTORY->UseManualTime()->Iterations(5);
BENCHMARK_MAIN();
