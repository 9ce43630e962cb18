// The master searches over large masters, offscreen: the customer search and the supplier search until
// their first rows are on screen, a title click of each, and the supplier list sorted through the execution
// budgets of a major work type (50,000 customers, 20,000 suppliers and 500,000 budget rows; half of each
// beside it shows the growth). The cover's lookups: the customer's existence test on a filled name (10,000
// and 100,000 customers) and the staff lookup until its list is up (a fifth as many staff). The stock
// phrases: a list of 1,000 and 4,000 phrases opened (the local copy made) and written back at close. None
// holds a goal of bench/run's table.
// Each figure is printed beside the bare engine's time for the same statement and values in the same run,
// as a median of the same repetitions.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>
#include <memory>

#include <QFile>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "lookups/customer_search.h"
#include "lookups/staff_search.h"
#include "lookups/stock_phrases.h"
#include "lookups/supplier_search.h"
#include "lookups/work_type_pickers.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "ui/testing/harness.h"
#include "work_area.h"

namespace {

constexpr int kShownRows = 25;  // what the lists show at once

// A shared database with the program's schema and `customers` customers, customers / 2.5 suppliers and
// customers × 10 budget rows.
struct Masters : benchdata::EditorOnNewSharedDatabase {
    explicit Masters(int customers) {
        db::Query& q = *DM2->IBQuery1;
        q.setParamCheck(false);
        const int suppliers = customers * 2 / 5;
        run(q, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                              "INSERT INTO MAS_TOKUI (T_CD, T_KEY, T_NAME01, T_NAME02, T_ADD_1, T_TEL, CD_TANTOU_1) "
                              "VALUES (:i, 'ﾔﾏ' || MOD(:i * 7919, 997), '顧客' || :i, '', '東京都' || MOD(:i, 50), "
                              "'03-' || MOD(:i, 9000) || '-' || (1000 + MOD(:i * 13, 9000)), MOD(:i, 20) + 1); "
                              "i = i + 1; END END")
                   .arg(customers));
        run(q, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                              "INSERT INTO MAS_SIIRE (T_CD, T_KEY, T_NAME01, T_NAME03, T_TEL, KU_KOUSYU, KU_G_KETA) "
                              "VALUES (:i, 'ｷﾞｮｳ' || MOD(:i * 31, 997), '業者' || :i, '㈱業者' || :i, "
                              "'045-' || (1000 + MOD(:i * 17, 9000)), (MOD(:i, 10) + 1) * 100 + MOD(:i / 10, 10) + 1, 0); "
                              "i = i + 1; END END")
                   .arg(suppliers));
        run(q, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                              "INSERT INTO DAT_JIKKOU (M_NO, T_CD_2, KOUSYU) VALUES (:i / 20, MOD(:i * 7, %2) + 1, "
                              "(MOD(:i, 10) + 1) * 100 + MOD(:i / 10, 10) + 1); i = i + 1; END END")
                   .arg(customers * 10)
                   .arg(suppliers));
        run(q, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                              "INSERT INTO MAS_SYAIN (CD, CD_KEY, NAME, CD_SORT, KU_E, KU_S) "
                              "VALUES (:i, 'ﾀﾝ' || MOD(:i, 97), '社員' || :i, MOD(:i * 13, 1000), 1, 1); "
                              "i = i + 1; END END")
                   .arg(staffFor(customers)));
        q.setParamCheck(true);
        form->IBTransaction1->setActive(true);
        form->setBounds(0, 0, 1400, 900);

        gCustomerPositiveOnly = 1;
        Form_tantou_sel = harness.createForm<TForm_tantou_sel>(QStringLiteral("Form_tantou_sel"));
        Form_kou = harness.createForm<TForm_kou>(QStringLiteral("Form_kou"));
        KYAKU_SEL = harness.createForm<TKYAKU_SEL>(QStringLiteral("KYAKU_SEL"));
        trad_sen2 = harness.createForm<Ttrad_sen2>(QStringLiteral("trad_sen2"));
        KYAKU_SEL->show();
        trad_sen2->show();
        harness.app().processMessages();
    }
    ~Masters() {
        KYAKU_SEL->close();
        trad_sen2->close();
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }

    static int staffFor(int customers) { return std::min(customers / 5, 30000); }

    static void run(db::Query& q, const QString& statement) {
        q.close();
        q.sql().setText(statement);
        q.execSQL();
        q.sql().setText("COMMIT");
        q.execSQL();
    }
};

