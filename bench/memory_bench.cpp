// Resident memory of the commands that read large files, and of page switches in one editor, each measured
// in a fresh process of its own (this program run again with "--child"), so what an earlier benchmark left
// in the heap neither hides nor adds to a figure:
// - the CSV import's run "取込開始" of 1,000,000 records (an 84 MB file, eight fields mapped; the staging,
//   the hand-over into BUSAI_SEL), peak over the run, beside the transfer read "見積取込" of an estimate of
//   1,000,000 lines (a 140 MB file the editor wrote; M_2W replaced, the cover filled), peak over the read.
//   Goal: the import's peak at most the transfer read's. Each peak is the process's high-water mark from
//   just before the command (reset through /proc/self/clear_refs) to its end, so it includes what the
//   process held before: the editor, its connections and the engine (some 75-100 MB);
// - the whole file import F12 of 200,000 records on the detail page of a 5,000-line estimate (the copy to
//   the working copy, the dialog's run, the records put into the sheet and the sheet shown): shown, no goal;
// - the resident memory after 2,000 detail <-> breakdown round trips at 5,000 lines over the memory after
//   the first 200, in one editor (goal at most 1.02).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "child_process.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "db/query.h"
#include "editor/globals.h"
#include "import_area.h"
#include "materials/material_globals.h"
#include "schema/schema_setup.h"
#include "sheet_pages.h"
#include "sheets/sheet_sql.h"

namespace {

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(key);
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
    if (f) std::fclose(f);
    return kb;
}

// The heap's free pages given back and the high-water mark set to the resident memory now.
void resetPeak() {
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

void tell(const char* name, long kb) { std::printf("%s %ld\n", name, kb); }

// The command's peak from now on, told as start_kb and peak_kb.
template <class Command>
void measurePeak(const Command& command) {
    resetPeak();
    tell("start_kb", statusKb("VmRSS"));
    command();
    tell("peak_kb", statusKb("VmHWM"));
}

void answerNotice(benchdata::HeadlessEditor& editor, const QString& text) {
    common::testing::expectMessage(editor.harness.script(), text, 1);
}

// The editor on a work area of an estimate of `lines` lines with the shared database set up, its exe folder
// current, for the transfer file commands.
struct TransferArea {
    QTemporaryDir dir;
    benchdata::HeadlessEditor editor{dir.path()};
    explicit TransferArea(int lines) {
        benchdata::makeWorkArea(dir.path(), lines);
        schema::setupWorkArea(dir.path(), QStringLiteral(TAKUMO_SQL_FOLDER));
        QDir::setCurrent(QDir(dir.path()).filePath("exe"));
        text::LineList{QStringLiteral("..\\TKMO.FDB")}.save(QStringLiteral("NET.TXT"));
        MASSAGE_FORM = editor.harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        editor.form->show();
        gCurrentDir = QDir::currentPath();
    }
    ~TransferArea() { MASSAGE_FORM = nullptr; }
};

// The children: each does one job and tells its figures on its standard output.
int writeTransferFile(const QString& file, int lines) {
    TransferArea area(lines);
    area.editor.harness.script().expectFileDialog(ui::FileDialogKind::Save, file);
    answerNotice(area.editor, QStringLiteral(u"転送が終了しました。"));
    area.editor.form->N32Click(nullptr);
    return 0;
}

int transferRead(const QString& file) {
    TransferArea area(0);
    area.editor.harness.script().expectFileDialog(ui::FileDialogKind::Open, file);
    answerNotice(area.editor, QStringLiteral(u"取込が終了しました。"));
    measurePeak([&] { area.editor.form->N31Click(nullptr); });
    tell("lines", static_cast<long>(sheets::readNumber(*DM2->IBQ_CHK, {"select count(*) as N from M_2W"},
                                                       QStringLiteral("N"))));
    return area.editor.harness.script().empty() ? 0 : 1;
}

// Eight of the twelve fields mapped by their titles, as in file_import_bench.
int importRun(const QString& file) {
    benchdata::ImportArea area(file);
    db::Query& q = *area.dialog->IBQuery4;
    sheets::runSql(q, QStringLiteral("UPDATE CMV_01 set CD2=null where CD=3"));
    sheets::commitOn(q);
    measurePeak([&] { area.dialog->SpeedButton1->click(); });
    tell("handed_over", static_cast<long>(sheets::readNumber(
                            *DM2->IBQ_CHK, {"select count(*) as N from BUSAI_SEL"}, QStringLiteral("N"))));
    return 0;
}

// F12 on the detail page, the file picked, 取込開始 pressed in the dialog with the titles' mapping.
int importCommand(const QString& file) {
    benchdata::SheetEstimate estimate(5000);
    benchdata::SheetEditor editor(estimate);
    editor.switchTo(editor.page(4));
    QDir(editor.dir.path()).mkpath("exe");
    QDir::setCurrent(editor.dir.filePath("exe"));
    gCurrentDir = QDir::currentPath();
    text::LineList{"..\\TKMO.FDB"}.save("NET.TXT");
    MASSAGE_FORM = editor.harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
    BZAI_CMV = editor.harness.createForm<TBZAI_CMV>(QStringLiteral("BZAI_CMV"));
    ui::testing::Script& script = editor.harness.script();
    common::testing::expectMessage(script, QStringLiteral(u"読み込みますか"), 1);
    script.expectFileDialog(ui::FileDialogKind::Open, file);
    script.expectForm<TBZAI_CMV>(QStringLiteral("BZAI_CMV"), [](TBZAI_CMV& d) { d.SpeedButton1->click(); });
    measurePeak([&] {
        editor.form->Button19->click();
        editor.harness.app().processMessages();
    });
    tell("sheet_rows", DM2->sheetTable(3)->recordCount());
    if (!script.empty()) return 1;
    BZAI_CMV->IBDatabase1->disconnect();
    BZAI_CMV->IBDatabase2->disconnect();
    estimate.close();
    return 0;
}

int roundTrips(int first, int total) {
    benchdata::SheetEstimate estimate(5000);
    {
        benchdata::SheetEditor editor(estimate);
        for (int i = 1; i <= total; ++i) {
            editor.switchTo(editor.page(3));
            editor.switchTo(editor.page(4));
            if (i == first || i == total) {
                malloc_trim(0);
                tell(i == first ? "first_kb" : "last_kb", statusKb("VmRSS"));
            }
        }
    }
    estimate.close();
    return 0;
}

int child(int argc, char** argv) {
    const std::string job = argv[2];
    const QString file = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const int n = argc > 4 ? std::atoi(argv[4]) : 0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (job == "import-file") {
        benchdata::writeImportFile(file, n);
        return 0;
    }
    if (job == "transfer-file") return writeTransferFile(file, n);
    if (job == "transfer-read") return transferRead(file);
    if (job == "import-run") return importRun(file);
    if (job == "import-command") return importCommand(file);
    if (job == "round-trips") return roundTrips(200, 2000);
    return 2;
}

// This program run again as a child with the job; the figures it told, by name (empty when it failed).
std::map<std::string, double> runChild(const std::vector<std::string>& job) {
    std::vector<std::string> args{"--child"};
    args.insert(args.end(), job.begin(), job.end());
    const benchdata::Child child = benchdata::spawnWithOutput("/proc/self/exe", args);
    if (!child.pid) return {};
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(child.out, buffer, sizeof buffer)) > 0;) said.append(buffer, got);
    ::close(child.out);
    int status = 0;
    if (::waitpid(child.pid, &status, 0) != child.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::map<std::string, double> figures;
    size_t at = 0;
    while (at < said.size()) {
        const size_t end = std::min(said.find('\n', at), said.size());
        const std::string line = said.substr(at, end - at);
        const size_t space = line.find(' ');
        if (space != std::string::npos) figures[line.substr(0, space)] = std::atof(line.c_str() + space + 1);
        at = end + 1;
    }
    return figures;
}

