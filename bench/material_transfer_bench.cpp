// Lines to the material master: the material transfer storing 125 and 500 handed-over lines in add mode into
// a master of 100,000 materials and 100,000 歩掛 lines, and "部材ALL" (Shift+F8) on a summary sheet of 1,250
// and 5,000 lines: the lines into BUSAI_SEL, the dialog shown and cancelled, the sheet read again. Each
// figure is the median of its repetitions beside the median of the bare engine running the same statements
// through the C API in the same repetitions (the copy also in processor time). Goal: the 5,000-line copy
// under 100 ms, on the clock and in processor time (the transfer holds no goal of bench/run's table).
#include <benchmark/benchmark.h>
#include <memory>

#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "db/database.h"
#include "db/query.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "materials/material_transfer.h"
#include "schema/schema.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_sql.h"
#include "ui/key.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kMaster = 100000;

struct Bench {
    QTemporaryDir dir;
    QString local, shared;
    ui::testing::Harness harness;
    TForm1* form = nullptr;

    Bench() {
        local = benchdata::makeWorkArea(dir.path(), 5000);
        shared = dir.filePath("TKMO.FDB");
        schema::createSharedDatabase(shared, QStringLiteral(TAKUMO_SQL_FOLDER), false);
        benchdata::enterWorkArea(dir.path());
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        form->onShow = nullptr;
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        for (auto [d, path] : {std::pair{form->IBDatabase1, shared}, std::pair{form->IBDatabase2, local}}) {
            d->setDatabaseName(path);
            d->setParams({"user_name=SYSDBA", "password=masterkey"});
            d->connect();
        }
        db::Query& q = *DM2->IBQ_touroku2;
        schema::createLineTable(q, schema::LineTable::HandOver);
        for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
        bu_tensou = harness.createForm<Tbu_tensou>(QStringLiteral("bu_tensou"));
        storeMaster();
    }
    ~Bench() {
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }

    // 100,000 materials over 1,000 work types and as many 歩掛 lines, each linked to a material.
    void storeMaster() {
        benchdata::BareSession raw(shared);
        raw.begin();
        std::vector<benchdata::BareSession::Params> m, s;
        for (int i = 1; i <= kMaster; ++i) {
            const QString name = QStringLiteral(u"部材 %1").arg(i), spec = QStringLiteral(u"規格 %1").arg(i % 50);
            m.push_back({{"BL", int64_t(i % 100 + 1)}, {"BM", int64_t(i / 100 % 10 + 1)}, {"BS", int64_t(i)},
                         {"N1", name}, {"N2", spec}});
            s.push_back({{"BS", int64_t(i)}, {"N1", name}, {"N2", spec}});
        }
        raw.execute("insert into MAS_BUZAI (BL_KUBUN,BM_KUBUN,BS_KUBUN,NAME01,NAME02,TANI,KIN_01,KIN_02) "
                    "values (:BL,:BM,:BS,:N1,:N2,'個',800,1200)",
                    m);
        raw.execute("insert into MAS_SIAGE02 (BS_KUBUN,NAME_01,NAME_02,TAN,KIN_01,KIN_02) "
                    "values (:BS,:N1,:N2,'個',800,1200)",
                    s);
        raw.commit();
    }
};

std::unique_ptr<Bench> gBench;

Bench& bench() {
    if (!gBench) gBench = std::make_unique<Bench>();
    return *gBench;
}

// Line i of a transfer: half of them named as materials of the master, so their 歩掛 lines are repriced.
QString lineName(int i) { return i % 2 ? QStringLiteral(u"部材 %1").arg(i) : QStringLiteral(u"転送材 %1").arg(i); }
QString lineSpec(int i) { return QStringLiteral(u"規格 %1").arg(i % 50); }

