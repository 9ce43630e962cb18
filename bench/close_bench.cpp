// The editor's close by F12 on the cover (hint switch, totals, cover save, the real commit, the snapshot of
// the lines into the local DAT_MITUMORI_M, the window hidden, both disconnects, the visit that has the
// replaced snapshot's old versions collected) for an estimate of 1,000, 5,000 and 20,000 lines whose number
// already has 40 earlier closes' snapshots (deleted) and the live one of the last. Goal: under 200 ms at
// 5,000 lines as the user sees it (until the window is hidden), on the clock and in processor time. The
// whole close is measured beside it, and the snapshot alone. Beside each, in the same
// iteration: the bare engine's snapshot (its three statements and the commit) on a copy of the local
// database, which is what must be stored before the window goes, and its detach of the same two databases
// after it; for the snapshot each statement on its own, and the statements the close ran before (every
// line's number rewritten, the whole lines sorted) on another copy of the same state.
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QFile>
#include <QTemporaryDir>

#include "app/snapshot.h"
#include "bare_engine.h"
#include "bench_figures.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "page_writes.h"
#include "os/date_time.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "ui/key.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kNumber = 7;

using Editor = benchdata::HeadlessEditor;

void run(db::Query& q, const QString& statement) {
    q.sql().setText(statement);
    q.execSQL();
}

