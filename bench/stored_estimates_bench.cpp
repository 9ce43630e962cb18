// Stored estimates as sources: the estimate search over 20,000 stored headers, the cover's past-price
// import (F8) of a stored estimate onto a working estimate of the same lines, and the rate dialog's totals
// roll-up, on estimates of 5,000 and 20,000 lines. Each figure is the median of its repetitions, printed
// beside the median of the bare engine running the same statements through the C API in the same
// repetitions. None holds a goal of bench/run's table.
#include <benchmark/benchmark.h>
#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "app/program_forms.h"
#include "bare_engine.h"
#include "bench_figures.h"
#include "common/testing/message_script.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editing/past_prices.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "exchange/estimate_search.h"
#include "rates/rate_dialog.h"
#include "rates/totals_roll_up.h"
#include "schema/schema.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kHeaders = 20000;

// The program's forms on a work area of n working lines whose shared database holds kHeaders stored
// headers and, as estimate 1, the same n lines at other prices.
struct Bench {
    QTemporaryDir dir;
    QString local, shared;
    ui::testing::Harness harness;
    TForm1* form = nullptr;

    explicit Bench(int lines) {
        local = benchdata::makeWorkArea(dir.path(), lines);
        shared = dir.filePath("TKMO.FDB");
        schema::createSharedDatabase(shared, QStringLiteral(TAKUMO_SQL_FOLDER), false);
        benchdata::enterWorkArea(dir.path());
        createProgramForms(harness.app());
        form = Form1;
        form->onShow = nullptr;  // the databases are opened here
        for (auto [d, path] : {std::pair{form->IBDatabase1, shared}, std::pair{form->IBDatabase2, local}}) {
            d->setDatabaseName(path);
            d->setParams({"user_name=SYSDBA", "password=masterkey"});
            d->connect();
        }
        db::Query& q = *DM2->IBQ_touroku2;
        schema::createLineTable(q, schema::LineTable::M2X);
        for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
        schema::ensureLineIndexes(q);
        storeHeaders();
        storeLines(lines);
        form->SB08->setCaption(QStringLiteral(u"過去単価"));
        form->show();
    }
    ~Bench() {
        for (int level = 1; level <= 3; ++level) DM2->sheetTable(level)->close();
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }

    void storeHeaders() {
        db::Query& q = *DM2->IBQ_touroku;
        const QString names[] = {QStringLiteral(u"山田建設"), QStringLiteral(u"デモ商事株式会社"),
                                 QStringLiteral(u"K'S工務店"), QStringLiteral(u"鈴木設備")};
        q.sql().setText("insert into DAT_MITUMORI_H (M_NO,NAME01,NAME02,NAME07,NAME08,MITU_KU,KIN_04,E_DATE03)"
                        " values (:NO,:N1,:N2,:N7,:N8,:KU,:KIN,'2024-05-01')");
        for (int i = 1; i <= kHeaders; ++i) {
            q.paramByName("NO").setInteger(i);
            q.paramByName("N1").setString(names[i % 4] + QString::number(i % 97));
            q.paramByName("N2").setString(QStringLiteral(u"第%1号 倉庫新築工事").arg(i));
            q.paramByName("N7").setString(QStringLiteral(u"佐藤"));
            q.paramByName("N8").setString(QStringLiteral(u"田中"));
            q.paramByName("KU").setInteger(i % 5 - 2);
            q.paramByName("KIN").setFloat(i * 1000.0);
            q.execSQL();
        }
        sheets::commitOn(q);
    }

    // Estimate 1: the working estimate's lines, every price 10 % up.
    void storeLines(int lines) {
        QStringList names, marks;
        std::vector<int> positions;
        const auto& columns = benchdata::m2wColumns();
        for (int i = 0; i < int(columns.size()); ++i) {
            if (columns[size_t(i)].name == "S_KETA" || columns[size_t(i)].name == "S_NAME") continue;
            names << columns[size_t(i)].name;
            marks << ":" + columns[size_t(i)].name;
            positions.push_back(i);
        }
        db::Query& q = *DM2->IBQ_touroku;
        q.sql().setText("insert into DAT_MITUMORI_M (" + names.join(',') + ") values (" + marks.join(',') + ")");
        for (std::vector<db::Value>& line : benchdata::estimateLines(lines)) {
            if (auto* p = std::get_if<double>(&line[17])) *p = *p * 1.1;  // KIN_02
            for (int i = 0; i < names.size(); ++i) q.paramByName(names[i]).setValue(line[size_t(positions[size_t(i)])]);
            q.execSQL();
        }
        sheets::commitOn(q);
    }
};

// The work area of the last size asked for; a new size replaces it.
std::unique_ptr<Bench> gBench;
int gBenchLines = 0;

std::unique_ptr<Bench>& bench(int lines) {
    if (gBenchLines != lines) {
        gBench.reset();
        gBench = std::make_unique<Bench>(lines);
        gBenchLines = lines;
    }
    return gBench;
}

void report(benchmark::State& state, const std::vector<double>& program, const std::vector<double>& bare) {
    state.counters["median_ms"] = benchdata::median(program);
    state.counters["bare_engine_median_ms"] = benchdata::median(bare);
}

