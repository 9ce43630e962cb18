// The transfer files and the lines-file import for estimates of 5,000, 20,000 and 100,000 lines: writing a
// transfer file ("→　見積転送"), reading it back ("→　見積取込", M_2W replaced and the cover filled) and the
// lines-file import. Each figure is the median of its repetitions beside the median of its baseline in the
// same repetitions, in wall-clock and in processor time: for the write the bare engine's select of the same
// rows in the file's order plus one CP932 write of the file's text, for the read and the import the bare
// engine inserting the rows the command stored into an empty M_2W with the indexes the editor's M_2W has
// (one prepared insert, one commit). Goals: the write at most 2 × its baseline at 5,000 lines, the read and
// the import at most 2 × theirs at 100,000, on the clock (the processor times and the other sizes hold no
// goal).
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "db/field.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "os/cp932.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "ui/testing/harness.h"

namespace {

// The rows of a transfer file in its order, as the program's first version selected them.
const QString kTransferSelect = QStringLiteral(
    "select CNT, M_NO, L_KUBUN, M_KUBUN, S_KUBUN, BL_KUBUN, BM_KUBUN, BS_KUBUN, NAME01, NAME02, NAME03, B_CD, "
    "TAN, J_KAZU, M_KAZU, KIN_01, KIN_02, KIN_03, KIN_04, KIN_05, KIN_06, G_MODE, KAMOKU, S_CD, KEISAN_1, "
    "KEISAN_2, KU_S_KETA, KU_TAX, KU_TAX_K, S_NAME, E_DATE01, E_DATE02, E_DATE03, S_KETA FROM M_2W "
    "order by L_KUBUN, M_KUBUN, S_KUBUN,CNT");

// The editor started on a work area whose M_2W holds an estimate of n lines, the exe folder current.
struct Area {
    QTemporaryDir dir;
    QString saved = QDir::currentPath();
    std::unique_ptr<benchdata::HeadlessEditor> editor;
    int lines;
    explicit Area(int n) : lines(n) {
        local = benchdata::makeWorkArea(dir.path(), lines);
        schema::setupWorkArea(dir.path(), QStringLiteral(TAKUMO_SQL_FOLDER));
        QDir::setCurrent(QDir(dir.path()).filePath("exe"));
        text::LineList{QStringLiteral("..\\TKMO.FDB")}.save(QStringLiteral("NET.TXT"));
        editor = std::make_unique<benchdata::HeadlessEditor>();
        MASSAGE_FORM = editor->harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        editor->form->show();
        gCurrentDir = QDir::currentPath();
    }
    ~Area() {
        editor.reset();
        MASSAGE_FORM = nullptr;
        QDir::setCurrent(saved);
    }
    TForm1& form() { return *editor->form; }
    QString local;
    // M_2W's rows as the command stored them, read after its first run.
    std::optional<benchdata::BareSession::Rows> stored;
    ui::testing::Script& script() { return editor->harness.script(); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void answerNotice(const QString& text) { common::testing::expectMessage(script(), text, 1); }
};

// Every column of M_2W, in table order, as the command left its rows.
QString storedRowsSelect() {
    QStringList names;
    for (const schema::Column& c : benchdata::m2wColumns()) names << c.name;
    return "select " + names.join(", ") + " from M_2W";
}

// Repetitions of the command, each beside its baseline; both reported as medians with their ratio.
void timeCommand(benchmark::State& state, const std::function<void(Area&)>& prepare,
                 const std::function<void(Area&)>& answer, const std::function<void(TForm1&)>& command,
                 const std::function<double(Area&, double&)>& baseline) {
    const int n = static_cast<int>(state.range(0));
    Area area(n);
    prepare(area);
    benchdata::Figures figures, cpu;
    for (auto _ : state) {
        answer(area);
        const double cpuBefore = benchdata::processCpuMs();
        const double ms = benchdata::elapsedMs([&] { command(area.form()); });
        const double cpuMs = benchdata::processCpuMs() - cpuBefore;
        state.SetIterationTime(ms / 1000);
        double bareCpuMs = 0;
        const double bareMs = baseline(area, bareCpuMs);
        figures.add(ms, bareMs);
        cpu.add(cpuMs, bareCpuMs);
    }
    state.counters["lines"] = n;
    figures.report(state);
    cpu.report(state, {"cpu_median_ms", "bare_engine_cpu_median_ms", "cpu_ratio"});
}

// The bare engine's insert of the rows the command stored into a fresh M_2W with the editor's indexes on
// M_2W; cpuMs gets the processor time of the insert.
double bareInsert(Area& a, double& cpuMs) {
    if (!a.stored) {
        benchdata::BareSession read(a.local);
        read.begin(benchdata::BareSession::Access::Read);
        a.stored = read.select(storedRowsSelect());
        read.commit();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("TAKUMO_M.fdb");
    benchdata::createEmptyLineDatabase(path, true);
    benchdata::BareSession bare(path);
    const double cpuBefore = benchdata::processCpuMs();
    const double ms = bare.insertMs(*a.stored);
    cpuMs = benchdata::processCpuMs() - cpuBefore;
    return ms;
}

void answerWrite(Area& a) {
    a.script().expectFileDialog(ui::FileDialogKind::Save, a.path("x.MIZ"));
    a.answerNotice(QStringLiteral(u"転送が終了しました。"));
}

// The bare engine's select of the same rows in the file's order, and one CP932 write of the file's text.
double bareOrderedSelectAndWrite(Area& a, double& cpuMs) {
    const QString text = text::LineList::fromFile(a.path("x.MIZ")).lines().join("\r\n");
    const QString out = a.path("bare.MIZ");
    benchdata::BareSession bare(a.local);
    const double cpuBefore = benchdata::processCpuMs();
    const double select = bare.fetchMs(kTransferSelect, {}, -1, benchdata::BareSession::Access::Read);
    const double write = benchdata::elapsedMs([&] {
        QFile f(out);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(text::Cp932::encode(text + "\r\n"));
    });
    cpuMs = benchdata::processCpuMs() - cpuBefore;
    return select + write;
}

void BM_TransferWrite(benchmark::State& state) {
    timeCommand(
        state, [](Area&) {}, answerWrite, [](TForm1& f) { f.N32Click(nullptr); }, bareOrderedSelectAndWrite);
}

void BM_TransferRead(benchmark::State& state) {
    timeCommand(
        state,
        [](Area& a) {
            answerWrite(a);
            a.form().N32Click(nullptr);
        },
        [](Area& a) {
            a.script().expectFileDialog(ui::FileDialogKind::Open, a.path("x.MIZ"));
            a.answerNotice(QStringLiteral(u"取込が終了しました。"));
        },
        [](TForm1& f) { f.N31Click(nullptr); }, bareInsert);
}

// The register's lines file of the estimate: 24 TAB-separated fields per line.
void writeLinesFile(const QString& path, int n) {
    const char* const fields[] = {"M_NO",     "L_KUBUN", "M_KUBUN", "S_KUBUN", "BL_KUBUN",  "BM_KUBUN",
                                  "BS_KUBUN", "NAME01",  "NAME02",  "NAME03",  "B_CD",      "TAN",
                                  "J_KAZU",   "M_KAZU",  "KIN_01",  "KIN_02",  "KIN_03",    "KIN_04",
                                  "G_MODE",   "KAMOKU",  "S_CD",    "CNT",     "KU_S_KETA", "KU_TAX"};
    const auto& columns = benchdata::m2wColumns();
    std::vector<size_t> at;
    for (const char* f : fields)
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) at.push_back(i);
    text::LineList file;
    for (const auto& line : benchdata::estimateLines(n)) {
        QStringList texts;
        for (size_t i : at) texts << db::valueToString(line[i]);
        file.append(texts.join('\t'));
    }
    file.save(path);
}

void BM_LinesFileImport(benchmark::State& state) {
    timeCommand(
        state,
        [&state](Area& a) {
            a.form().E_MITU_NO->setText(QStringLiteral("1"));
            writeLinesFile(a.path("LOCAL/1.CSV"), static_cast<int>(state.range(0)));
        },
        [](Area& a) { a.answerNotice(QStringLiteral(u"取込が終了しました。")); },
        [](TForm1& f) { f.XT1Click(nullptr); }, bareInsert);
}

}  // namespace

#define TIMED ->UseManualTime()->Unit(benchmark::kMillisecond)
BENCHMARK(BM_TransferWrite)->Arg(5000)->Arg(20000) TIMED->Iterations(5);
BENCHMARK(BM_TransferRead)->Arg(5000)->Arg(20000) TIMED->Iterations(5);
BENCHMARK(BM_LinesFileImport)->Arg(5000)->Arg(20000) TIMED->Iterations(5);
BENCHMARK(BM_TransferRead)->Arg(100000) TIMED->Iterations(3);
BENCHMARK(BM_LinesFileImport)->Arg(100000) TIMED->Iterations(3);
BENCHMARK_MAIN();