void BM_Transfer(benchmark::State& state) {
    const int lines = int(state.range(0));
    Bench& b = bench();
    Tbu_tensou& d = *bu_tensou;
    d.E_name1->setText(QStringLiteral("2"));
    d.E_name2->setText(QStringLiteral("5"));
    d.E_KOUSYU->setText(QStringLiteral("205"));
    d.E_KOUSYU_NAME->setText(QStringLiteral(u"内装"));
    d.RadioGroup1->setItemIndex(1);
    benchdata::Figures figures;
    for (auto _ : state) {
        db::Query& q = *DM2->IBQ_touroku2;
        sheets::resetHandOverTable(q);
        for (int i = 1; i <= lines; ++i)
            sheets::addHandOverRow(q, {{"CNT", int64_t(i)}, {"NAME01", lineName(i)}, {"NAME02", lineSpec(i)},
                                        {"TAN", QStringLiteral(u"個")}, {"KIN_01", 900.5}, {"KIN_02", 1350.25},
                                        {"KAMOKU", int64_t(101)}});
        sheets::commitOn(q);
        common::testing::expectMessage(b.harness.script(), QStringLiteral(u"追加登録しますか"), 1);
        const double ms = benchdata::elapsedMs([&] { d.BitBtn1->click(); });
        state.SetIterationTime(ms / 1000);

        std::vector<benchdata::BareSession::Params> keys, rows, prices;
        for (int i = 1; i <= lines; ++i) {
            keys.push_back({{"N1", lineName(i)}, {"N2", lineSpec(i)}, {"TA", QStringLiteral(u"個")}});
            rows.push_back({{"BS", int64_t(i)}, {"N1", lineName(i)}, {"N2", lineSpec(i)}});
            prices.push_back({{"N1", lineName(i)}, {"N2", lineSpec(i)}, {"TA", QStringLiteral(u"個")}});
        }
        benchdata::BareSession raw(b.shared);
        figures.add(ms, benchdata::elapsedMs([&] {
            raw.begin();
            raw.execute("delete from MAS_BUZAI where BL_kubun=2 and BM_kubun=5 and NAME01=:N1 and NAME02=:N2 "
                        "and TANI=:TA",
                        keys);
            raw.execute("INSERT INTO MAS_BUZAI (BL_kubun,BM_kubun,BS_KUBUN,NAME01,NAME02,TANI,KU_KAMOKU,KIN_01,"
                        "KIN_02,E_DATE02) values (2,5,:BS,:N1,:N2,'個',101,900.5,1350.25,CURRENT_DATE)",
                        rows);
            raw.execute("UPDATE MAS_SIAGE02 set KIN_01=900.5,KIN_02=1350.25,KAMOKU=101,KOUSYU=205 where BS_KUBUN "
                        "is not null and NAME_01=:N1 and NAME_02=:N2 and TAN=:TA",
                        prices);
            raw.rollback();  // the program's work stays for the next repetition
        }));
    }
    figures.report(state);
    state.counters["lines"] = lines;
    state.counters["master"] = kMaster;
}

// Shift+F8 ("部材ALL") on a summary sheet of the lines: the sheet's lines copied into BUSAI_SEL, the
// material transfer dialog shown (cancelled at once) and the sheet read again.
void BM_CopySheet(benchmark::State& state) {
    const int lines = int(state.range(0));
    Bench& b = bench();
    TForm1& f = *b.form;
    if (!f.visible()) f.show();
    // On the cover first: the sheet shown before is written back before M_2W is filled anew.
    f.PageControl1->setActivePage(f.TabSheet1);
    db::Query& q = *DM2->IBQ_touroku2;
    sheets::runSql(q, "delete from M_2W");
    for (int i = 1; i <= lines; ++i)
        sheets::runSql(q,
                       {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,TAN,M_KAZU,KIN_02,KIN_04)",
                        "VALUES (:C,:C,0,0,:N1,:N2,'個',1,1200,1200)"},
                       {{"C", int64_t(i)}, {"N1", lineName(i)}, {"N2", lineSpec(i)}});
    sheets::commitOn(q);
    f.PageControl1->setActivePage(f.TabSheet2);
    const QString copy = "INSERT INTO BUSAI_SEL select * from M_2W1 where KU_S_KETA>=0 or KU_S_KETA is null "
                         "order by CNT";
    benchdata::Figures figures, cpu;
    for (auto _ : state) {
        b.harness.script().expectForm<Tbu_tensou>("bu_tensou", [](Tbu_tensou& d) { d.BitBtn2->click(); });
        f.DBGrid1->setFocus();
        double cpuMs = benchdata::processCpuMs();
        const double ms = benchdata::elapsedMs([&] {
            b.harness.keyDown(ui::Key::ShiftKey, ui::Shift::ShiftKey);
            b.harness.pressKey(ui::Key::f(8), ui::Shift::ShiftKey);
            b.harness.keyUp(ui::Key::ShiftKey);
        });
        cpuMs = benchdata::processCpuMs() - cpuMs;
        state.SetIterationTime(ms / 1000);
        const int handedOver = int(sheets::readNumber(*DM2->IBQ_CHK, {"select count(*) as N from BUSAI_SEL"}, "N"));
        if (handedOver != lines) state.SkipWithError("the sheet's lines were not handed over");
        benchdata::BareSession raw(b.local);
        double bareCpuMs = benchdata::processCpuMs();
        figures.add(ms, benchdata::elapsedMs([&] {
            raw.begin();
            raw.execute("delete from BUSAI_SEL");
            raw.execute(copy);
            raw.rollback();
        }));
        cpu.add(cpuMs, benchdata::processCpuMs() - bareCpuMs);
    }
    figures.report(state);
    cpu.report(state, {"cpu_median_ms", "bare_engine_cpu_median_ms", "cpu_ratio"});
    state.counters["lines"] = lines;
}

#define TIMED ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)
BENCHMARK(BM_Transfer)->Arg(125)->Arg(500) TIMED;
BENCHMARK(BM_CopySheet)->Arg(1250)->Arg(5000) TIMED;

}  // namespace

int main(int argc, char** argv) { return benchdata::runBenchmarks(argc, argv, [] { gBench.reset(); }); }