// The files of the benchmarks, each made once by a child.
struct Files {
    QTemporaryDir dir;
    std::map<std::string, std::string> made;
    // The file of the job for n records or lines, named with the extension its command looks for.
    const std::string& file(const std::string& job, int n, const char* extension) {
        const std::string key = job + std::to_string(n) + extension;
        auto it = made.find(key);
        if (it != made.end()) return it->second;
        const std::string path = QFile::encodeName(dir.filePath(QString::fromStdString(key))).toStdString();
        runChild({job, path, std::to_string(n)});
        return made[key] = path;
    }
};

Files& files() {
    static Files f;
    return f;
}

double mb(double kb) { return kb / 1024; }

void BM_ImportRunPeak(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& records = files().file("import-file", n, ".csv");
    const std::string& transfer = files().file("transfer-file", n, ".MIZ");
    for (auto _ : state) {
        const auto run = runChild({"import-run", records});
        const auto read = runChild({"transfer-read", transfer});
        if (run.empty() || read.empty() || run.at("handed_over") != n || read.at("lines") != n) {
            state.SkipWithError("a child failed");
            return;
        }
        state.counters["peak_mb"] = mb(run.at("peak_kb"));
        state.counters["start_mb"] = mb(run.at("start_kb"));
        state.counters["transfer_read_peak_mb"] = mb(read.at("peak_kb"));
        state.counters["transfer_read_start_mb"] = mb(read.at("start_kb"));
    }
}

void BM_ImportCommandPeak(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& records = files().file("import-file", n, ".csv");
    for (auto _ : state) {
        const auto command = runChild({"import-command", records});
        if (command.empty() || command.at("sheet_rows") < n) {
            state.SkipWithError("the child failed");
            return;
        }
        state.counters["peak_mb"] = mb(command.at("peak_kb"));
        state.counters["start_mb"] = mb(command.at("start_kb"));
        state.counters["sheet_rows"] = command.at("sheet_rows");
    }
}

void BM_RoundTripMemory(benchmark::State& state) {
    for (auto _ : state) {
        const auto trips = runChild({"round-trips"});
        if (trips.empty()) {
            state.SkipWithError("the child failed");
            return;
        }
        state.counters["after_200_mb"] = mb(trips.at("first_kb"));
        state.counters["after_2000_mb"] = mb(trips.at("last_kb"));
        state.counters["growth"] = trips.at("last_kb") / trips.at("first_kb");
        state.counters["kb_per_switch"] = (trips.at("last_kb") - trips.at("first_kb")) / (2 * 1800);
    }
}

BENCHMARK(BM_ImportRunPeak)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportCommandPeak)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RoundTripMemory)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return child(argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return benchdata::runBenchmarks(argc, argv, [] {});
}