// The search with the status "有効" and, with the argument 1, a customer filter: the list opened with the
// rows of its first screen (40) fetched, as the dialog shows it.
constexpr int kScreenRows = 40;

void BM_EstimateSearch(benchmark::State& state) {
    Bench& b = *bench(5000);
    TForm_mitu_kensaku& search = *Form_mitu_kensaku;
    const QString customer = state.range(0) ? QStringLiteral(u"山田") : QString();
    search.E_UKE_NAME->setText(customer);
    search.E_KOUJI_NAME->setText(QString());
    search.ComboBox1->setText(QStringLiteral(u"有効"));
    std::vector<double> program, bare;
    int rows = 0;
    for (auto _ : state) {
        const double ms = benchdata::elapsedMs([&] {
            search.SpeedButton1->click();
            search.IBQuery1->fetchTo(kScreenRows);
        });
        state.SetIterationTime(ms / 1000);
        program.push_back(ms);
        search.IBQuery1->last();
        rows = search.IBQuery1->recordCount();
        const QString statement = search.IBQuery1->sql().text();
        benchdata::BareSession::Params params;
        if (!customer.isEmpty()) params.emplace_back("NAME01", "%" + customer + "%");
        benchdata::BareSession raw(b.shared);
        bare.push_back(benchdata::elapsedMs([&] {
            raw.begin();
            benchmark::DoNotOptimize(raw.select(statement, params, kScreenRows).size());
            raw.commit();
        }));
    }
    report(state, program, bare);
    state.counters["headers"] = kHeaders;
    state.counters["listed"] = rows;
}

// F8 on the cover: the question answered yes, estimate 1 picked, the prices taken, the totals rolled up, the
// summary page shown and the cover again.
void BM_PastPriceImport(benchmark::State& state) {
    const int lines = int(state.range(0));
    Bench& b = *bench(lines);
    Form_mitu_kensaku->E_KOUJI_NAME->setText(QStringLiteral(u"第1号 倉庫新築工事"));
    Form_mitu_kensaku->ComboBox1->setText(QString());
    std::vector<double> program, bare;
    for (auto _ : state) {
        common::testing::expectMessage(b.harness.script(), QStringLiteral(u"過去の見積単価"), 1);
        b.harness.script().expectForm("Form_mitu_kensaku", [&](ui::Form&) {
            Form_mitu_kensaku->IBQuery1->last();
            b.harness.click(*Form_mitu_kensaku->BitBtn1);
        });
        b.form->E_TOKUISAKI_NAME->setText(QString());
        const double ms = benchdata::elapsedMs([&] { b.form->SB08->click(); });
        state.SetIterationTime(ms / 1000);
        program.push_back(ms);

        benchdata::BareSession stored(b.shared), working(b.local);
        bare.push_back(benchdata::elapsedMs([&] {
            stored.begin();
            const auto groups = stored.select(editing::storedPriceSelect(), {{"M_NO", int64_t(1)}});
            stored.commit();
            std::vector<benchdata::BareSession::Params> prices;
            for (const auto& g : groups) {
                benchdata::BareSession::Params p{{"KIN_02", g[3]}};
                const char* columns[] = {"NAME01", "NAME02", "TAN"};
                for (int i = 0; i < 3; ++i) {
                    const QString* t = std::get_if<QString>(&g[size_t(i)]);
                    p.emplace_back(QString::fromLatin1(columns[i]),
                                   t && !t->isEmpty() ? db::Value(*t) : db::Value());
                }
                prices.push_back(p);
            }
            working.begin();
            for (const QString& s : rates::scratchCopyStatements()) working.execute(s);
            working.execute("delete from KAKO_TANKA");
            working.execute(editing::pastPriceInsert(), prices);
            for (const QString& s : editing::pastPriceUpdates()) working.execute(s);
            working.execute("delete from M_2W");
            working.execute("Insert into M_2W select * from M_2X order by CNT,L_kubun,M_kubun");
            working.commit();
        }));
    }
    report(state, program, bare);
    state.counters["lines"] = lines;
}

void BM_TotalsRollUp(benchmark::State& state) {
    const int lines = int(state.range(0));
    Bench& b = *bench(lines);
    std::vector<double> program, bare;
    for (auto _ : state) {
        const double ms = benchdata::elapsedMs([] { Form_kakeritu->Button1->click(); });
        state.SetIterationTime(ms / 1000);
        program.push_back(ms);
        benchdata::BareSession raw(b.local);
        bare.push_back(benchdata::elapsedMs([&] {
            raw.begin();
            for (const QString& pass : rates::rollUpPasses()) raw.execute(pass);
            raw.commit();
        }));
    }
    report(state, program, bare);
    state.counters["lines"] = lines;
}

#define TIMED ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9)
BENCHMARK(BM_EstimateSearch)->Arg(0)->Arg(1) TIMED;
BENCHMARK(BM_TotalsRollUp)->Arg(5000) TIMED;
BENCHMARK(BM_PastPriceImport)->Arg(5000) TIMED;
BENCHMARK(BM_TotalsRollUp)->Arg(20000) TIMED;
BENCHMARK(BM_PastPriceImport)->Arg(20000) TIMED;

}  // namespace

int main(int argc, char** argv) { return benchdata::runBenchmarks(argc, argv, [] { gBench.reset(); }); }
