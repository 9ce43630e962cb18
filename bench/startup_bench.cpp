// The editor's start-up (FormShow: both databases opened, every schema block, the settings rows and the
// tax rate) on a work area whose M_2W holds an estimate of 20,000 lines and whose local DAT_MITUMORI_M
// holds 200,000 snapshot rows. The goal is under one second.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "ui/testing/harness.h"

namespace {

using Editor = benchdata::HeadlessEditor;

void fillSnapshots(const QString& localPath, int copies) {
    db::Database d;
    d.setDatabaseName(localPath);
    d.connect();
    db::Transaction tx(&d);
    db::Query q(&d, &tx);
    for (int i = 1; i <= copies; ++i) {
        q.sql().setText(QStringLiteral("INSERT INTO DAT_MITUMORI_M SELECT * FROM M_2W"));
        q.execSQL();
        q.sql().setText(
            QStringLiteral("UPDATE DAT_MITUMORI_M SET M_NO=%1, E_DATE04=CURRENT_DATE WHERE E_DATE04 IS NULL")
                .arg(i));
        q.execSQL();
    }
    q.sql().setText("COMMIT");
    q.execSQL();
    q.close();
    tx.commit();
    d.disconnect();
}

// Shared database and NET.TXT for the area, its exe folder made current.
void prepareArea(const QString& area) {
    schema::setupWorkArea(area, QStringLiteral(TAKUMO_SQL_FOLDER));
    QDir::setCurrent(QDir(area).filePath("exe"));
    text::LineList{QStringLiteral("..\\TKMO.FDB")}.save(QStringLiteral("NET.TXT"));
}

// One start, timed from showing the editor to the end of its start-up; paused otherwise.
void timedStart(benchmark::State& state) {
    state.PauseTiming();
    auto editor = std::make_unique<Editor>();
    state.ResumeTiming();
    editor->form->show();
    state.PauseTiming();
    if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
    editor.reset();
    state.ResumeTiming();
}

void BM_StartUp(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int snapshots = static_cast<int>(state.range(1));
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    const QString local = benchdata::makeWorkArea(dir.path(), lines);
    prepareArea(dir.path());
    {
        Editor first;  // makes the other working tables
        first.form->show();
    }
    fillSnapshots(local, snapshots / lines);

    for (auto _ : state) timedStart(state);
    QDir::setCurrent(saved);
    state.counters["m2w_lines"] = lines;
    state.counters["snapshot_rows"] = snapshots;
}

// The first start on a new work area: the local database and every working table made.
void BM_FirstStart(benchmark::State& state) {
    const QString saved = QDir::currentPath();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        prepareArea(dir.path());
        state.ResumeTiming();
        timedStart(state);
        state.PauseTiming();
        QDir::setCurrent(saved);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUp)->Args({20000, 200000})->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