// The estimate's number on the cover and in M_2W, and `closes` earlier closes' snapshots of it, each written
// as a close writes it: the program's snapshot, one transaction and one attachment per close, a day apart,
// then the visit that has the replaced snapshot's old versions collected.
// (Written in one transaction instead, every stamped row would keep its old index entry: at 5,000 lines
// 160,000 stale entries under the live key, which no series of closes leaves.)
void addHistory(const QString& localPath, int closes) {
    auto attached = [&localPath](const std::function<void(db::Query&)>& work) {
        db::Database d;
        d.setDatabaseName(localPath);
        d.connect();
        {
            db::Transaction tx(&d);
            db::Query q(&d, &tx);
            work(q);
            tx.commit();
        }
        d.disconnect();
    };
    attached([](db::Query& q) { run(q, QStringLiteral("INSERT INTO M_1 (M_NO) VALUES (%1)").arg(kNumber)); });
    const double today = text::DateTime::today().value();
    for (int i = 0; i < closes; ++i) {
        attached([&](db::Query& q) { shell::writeLineSnapshot(q, kNumber, text::DateTime(today - (closes - i))); });
        shell::collectReplacedSnapshot(localPath, {}, kNumber);
    }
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

// The snapshot's three statements, each with the parameters it is run with.
struct Statement {
    QString text;
    benchdata::BareSession::Params params;
};
using Statements = std::vector<Statement>;

// As shell::writeLineSnapshot runs them.
Statements snapshotStatements() {
    const shell::SnapshotStatements s = shell::snapshotStatements(kNumber);
    return {{s.number, {}}, {s.stamp.join('\n'), {{"E_DATE04", text::DateTime::today()}}}, {s.copy, {}}};
}

// The same rows stored as the close first stored them: every line's number rewritten, the whole lines sorted.
Statements formerStatements() {
    const QString n = QString::number(kNumber);
    return {{"UPDATE M_2W Set M_NO=" + n, {}},
            {"UPDATE DAT_MITUMORI_M set E_DATE04=:E_DATE04 where M_NO=" + n + " and E_DATE04 is null",
             {{"E_DATE04", text::DateTime::today()}}},
            {"INSERT INTO DAT_MITUMORI_M select * from M_2W order by CNT,BL_kubun,BM_kubun,L_KUBUN,M_KUBUN", {}}};
}

// The bare engine's snapshot on a copy of the local database as it is now, in one transaction: the
// milliseconds of each statement and of the commit (their sum is the baseline), and of the detach after it.
struct BareSnapshot {
    std::vector<double> steps;
    double cpu = 0;  // processor time of the statements and the commit
    long long pageWrites = 0;  // pages written through by them
    double detach = 0;
    double total() const { return std::accumulate(steps.begin(), steps.end(), 0.0); }
};

BareSnapshot bareSnapshot(const QString& local, const QString& scratchDir, const Statements& statements) {
    const QString copy = scratchDir + "/BARE.fdb";
    QFile::remove(copy);
    QFile::copy(local, copy);
    BareSnapshot ms;
    auto bare = std::make_unique<benchdata::BareSession>(copy);
    // The tables known to the attachment before the clock starts, as they are to the program's at its close.
    bare->begin(benchdata::BareSession::Access::Read);
    for (const char* table : {"M_2W", "DAT_MITUMORI_M"})
        bare->fetch(QStringLiteral("select 1 from %1 where 1=0").arg(table));
    bare->commit();
    bare->begin();
    const long long writesAtStart = benchdata::syncPageWrites(copy);
    const double cpuAtStart = benchdata::processCpuMs();
    for (const Statement& s : statements)
        ms.steps.push_back(benchdata::elapsedMs([&] {
            // A text with parameters is bound by name; one without goes to the engine as it is.
            if (s.params.empty())
                bare->executeRows(s.text, {benchdata::BareSession::Values{}});
            else
                bare->execute(s.text, {s.params});
        }));
    ms.steps.push_back(benchdata::elapsedMs([&] { bare->commit(); }));
    ms.cpu = benchdata::processCpuMs() - cpuAtStart;
    ms.pageWrites = benchdata::syncPageWrites(copy) - writesAtStart;
    ms.detach = benchdata::elapsedMs([&] { bare.reset(); });
    QFile::remove(copy);
    return ms;
}

// The bare engine's detach of the shared database after reading one row, as the program's after its start.
double bareSharedDetach(const QString& shared, const QString& scratchDir) {
    const QString copy = scratchDir + "/BARE_SHARED.fdb";
    QFile::remove(copy);
    QFile::copy(shared, copy);
    auto bare = std::make_unique<benchdata::BareSession>(copy);
    bare->begin(benchdata::BareSession::Access::Read);
    bare->fetch(QStringLiteral("select CD from LOOK_KIHON"), {}, 1);
    bare->commit();
    const double ms = benchdata::elapsedMs([&] { bare.reset(); });
    QFile::remove(copy);
    return ms;
}

// The moment the editor's window is hidden, on the clock and in processor time, and the pages written
// through to the working database until then.
class HiddenAt : public QObject {
  public:
    HiddenAt(QWidget* window, const QString& local) : local_(local) { window->installEventFilter(this); }
    void start() {
        benchdata::pageWriteMark(QStringLiteral("F12 on the cover"));
        timer.start();
        cpuAtStart = benchdata::processCpuMs();
        writesAtStart = benchdata::syncPageWrites(local_);
    }
    qint64 nsecs = -1;
    double cpuMs = 0, cpuAtStart = 0;
    long long writes = 0, writesAtStart = 0;
    QElapsedTimer timer;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && nsecs < 0) {
            nsecs = timer.nsecsElapsed();
            cpuMs = benchdata::processCpuMs() - cpuAtStart;
            writes = benchdata::syncPageWrites(local_) - writesAtStart;
            benchdata::pageWriteMark(QStringLiteral("the window hidden"));
        }
        return false;
    }

  private:
    QString local_;
};

