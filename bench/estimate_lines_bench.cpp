// The estimate-line picker: the header search over 5,000 and 20,000 stored headers; the three line tabs of a
// stored estimate of 1,250 and 5,000 lines whose first breakdown line holds 125 and 500 details, each list
// opened with its first screen (40 rows) fetched; "ALL(&A)" and OK on those 125 and 500 details filling
// BUSAI_SEL. Each figure is the median of its repetitions beside the median of the bare engine running the
// same statements through the C API in the same repetitions. None holds a goal of bench/run's table.
#include <benchmark/benchmark.h>
#include <memory>

#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "db/database.h"
#include "db/query.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "exchange/estimate_line_picker.h"
#include "schema/schema.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kScreenRows = 40;

// The editor and the picker on a work area whose shared database holds `headers` headers and, as estimate
// `headers`, `lines` stored lines: a tenth summary lines, a tenth breakdown lines of the first, a tenth
// details of its first breakdown line and the rest details of its second.
struct Bench {
    QTemporaryDir dir;
    QString local, shared;
    ui::testing::Harness harness;
    TForm1* form = nullptr;
    int headers = 0, lines = 0;

    Bench(int headerCount, int lineCount) : headers(headerCount), lines(lineCount) {
        local = benchdata::makeWorkArea(dir.path(), 10);
        shared = dir.filePath("TKMO.FDB");
        schema::createSharedDatabase(shared, QStringLiteral(TAKUMO_SQL_FOLDER), false);
        benchdata::enterWorkArea(dir.path());
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        form->onShow = nullptr;
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        for (auto [d, path] : {std::pair{form->IBDatabase1, shared}, std::pair{form->IBDatabase2, local}}) {
            d->setDatabaseName(path);
            d->setParams({"user_name=SYSDBA", "password=masterkey"});
            d->connect();
        }
        schema::createLineTable(*DM2->IBQ_touroku2, schema::LineTable::HandOver);
        Form_mitu_sel = harness.createForm<TForm_mitu_sel>(QStringLiteral("Form_mitu_sel"));
        store();
    }
    ~Bench() {
        Form_mitu_sel->IBTransaction1->setActive(false);
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }

    void store() {
        benchdata::BareSession raw(shared);
        raw.begin();
        std::vector<benchdata::BareSession::Params> h;
        for (int i = 1; i <= headers; ++i)
            h.push_back({{"NO", int64_t(i)},
                         {"N1", QStringLiteral(u"山田建設%1").arg(i % 97)},
                         {"N2", QStringLiteral(u"第%1号 倉庫新築工事").arg(i)},
                         {"N7", QStringLiteral(u"佐藤")},
                         {"N8", QStringLiteral(u"田中")},
                         {"KIN", i * 1000.0}});
        raw.execute("insert into DAT_MITUMORI_H (M_NO,NAME01,NAME02,NAME07,NAME08,KIN_04,E_DATE03) "
                    "values (:NO,:N1,:N2,:N7,:N8,:KIN,'2024-05-01')",
                    h);
        const int tenth = lines / 10;
        std::vector<benchdata::BareSession::Params> m;
        const auto line = [&](int cnt, int l, int mk, int s) {
            m.push_back({{"NO", int64_t(headers)}, {"CNT", int64_t(cnt)}, {"L", int64_t(l)}, {"M", int64_t(mk)},
                         {"S", int64_t(s)}, {"N1", QStringLiteral(u"材料 %1-%2-%3").arg(l).arg(mk).arg(s)},
                         {"SCD", int64_t(s % 3 + 1)}});
        };
        for (int i = 1; i <= tenth; ++i) line(i, i, 0, 0);
        for (int i = 1; i <= tenth; ++i) line(i, 1, i, 0);
        for (int i = 1; i <= tenth; ++i) line(i, 1, 1, i);
        for (int i = 1; i <= lines - 3 * tenth; ++i) line(i, 1, 2, i);
        raw.execute("insert into DAT_MITUMORI_M (M_NO,CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,TAN,M_KAZU,"
                    "KIN_02,KIN_04,S_CD,KAMOKU) values (:NO,:CNT,:L,:M,:S,:N1,'W900','m2',2.5,1250.5,3126.25,"
                    ":SCD,101)",
                    m);
        raw.commit();
    }
};

std::unique_ptr<Bench> gBench;

Bench& bench(int headers, int lines) {
    if (!gBench || gBench->headers != headers || gBench->lines != lines) {
        gBench.reset();
        gBench = std::make_unique<Bench>(headers, lines);
    }
    return *gBench;
}