benchdata::OneAtATime<Masters>& all() {
    static benchdata::OneAtATime<Masters> m;
    return m;
}

Masters& masters(int customers) { return all().get(customers); }

// The list's statement and values as the bare engine runs them.
benchdata::BareSession::Params valuesOf(db::Query& q) {
    benchdata::BareSession::Params p;
    for (int i = 0; i < q.paramCount(); ++i) p.emplace_back(q.param(i).name(), q.param(i).value());
    return p;
}

// One action of a dialog until its list's first rows are fetched, against the same statement in the bare
// engine.
void firstRows(benchmark::State& state, db::Query& (*list)(), void (*action)()) {
    const int customers = static_cast<int>(state.range(0));
    Masters& m = masters(customers);
    action();  // warm the caches as the user's earlier searches do
    std::vector<double> program, bare;
    benchdata::BareSession engine(m.sharedPath);
    for (auto _ : state) {
        const double ms = benchdata::elapsedMs([&] {
            action();
            list().fetchTo(kShownRows);
            m.harness.app().processMessages();
        });
        state.SetIterationTime(ms / 1000);
        program.push_back(ms);
        const QString sql = list().sql().text();
        const benchdata::BareSession::Params values = valuesOf(list());
        bare.push_back(benchdata::elapsedMs([&] {
            engine.begin();
            engine.select(sql, values, kShownRows);
            engine.commit();
        }));
    }
    state.counters["customers"] = customers;
    state.counters["suppliers"] = customers * 2 / 5;
    state.counters["budget_rows"] = customers * 10;
    state.counters["program_median_ms"] = benchdata::median(program);
    state.counters["bare_engine_median_ms"] = benchdata::median(bare);
}

db::Query& customers() { return *KYAKU_SEL->IBQuery1; }
db::Query& suppliers() { return *trad_sen2->IBQuery1; }

void BM_CustomerSearch(benchmark::State& s) {
    firstRows(s, customers, [] {
        KYAKU_SEL->T_NAME->setText(QStringLiteral(u"ﾔﾏ12"));
        KYAKU_SEL->Button1->click();
    });
}
void BM_CustomerTitleClick(benchmark::State& s) {
    firstRows(s, customers, [] {
        KYAKU_SEL->T_NAME->setText(QString());
        KYAKU_SEL->DBGrid1->onTitleClick(KYAKU_SEL->DBGrid1, KYAKU_SEL->DBGrid1->columns()[1]);
    });
}
void BM_SupplierSearch(benchmark::State& s) {
    firstRows(s, suppliers, [] {
        trad_sen2->Edit3->setText(QString());
        trad_sen2->Edit1->setText(QStringLiteral(u"ｷﾞｮｳ12"));
        trad_sen2->Button1->click();
    });
}
void BM_SupplierTitleClick(benchmark::State& s) {
    firstRows(s, suppliers, [] {
        trad_sen2->Edit3->setText(QString());
        trad_sen2->Edit1->setText(QString());
        trad_sen2->DBGrid1->onTitleClick(trad_sen2->DBGrid1, trad_sen2->DBGrid1->columns()[2]);
    });
}
void BM_SupplierBudgetSort(benchmark::State& s) {
    firstRows(s, suppliers, [] {
        trad_sen2->Edit1->setText(QString());
        trad_sen2->Edit3->setText(QStringLiteral("300"));
        trad_sen2->DBGrid1->onTitleClick(trad_sen2->DBGrid1, trad_sen2->DBGrid1->columns()[0]);
    });
}

