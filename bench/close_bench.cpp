// The editor's close on the cover (hint switch, totals, cover save, the snapshot of the lines into the local
// DAT_MITUMORI_M, both disconnects) for an estimate of 5,000 lines whose number already has 200,000 older
// snapshot rows: 40 earlier closes, deleted, and the live snapshot of the last one. The goal is under 0.5 s.
// The snapshot alone is measured too.
#include <benchmark/benchmark.h>
#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "app/form1.h"
#include "app/globals.h"
#include "app/schema_setup.h"
#include "app/snapshot.h"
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

void BM_CloseOnTheCover(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int closes = static_cast<int>(state.range(1));
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    prepareArea(dir.path(), lines, closes);
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>();
        editor->form->show();
        if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
        state.ResumeTiming();
        editor->form->close();
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    QDir::setCurrent(saved);
    state.counters["m2w_lines"] = lines;
    state.counters["older_snapshot_rows"] = lines * closes;
}

void BM_Snapshot(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int closes = static_cast<int>(state.range(1));
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    const QString local = prepareArea(dir.path(), lines, closes);
    db::Database d;
    d.setDatabaseName(local);
    d.connect();
    db::Transaction tx(&d);
    tx.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    db::Query q(&d, &tx);
    for (auto _ : state) shell::writeLineSnapshot(q, kNumber, text::DateTime::today());
    tx.setActive(false);
    d.disconnect();
    QDir::setCurrent(saved);
    state.counters["m2w_lines"] = lines;
    state.counters["older_snapshot_rows"] = lines * closes;
}

}  // namespace

BENCHMARK(BM_CloseOnTheCover)->Args({5000, 40})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Snapshot)->Args({5000, 40})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