void BM_HeaderSearch(benchmark::State& state) {
    Bench& b = bench(int(state.range(0)), 100);
    TForm_mitu_sel& p = *Form_mitu_sel;
    benchdata::Figures figures;
    for (auto _ : state) {
        const double ms = benchdata::elapsedMs([&] {
            p.Button1->click();
            p.IBQ_itiran->fetchTo(kScreenRows);
        });
        state.SetIterationTime(ms / 1000);
        const QString statement = p.IBQ_itiran->sql().text();
        benchdata::BareSession raw(b.shared);
        figures.add(ms, benchdata::elapsedMs([&] {
            raw.begin();
            benchmark::DoNotOptimize(
                raw.select(statement, {{"NO1", int64_t(1)}, {"NO2", int64_t(999999999)}}, kScreenRows).size());
            raw.commit();
        }));
    }
    figures.report(state);
    state.counters["headers"] = double(state.range(0));
}

// The summary, breakdown and detail tabs shown in turn from the list, the estimate of the lines current.
void BM_LineTabs(benchmark::State& state) {
    const int lines = int(state.range(0));
    Bench& b = bench(5000, lines);
    TForm_mitu_sel& p = *Form_mitu_sel;
    p.Button1->click();  // the estimate of the lines has the highest number: first in the list
    benchdata::Figures figures;
    for (auto _ : state) {
        p.PageControl1->setActivePage(p.TabSheet1);
        const double ms = benchdata::elapsedMs([&] {
            p.PageControl1->setActivePage(p.TabSheet2);
            p.IBQ_syuukei->fetchTo(kScreenRows);
            p.PageControl1->setActivePage(p.TabSheet3);
            p.IBQ_utiwake->fetchTo(kScreenRows);
            p.PageControl1->setActivePage(p.TabSheet4);
            p.IBQ_meisai->fetchTo(kScreenRows);
        });
        state.SetIterationTime(ms / 1000);
        const QString summary = p.IBQ_syuukei->sql().text(), breakdown = p.IBQ_utiwake->sql().text(),
                      detail = p.IBQ_meisai->sql().text();
        const int64_t no = b.headers;
        benchdata::BareSession raw(b.shared);
        figures.add(ms, benchdata::elapsedMs([&] {
            raw.begin();
            benchmark::DoNotOptimize(raw.select(summary, {{"M_NO", no}}, kScreenRows).size());
            benchmark::DoNotOptimize(raw.select(breakdown, {{"M_NO", no}, {"L", int64_t(1)}}, kScreenRows).size());
            benchmark::DoNotOptimize(
                raw.select(detail, {{"M_NO", no}, {"L", int64_t(1)}, {"M", int64_t(1)}}, kScreenRows).size());
            raw.commit();
        }));
    }
    figures.report(state);
    state.counters["lines"] = lines;
    state.counters["details"] = lines / 10;
}

// "ALL(&A)" then OK on the detail tab: every detail of the first breakdown line into BUSAI_SEL.
void BM_TakeAll(benchmark::State& state) {
    const int lines = int(state.range(0));
    Bench& b = bench(5000, lines);
    TForm_mitu_sel& p = *Form_mitu_sel;
    p.Button1->click();
    p.PageControl1->setActivePage(p.TabSheet2);
    p.PageControl1->setActivePage(p.TabSheet3);
    p.PageControl1->setActivePage(p.TabSheet4);
    p.IBQ_meisai->last();
    const int details = p.IBQ_meisai->recordCount();
    // What the bare engine writes: the same rows, through one prepared insert.
    std::vector<benchdata::BareSession::Params> rows;
    for (int i = 1; i <= details; ++i)
        rows.push_back({{"CNT", int64_t(i)}, {"N1", QStringLiteral(u"材料 1-1-%1").arg(i)}, {"M", 2.5}, {"P", 1250.5}});
    benchdata::Figures figures;
    for (auto _ : state) {
        const double ms = benchdata::elapsedMs([&] { p.BitBtn3->click(); });
        state.SetIterationTime(ms / 1000);
        while (p.IBQ_meisai->controlsDisabled()) p.IBQ_meisai->enableControls();
        // The local database is held by the editor's own connection; the bare session attaches beside it.
        benchdata::BareSession raw(b.local);
        figures.add(ms, benchdata::elapsedMs([&] {
            raw.begin();
            raw.execute("delete from BUSAI_SEL");
            raw.execute("INSERT INTO BUSAI_SEL (CNT,NAME01,NAME02,TAN,M_KAZU,KIN_02,KAMOKU) "
                        "values (:CNT,:N1,'W900','m2',:M,:P,101)",
                        rows);
            raw.commit();
        }));
    }
    figures.report(state);
    state.counters["taken"] = details;
}

#define TIMED ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9)
BENCHMARK(BM_HeaderSearch)->Arg(5000)->Arg(20000) TIMED;
BENCHMARK(BM_LineTabs)->Arg(1250)->Arg(5000) TIMED;
BENCHMARK(BM_TakeAll)->Arg(1250)->Arg(5000) TIMED;

}  // namespace

int main(int argc, char** argv) { return benchdata::runBenchmarks(argc, argv, [] { gBench.reset(); }); }