// A shared database with the program's schema and `phrases` phrases in list 202, the stock-phrase dialog on
// the editor's databases, and a scratch database for the bare engine's local copy.
struct PhraseList : benchdata::EditorOnNewSharedDatabase {
    QTemporaryDir scratch;
    QString scratchPath;

    explicit PhraseList(int phrases) {
        scratchPath = benchdata::makeWorkArea(scratch.path(), 0);
        db::Query& q = *DM2->IBQuery1;
        q.setParamCheck(false);
        Masters::run(q, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                                       "INSERT INTO LOOK_MEMO (CD, NAME, CNT) VALUES (202, '見積条件 その' || :i || "
                                       "' 現場状況により別途協議', :i); i = i + 1; END END")
                               .arg(phrases));
        q.setParamCheck(true);
        form->IBTransaction1->setActive(true);
        Form_memo = harness.createForm<TForm_memo>(QStringLiteral("Form_memo"));
        Form_memo->Edit2->setText(QStringLiteral("202"));
        benchdata::BareSession bare(scratchPath);
        bare.begin();
        bare.execute(QStringLiteral("CREATE TABLE LOOK_MEMO (CNT SMALLINT, CD SMALLINT, NAME VARCHAR(70))"));
        bare.commit();
    }
    ~PhraseList() {
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }
};

// The same work without the program: the list read from the shared database and written into a local
// table with the ten blank rows, or the shared list deleted and inserted again.
double bareOpenMs(PhraseList& p) {
    benchdata::BareSession shared(p.sharedPath), local(p.scratchPath);
    return benchdata::elapsedMs([&] {
        shared.begin();
        const auto rows = shared.select(QStringLiteral("select * from LOOK_MEMO where CD=202 order by CNT"));
        shared.commit();
        std::vector<benchdata::BareSession::Params> runs;
        for (std::size_t i = 0; i < rows.size() + 10; ++i)
            runs.push_back({{"CD", int64_t(202)},
                            {"CNT", int64_t(i + 1)},
                            {"NAME", i < rows.size() ? rows[i][1] : db::Value()}});
        local.begin();
        local.execute(QStringLiteral("delete from LOOK_MEMO"));
        local.execute(QStringLiteral("INSERT INTO LOOK_MEMO (CD,CNT,NAME) values (:CD,:CNT,:NAME)"), runs);
        local.commit();
    });
}

double bareWriteBackMs(PhraseList& p, int phrases) {
    benchdata::BareSession shared(p.sharedPath);
    std::vector<benchdata::BareSession::Params> runs;
    for (int i = 0; i < phrases; ++i)
        runs.push_back({{"CD", int64_t(202)},
                        {"NAME", QStringLiteral(u"見積条件 その%1 現場状況により別途協議").arg(i)},
                        {"CNT", int64_t(i)}});
    return benchdata::elapsedMs([&] {
        shared.begin();
        shared.execute(QStringLiteral("DELETE from LOOK_MEMO where CD=202"));
        shared.execute(QStringLiteral("INSERT INTO LOOK_MEMO (CD,NAME,CNT) values (:CD,:NAME,:CNT)"), runs);
        shared.commit();
    });
}

void BM_PhrasesOpenAndWriteBack(benchmark::State& state) {
    const int phrases = static_cast<int>(state.range(0));
    all().clear();  // one embedded database at a time
    auto list = std::make_unique<PhraseList>(phrases);
    std::vector<double> open, writeBack, bareOpen, bareWrite;
    for (auto _ : state) {
        const double o = benchdata::elapsedMs([&] { Form_memo->show(); });
        const double w = benchdata::elapsedMs([&] { Form_memo->close(); });
        state.SetIterationTime((o + w) / 1000);
        open.push_back(o);
        writeBack.push_back(w);
        bareOpen.push_back(bareOpenMs(*list));
        bareWrite.push_back(bareWriteBackMs(*list, phrases));
    }
    state.counters["phrases"] = phrases;
    state.counters["open_median_ms"] = benchdata::median(open);
    state.counters["bare_open_median_ms"] = benchdata::median(bareOpen);
    state.counters["write_back_median_ms"] = benchdata::median(writeBack);
    state.counters["bare_write_back_median_ms"] = benchdata::median(bareWrite);
}

