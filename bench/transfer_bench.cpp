// The transfer files and the lines-file import for estimates of 5,000 and 20,000 lines: writing a transfer
// file ("→　見積転送"), reading it back ("→　見積取込", M_2W replaced and the cover filled) and the
// lines-file import. Each repetition also times the bare engine inserting the same lines into an empty M_2W
// (one prepared insert, one commit); the medians of both are reported side by side with their ratio. Goals:
// writing and reading 5,000 lines each under 1 s; reading and the import at most 2 × the bare engine; 20,000
// lines at most 4.5 × the time of 5,000.
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "app/form1.h"
#include "app/globals.h"
#include "app/schema_setup.h"
#include "bare_engine.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "db/field.h"
#include "estimate_generator.h"
#include "os/line_list.h"
#include "sheets/dm2.h"
#include "ui/testing/harness.h"

namespace {

struct Editor {
    ui::testing::Harness harness;
    TForm1* form = nullptr;
    Editor() {
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        form->show();
        gCurrentDir = QDir::currentPath();
    }
    ~Editor() {
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
        MASSAGE_FORM = nullptr;
    }
    void answerNotice(const QString& text) { common::testing::expectMessage(harness.script(), text, 1); }
};

// A work area whose M_2W holds an estimate of n lines, the exe folder current, the editor started on it.
struct Area {
    QTemporaryDir dir;
    QString saved = QDir::currentPath();
    std::unique_ptr<Editor> editor;
    explicit Area(int lines) {
        benchdata::makeWorkArea(dir.path(), lines);
        schema::setupWorkArea(dir.path(), QStringLiteral(TAKUMO_SQL_FOLDER));
        QDir::setCurrent(QDir(dir.path()).filePath("exe"));
        text::LineList{QStringLiteral("..\\TKMO.FDB")}.save(QStringLiteral("NET.TXT"));
        editor = std::make_unique<Editor>();
    }
    ~Area() {
        editor.reset();
        QDir::setCurrent(saved);
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The bare engine's insert of the same lines into a fresh database (not timed by the benchmark itself).
double bareEngineMs(int n) {
    QTemporaryDir dir;
    const QString path = dir.filePath("TAKUMO_M.fdb");
    {
        db::Database d;
        d.setDatabaseName(path);
        d.setForcedWrites(false);
        d.createDatabase();
        db::Transaction tx(&d);
        db::Query q(&d, &tx);
        for (const QString& line : benchdata::m2wCreateLines()) q.sql().add(line);
        q.execSQL();
        d.disconnect();
    }
    return benchdata::bareEngineInsertMs(path, benchdata::estimateLines(n));
}

void report(benchmark::State& state, double programMs, double bareMs) {
    state.counters["lines"] = static_cast<double>(state.range(0));
    state.counters["program_ms"] = programMs;
    state.counters["bare_engine_ms"] = bareMs;
    state.counters["ratio"] = programMs / bareMs;
}

void BM_TransferWrite(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Area area(n);
    Editor& e = *area.editor;
    double ms = 0;
    for (auto _ : state) {
        e.harness.script().expectFileDialog(ui::FileDialogKind::Save, area.path("x.MIZ"));
        e.answerNotice(QStringLiteral(u"転送が終了しました。"));
        const auto start = std::chrono::steady_clock::now();
        e.form->N32Click(nullptr);
        ms = msSince(start);
    }
    state.PauseTiming();
    report(state, ms, bareEngineMs(n));
    state.ResumeTiming();
}

void BM_TransferRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Area area(n);
    Editor& e = *area.editor;
    e.harness.script().expectFileDialog(ui::FileDialogKind::Save, area.path("x.MIZ"));
    e.answerNotice(QStringLiteral(u"転送が終了しました。"));
    e.form->N32Click(nullptr);
    double ms = 0;
    for (auto _ : state) {
        e.harness.script().expectFileDialog(ui::FileDialogKind::Open, area.path("x.MIZ"));
        e.answerNotice(QStringLiteral(u"取込が終了しました。"));
        const auto start = std::chrono::steady_clock::now();
        e.form->N31Click(nullptr);
        ms = msSince(start);
    }
    state.PauseTiming();
    report(state, ms, bareEngineMs(n));
    state.ResumeTiming();
}

// The register's lines file of the estimate: 24 TAB-separated fields per line.
void writeLinesFile(const QString& path, int n) {
    const char* const fields[] = {"M_NO",     "L_KUBUN", "M_KUBUN", "S_KUBUN", "BL_KUBUN",  "BM_KUBUN",
                                  "BS_KUBUN", "NAME01",  "NAME02",  "NAME03",  "B_CD",      "TAN",
                                  "J_KAZU",   "M_KAZU",  "KIN_01",  "KIN_02",  "KIN_03",    "KIN_04",
                                  "G_MODE",   "KAMOKU",  "S_CD",    "CNT",     "KU_S_KETA", "KU_TAX"};
    const auto& columns = benchdata::m2wColumns();
    std::vector<int> at;
    for (const char* f : fields)
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) at.push_back(int(i));
    text::LineList file;
    for (const auto& line : benchdata::estimateLines(n)) {
        QStringList texts;
        for (int i : at) texts << db::valueToString(line[static_cast<size_t>(i)]);
        file.append(texts.join('\t'));
    }
    file.save(path);
}

void BM_LinesFileImport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Area area(n);
    Editor& e = *area.editor;
    e.form->E_MITU_NO->setText(QStringLiteral("1"));
    writeLinesFile(area.path("LOCAL/1.CSV"), n);
    double ms = 0;
    for (auto _ : state) {
        e.answerNotice(QStringLiteral(u"取込が終了しました。"));
        const auto start = std::chrono::steady_clock::now();
        e.form->XT1Click(nullptr);
        ms = msSince(start);
    }
    state.PauseTiming();
    report(state, ms, bareEngineMs(n));
    state.ResumeTiming();
}

}  // namespace

BENCHMARK(BM_TransferWrite)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferRead)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesFileImport)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
