// The start-up. The whole process, from the exec to the cover ready, on work areas of 5,000 and of 20,000
// lines in alternating turns with the bare engine's start and a bare Qt Widgets program's start. Goals: the
// start at 5,000 lines under 300 ms, and at 20,000 lines at most 1.3 x the start at 5,000 of the same turns
// (its ratios to the two bare starts are figures without a goal). The program's peak memory with a
// 20,000-line estimate, every sheet page shown once (goal at most 114 MB), beside the bare start's. Without a
// goal: the editor's show handler alone (FormShow: both databases opened, every schema block, the settings
// rows and the tax rate) in this process on a work area whose M_2W holds an estimate of 20,000 lines and
// whose local DAT_MITUMORI_M holds 200,000 snapshot rows, and on a new work area.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <csignal>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "bench_figures.h"
#include "child_process.h"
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

// A work area of the lines (its exe folder current) after its first start, which made the other working
// tables; returns the local database.
QString startedArea(const QString& area, int lines) {
    const QString local = benchdata::makeWorkArea(area, lines);
    prepareArea(area);
    Editor first;
    first.form->show();
    return local;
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
    const QString local = startedArea(dir.path(), lines);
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

// A process run until it printed "ready": the milliseconds from before the spawn (negative when it did not
// get ready), and its peak resident memory and processor time over its whole run (its end included).
struct Run {
    double ms = -1;
    double peakMb = 0;
    double cpuMs = 0;
};

// Runs the program until it prints "ready" on its standard output, then waits for it to end (not timed).
// A program that says nothing for two minutes (a box waiting for an answer no one gives) is killed and
// counts as not ready.
// The program's temporary folder is the area's own: it ends without its close and leaves its instance lock.
Run untilReady(const char* program, const std::vector<std::string>& args, const QString& folder,
               const std::string& temporaryFolder) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    QElapsedTimer clock;
    clock.start();
    const benchdata::Child child = benchdata::spawnWithOutput(program, args, temporaryFolder);
    QDir::setCurrent(previous);
    if (!child.pid) return {};
    std::string said;
    char c = 0;
    double ms = -1;
    pollfd out{child.out, POLLIN, 0};
    while (::poll(&out, 1, 120000) == 1 && ::read(child.out, &c, 1) == 1) {
        if (c != '\n') {
            said += c;
            continue;
        }
        if (said == "ready") ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        break;
    }
    if (ms < 0) ::kill(child.pid, SIGKILL);
    ::close(child.out);
    int status = 0;
    struct rusage usage {};
    ::wait4(child.pid, &status, 0, &usage);
    const auto msOf = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000 + t.tv_usec / 1000.0; };
    return {ms, static_cast<double>(usage.ru_maxrss) / 1024, msOf(usage.ru_utime) + msOf(usage.ru_stime)};
}

// A started work area of the lines with a settings file, and the arguments of the program's and the bare
// start in it.
struct ProcessArea {
    QTemporaryDir dir;
    QString exe;
    std::string settings, key, localFile, sharedFile, temporary;
    explicit ProcessArea(int lines) {
        const QString saved = QDir::currentPath();
        const QString local = startedArea(dir.path(), lines);
        QDir::setCurrent(saved);
        exe = QDir(dir.path()).filePath("exe");
        QFile ini(exe + "/settings.ini");
        if (ini.open(QIODevice::WriteOnly)) ini.write("[database]\n");
        settings = QFile::encodeName(ini.fileName()).toStdString();
        key = "takumo-startup-bench-" + std::to_string(::getpid());
        localFile = QFile::encodeName(local).toStdString();
        sharedFile = QFile::encodeName(QDir(dir.path()).filePath("TKMO.FDB")).toStdString();
        QDir(dir.path()).mkpath("tmp");
        temporary = QFile::encodeName(QDir(dir.path()).filePath("tmp")).toStdString();
    }
    Run program(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args{settings, key};
        args.insert(args.end(), more.begin(), more.end());
        return untilReady(TAKUMO_STARTUP_PROBE, args, exe, temporary);
    }
    Run bare() const { return untilReady(TAKUMO_STARTUP_BARE, {localFile, sharedFile}, exe, temporary); }
    Run bareQt() const { return untilReady(TAKUMO_STARTUP_BARE_QT, {localFile, sharedFile}, exe, temporary); }
};

// The whole start as the user waits for it, from the exec to the cover ready, on a work area whose M_2W
// holds an estimate of the lines, in alternating turns with the bare engine's start (a C API program that
// attaches the same two databases and reads one row), a bare Qt Widgets program's (the same Qt libraries, one
// main window shown, the same attaches and read) and the program's start on a work area of the larger number
// of lines.
void BM_WholeStartUp(benchmark::State& state) {
    const ProcessArea area(static_cast<int>(state.range(0)));
    const ProcessArea larger(static_cast<int>(state.range(1)));
    benchdata::Figures figures;
    std::vector<double> qt, large, ownCpu, bareCpu, qtCpu;
    for (auto _ : state) {
        const Run own = area.program();
        const Run bare = area.bare();
        const Run bareQt = area.bareQt();
        const Run ownLarger = larger.program();
        if (own.ms < 0 || bare.ms < 0 || bareQt.ms < 0 || ownLarger.ms < 0) {
            state.SkipWithError("a start did not get ready");
            break;
        }
        state.SetIterationTime(own.ms / 1000);
        figures.add(own.ms, bare.ms);
        qt.push_back(bareQt.ms);
        large.push_back(ownLarger.ms);
        ownCpu.push_back(own.cpuMs);
        bareCpu.push_back(bare.cpuMs);
        qtCpu.push_back(bareQt.cpuMs);
    }
    state.counters["m2w_lines"] = static_cast<double>(state.range(0));
    state.counters["larger_m2w_lines"] = static_cast<double>(state.range(1));
    figures.report(state);
    const double bareQt = benchdata::median(qt);
    state.counters["bare_qt_median_ms"] = bareQt;
    state.counters["ratio_to_bare_qt"] = bareQt > 0 ? state.counters["own_median_ms"] / bareQt : 0;
    state.counters["larger_median_ms"] = benchdata::median(large);
    state.counters["own_cpu_median_ms"] = benchdata::median(ownCpu);
    state.counters["bare_cpu_median_ms"] = benchdata::median(bareCpu);
    state.counters["bare_qt_cpu_median_ms"] = benchdata::median(qtCpu);
}

// The program's peak memory with an estimate of the lines: started, the summary, breakdown and detail pages
// shown and the cover again, then ended; beside it the bare start's.
void BM_PeakMemory(benchmark::State& state) {
    const ProcessArea area(static_cast<int>(state.range(0)));
    std::vector<double> own, bare;
    for (auto _ : state) {
        const Run run = area.program({"pages"});
        if (run.ms < 0) state.SkipWithError("the program did not get ready");
        state.SetIterationTime(run.ms / 1000);
        own.push_back(run.peakMb);
        bare.push_back(area.bare().peakMb);
    }
    state.counters["m2w_lines"] = state.range(0);
    state.counters["peak_mb"] = benchdata::median(own);
    state.counters["bare_peak_mb"] = benchdata::median(bare);
}

BENCHMARK(BM_WholeStartUp)->Args({5000, 20000})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(BM_PeakMemory)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUp)->Args({20000, 200000})->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return benchdata::runBenchmarks(argc, argv, [] {});
}