// In this order, so each database is built once.
// The customer lookup on a filled name: only the test whether any live customer exists runs, the list is
// not shown.
void BM_CustomerExistence(benchmark::State& state) {
    Masters& m = masters(static_cast<int>(state.range(0)));
    m.form->E_TOKUISAKI_NAME->setText(QStringLiteral(u"顧客1"));
    benchdata::BareSession engine(m.sharedPath);
    benchdata::Figures figures;
    for (auto _ : state) {
        const double ms = benchdata::elapsedMs([&] { m.form->pickCustomer(true); });
        state.SetIterationTime(ms / 1000);
        figures.add(ms, benchdata::elapsedMs([&] {
            engine.begin();
            engine.select(QStringLiteral("select * from MAS_TOKUI where e_date04 is null"), {}, 1);
            engine.commit();
        }));
    }
    figures.report(state);
    state.counters["customers"] = static_cast<double>(state.range(0));
}

// The sales-staff lookup of the cover until the staff list is up, then cancelled.
void BM_StaffLookup(benchmark::State& state) {
    Masters& m = masters(static_cast<int>(state.range(0)));
    benchdata::BareSession engine(m.sharedPath);
    benchdata::Figures figures;
    for (auto _ : state) {
        m.harness.script().expectForm("Form_tantou_sel", [](ui::Form& f) { f.setModalResult(ui::ModalResult::Cancel); });
        const double ms = benchdata::elapsedMs([&] { m.form->E_EIGYOUDblClick(m.form->E_EIGYOU); });
        state.SetIterationTime(ms / 1000);
        const QString sql = Form_tantou_sel->IBQuery1->sql().text();
        figures.add(ms, benchdata::elapsedMs([&] {
            engine.begin();
            engine.select(sql, {}, kShownRows);
            engine.commit();
        }));
    }
    figures.report(state);
    state.counters["staff"] = Masters::staffFor(static_cast<int>(state.range(0)));
}

#define TIMED ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7)
BENCHMARK(BM_CustomerSearch)->Arg(25000) TIMED;
BENCHMARK(BM_CustomerTitleClick)->Arg(25000) TIMED;
BENCHMARK(BM_SupplierSearch)->Arg(25000) TIMED;
BENCHMARK(BM_SupplierTitleClick)->Arg(25000) TIMED;
BENCHMARK(BM_SupplierBudgetSort)->Arg(25000) TIMED;
BENCHMARK(BM_CustomerSearch)->Arg(50000) TIMED;
BENCHMARK(BM_CustomerTitleClick)->Arg(50000) TIMED;
BENCHMARK(BM_SupplierSearch)->Arg(50000) TIMED;
BENCHMARK(BM_SupplierTitleClick)->Arg(50000) TIMED;
BENCHMARK(BM_SupplierBudgetSort)->Arg(50000) TIMED;
// One master set per size: each size's figures before the next size is built.
BENCHMARK(BM_CustomerExistence)->Arg(10000) TIMED;
BENCHMARK(BM_StaffLookup)->Arg(10000) TIMED;
BENCHMARK(BM_CustomerExistence)->Arg(100000) TIMED;
BENCHMARK(BM_StaffLookup)->Arg(100000) TIMED;
BENCHMARK(BM_PhrasesOpenAndWriteBack)->Arg(1000)->Arg(4000) TIMED;

}  // namespace

int main(int argc, char** argv) { return benchdata::runBenchmarks(argc, argv, [] { all().clear(); }); }