// F12 on the cover, timed as the user sees it (until the window is hidden; on the clock, and in processor
// time, which a loaded machine disturbs less) and whole (until the close handler is done: the detaches
// after the window). The baselines: beside the close as seen, the bare engine's snapshot of the lines on a
// copy of the local database and its commit (bare_snapshot_median_ms, and in processor time), the work the
// close must have done before the window goes; beside the whole close, that and the detach of both
// databases (bare_engine_median_ms; the detaches alone bare_detach_median_ms).
void BM_CloseOnTheCover(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int closes = static_cast<int>(state.range(1));
    QTemporaryDir dir, scratch;
    const QString saved = QDir::currentPath();
    const QString local = prepareArea(dir.path(), lines, closes);
    const QString shared = QDir(dir.path()).filePath("TKMO.FDB");
    std::vector<double> seen, seenCpu, whole, detaches, bareWhole, bareSeen, bareSeenCpu, seenWrites, bareWrites;
    for (auto _ : state) {
        const BareSnapshot bareRun = bareSnapshot(local, scratch.path(), snapshotStatements());
        const double bareDetach = bareRun.detach + bareSharedDetach(shared, scratch.path());
        detaches.push_back(bareDetach);
        bareSeen.push_back(bareRun.total());
        bareSeenCpu.push_back(bareRun.cpu);
        bareWrites.push_back(double(bareRun.pageWrites));
        bareWhole.push_back(bareRun.total() + bareDetach);
        auto editor = std::make_unique<Editor>();
        editor->form->show();
        if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
        // The estimate of the history on the cover, as after its call-up: the close stores its snapshot.
        editor->form->E_MITU_NO->setText(QString::number(kNumber));
        editor->form->NEN01->setFocus();
        HiddenAt hidden(editor->form->widget(), local);
        hidden.start();
        editor->harness.pressKey(ui::Key::f(12));
        const double ms = static_cast<double>(hidden.timer.nsecsElapsed()) / 1e6;
        if (hidden.nsecs < 0) state.SkipWithError("the window was not hidden");
        seen.push_back(static_cast<double>(hidden.nsecs) / 1e6);
        seenCpu.push_back(hidden.cpuMs);
        seenWrites.push_back(double(hidden.writes));
        whole.push_back(ms);
        state.SetIterationTime(seen.back() / 1000);
        editor.reset();
    }
    benchdata::pageWriteNames(local);
    QDir::setCurrent(saved);
    state.counters["m2w_lines"] = lines;
    state.counters["older_snapshot_rows"] = lines * closes;
    state.counters["seen_median_ms"] = benchdata::median(seen);
    state.counters["seen_cpu_median_ms"] = benchdata::median(seenCpu);
    state.counters["whole_median_ms"] = benchdata::median(whole);
    state.counters["bare_detach_median_ms"] = benchdata::median(detaches);
    state.counters["bare_snapshot_median_ms"] = benchdata::median(bareSeen);
    state.counters["bare_snapshot_cpu_median_ms"] = benchdata::median(bareSeenCpu);
    state.counters["bare_engine_median_ms"] = benchdata::median(bareWhole);
    state.counters["seen_page_writes"] = benchdata::median(seenWrites);
    state.counters["bare_snapshot_page_writes"] = benchdata::median(bareWrites);
}

void BM_Snapshot(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int closes = static_cast<int>(state.range(1));
    QTemporaryDir dir, scratch;
    const QString saved = QDir::currentPath();
    const QString local = prepareArea(dir.path(), lines, closes);
    benchdata::Figures figures;
    // Per statement and the commit: the program's statements and the former ones on the same copy.
    std::vector<std::vector<double>> steps(4), formerSteps(4);
    std::vector<double> formerTotals;
    for (auto _ : state) {
        const BareSnapshot former = bareSnapshot(local, scratch.path(), formerStatements());
        const BareSnapshot bareRun = bareSnapshot(local, scratch.path(), snapshotStatements());
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i].push_back(bareRun.steps[i]);
            formerSteps[i].push_back(former.steps[i]);
        }
        formerTotals.push_back(former.total());
        const double bare = bareRun.total();
        db::Database d;
        d.setDatabaseName(local);
        d.connect();
        db::Transaction tx(&d);
        tx.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
        db::Query q(&d, &tx);
        for (const char* table : {"M_2W", "DAT_MITUMORI_M"}) {  // known to the attachment, as for the bare engine
            q.sql().setText(QStringLiteral("select 1 from %1 where 1=0").arg(table));
            q.open();
            q.close();
        }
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
    const char* names[] = {"number", "stamp", "copy", "commit"};
    for (size_t i = 0; i < steps.size(); ++i) {
        state.counters[std::string("bare_") + names[i] + "_ms"] = benchdata::median(steps[i]);
        state.counters[std::string("bare_former_") + names[i] + "_ms"] = benchdata::median(formerSteps[i]);
    }
    state.counters["bare_former_median_ms"] = benchdata::median(formerTotals);
    figures.report(state);
}

}  // namespace

#define HISTORY ->Args({1000, 40})->Args({5000, 40})->Args({20000, 40})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CloseOnTheCover) HISTORY->UseManualTime()->Iterations(5);
BENCHMARK(BM_Snapshot) HISTORY->UseManualTime()->Iterations(5);
BENCHMARK_MAIN();
