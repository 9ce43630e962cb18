// The print command (F11 on the cover, the register declined) with its local copy of a stored estimate of
// 5,000 and 20,000 lines: the live header and lines read from the shared database and written into the
// local one in place of the number's earlier copy, the print date stored and the print program started.
// Goals: 5,000 lines under 1 s and at most 2 × the bare engine doing the same copy (20,000 lines hold no
// goal). The bare copy, in the same iteration: the stored lines' columns read from the shared database,
// the earlier copy's lines deleted from the local table and the lines inserted through one prepared
// statement, one commit. Each figure is the median of five.
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

#include <QDir>
#include <QFile>

#include "bare_engine.h"
#include "bench_figures.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "sheets/dm2.h"
#include "ui/key.h"
#include "work_area.h"

namespace {

using Rows = benchdata::BareSession::Rows;

constexpr int kNumber = 7;

// The line columns the copy writes, M_NO first.
const QStringList kCopied = {"M_NO",     "CNT",      "L_KUBUN",  "M_KUBUN", "S_KUBUN",   "BL_KUBUN",
                             "BM_KUBUN", "BS_KUBUN", "NAME01",   "NAME02",  "NAME03",    "B_CD",
                             "TAN",      "J_KAZU",   "M_KAZU",   "KIN_01",  "KIN_02",    "KIN_03",
                             "KIN_04",   "G_MODE",   "KAMOKU",   "S_CD",    "KU_S_KETA", "KU_TAX",
                             "E_DATE01", "E_DATE02", "E_DATE03", "KEISAN_2"};

int column(const QString& name) {
    const auto& columns = benchdata::m2wColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QString insertText(const QStringList& columns) {
    return QStringLiteral("INSERT INTO DAT_MITUMORI_M (%1) values (%2)")
        .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u','));
}

// The generated lines as the shared table holds them (its columns of M_2W), numbered and live.
Rows storedRows(const Rows& lines, QStringList& columns) {
    for (const schema::Column& c : benchdata::m2wColumns())
        if (c.name != "S_KETA" && c.name != "S_NAME") columns << c.name;
    Rows rows;
    int cnt = 0;
    for (const auto& line : lines) {
        std::vector<db::Value> v;
        for (const QString& c : columns) {
            if (c == "M_NO")
                v.emplace_back(int64_t(kNumber));
            else if (c == "CNT")
                v.emplace_back(int64_t(++cnt));
            else if (c == "E_DATE04")
                v.emplace_back();
            else
                v.push_back(line[column(c)]);
        }
        rows.push_back(std::move(v));
    }
    return rows;
}

// The work area with the stored estimate of n lines under kNumber.
struct Area : benchdata::WorkArea {
    explicit Area(int n) : WorkArea(10) {
        QStringList columns;
        const Rows stored = storedRows(benchdata::estimateLines(n), columns);
        benchdata::BareSession s(shared);
        s.begin();
        s.execute(QStringLiteral("insert into DAT_MITUMORI_H (M_NO,NAME01,NAME02,KIN_04,E_DATE03) values "
                                 "(%1,'ベンチマーク様','ベンチマーク工事',1000000,'2024-05-01')")
                      .arg(kNumber));
        s.executeRows(insertText(columns), stored);
        s.commit();
        // The print program the command starts at its end.
        const QString program = QDir(dir.path()).filePath(QStringLiteral("exe/RQ_07_SHEET.exe"));
        QFile::copy(QStringLiteral(TAKUMO_PRINT_STAND_IN), program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// The live local copy's lines of the number.
int copiedLines(const QString& local) {
    benchdata::BareSession s(local);
    s.begin(benchdata::BareSession::Access::Read);
    const auto rows =
        s.select(QStringLiteral("select count(*) from DAT_MITUMORI_M where E_DATE04 is null and "
                                "M_NO=%1")
                     .arg(kNumber));
    s.commit();
    return rows.empty() ? -1 : int(std::get<int64_t>(rows[0][0]));
}

// The bare engine's copy of the stored lines under the number -1 in place of its earlier copy: the stored
// lines' copied columns read, the earlier copy deleted, the lines inserted, one commit.
double bareCopyMs(const Area& area) {
    QStringList read = kCopied;
    read.front() = QStringLiteral("-1");
    benchdata::BareSession shared(area.shared);
    benchdata::BareSession local(area.local);
    shared.begin(benchdata::BareSession::Access::Read);
    local.begin();
    // The table known to both attachments before the clock starts, as to the program's.
    for (benchdata::BareSession* s : {&shared, &local})
        s->fetch(QStringLiteral("select 1 from DAT_MITUMORI_M where 1=0"));
    const double ms = benchdata::elapsedMs([&] {
        const Rows lines =
            shared.select(QStringLiteral("select %1 from DAT_MITUMORI_M where E_DATE04 is null and M_NO=%2")
                              .arg(read.join(u','))
                              .arg(kNumber));
        local.execute(QStringLiteral("delete from DAT_MITUMORI_M where M_NO=-1"));
        local.executeRows(insertText(kCopied), lines);
        local.commit();
    });
    shared.commit();
    return ms;
}

void BM_PrintCopy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Area area(n);
    benchdata::HeadlessEditor editor;
    MASSAGE_FORM = editor.harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
    editor.form->show();
    if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
    editor.form->E_MITU_NO->setText(QString::number(kNumber));
    benchdata::Figures figures;
    bareCopyMs(area);  // the earlier copy that each bare copy replaces, as the program's
    for (auto _ : state) {
        const double bare = bareCopyMs(area);
        // F11 on the cover, the register declined: the stored version copied for the print program.
        common::testing::expectMessage(editor.harness.script(), QStringLiteral(u"登録してから印刷"), 1);
        common::testing::expectMessage(editor.harness.script(), QStringLiteral(u"登録しますか？"), 2);
        editor.form->NEN01->setFocus();
        const double own = benchdata::elapsedMs([&] { editor.harness.pressKey(ui::Key::f(11)); });
        if (copiedLines(area.local) != n) state.SkipWithError("the stored lines were not copied");
        state.SetIterationTime(own / 1000);
        figures.add(own, bare);
    }
    gPrintProcess.requestClose();  // the stand-in started last
    figures.report(state);
    state.counters["lines"] = n;
}

}  // namespace

BENCHMARK(BM_PrintCopy)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
