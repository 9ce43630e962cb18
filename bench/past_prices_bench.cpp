// The lines back to the masters, offscreen. The past unit prices over 1,000,000 order lines: a common key's
// first 100 lines (through the descending order-date index) and a rare key, which costs at most one scan of
// the table. The simple material registration of a known material in the housing mode over 100,000
// materials and 50,000 labour-rate lines. Each figure is printed beside the bare engine's time for the same
// statement in the same run, as a median of the same repetitions; none holds a goal of bench/run's table.
#include <benchmark/benchmark.h>
#include <memory>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "common/width.h"
#include "db/database.h"
#include "db/query.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "materials/material_register.h"
#include "materials/past_unit_prices.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "ui/testing/harness.h"

namespace {

// A shared database with the program's schema and `lines` order lines: line i named "足場材-k" (k = i mod
// 500; the rare name "希少品" once, as the oldest line), no description, dated back from 2025-12-31 a day per
// 1,000 lines.
struct OrderLines : benchdata::EditorOnNewSharedDatabase {
    explicit OrderLines(int lines) {
        db::Query& q = *DM2->IBQuery1;
        q.setParamCheck(false);
        run(q, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                              "INSERT INTO DAT_JIKKOU_MEISAI (T_NAME01, TAN, T_CD_2, K_NO, H_DATE, J_KAZU, M_KAZU, "
                              "KIN_01, KIN_02, S_KUBUN) VALUES (IIF(:i = 1, '希少品', '足場材-' || MOD(:i, 500)), "
                              "'m2', MOD(:i, 200) + 1, 'J-' || MOD(:i, 3000), DATEADD(-(%1 - :i) / 1000 DAY TO "
                              "DATE '2025-12-31'), 10, 10, 400 + MOD(:i, 90), 600 + MOD(:i, 90), 1); "
                              "i = i + 1; END END")
                   .arg(lines));
        q.setParamCheck(true);
        Form_kako_tanka = harness.createForm<TForm_kako_tanka>(QStringLiteral("Form_kako_tanka"));
        Form_kako_tanka->show();
        harness.app().processMessages();
    }
    ~OrderLines() {
        Form_kako_tanka->close();
        form->IBDatabase1->disconnect();
    }
    static void run(db::Query& q, const QString& statement) {
        q.close();
        q.sql().setText(statement);
        q.execSQL();
        q.sql().setText("COMMIT");
        q.execSQL();
    }
    // The dialog's search for the name key, all its lines fetched.
    int search(const QString& key) {
        TForm_kako_tanka& d = *Form_kako_tanka;
        d.E_name1->setText(key);
        d.E_name2->setText(QString());
        d.Button1->click();
        d.IBQuery1->last();
        return d.IBQuery1->recordCount();
    }
    // The dialog's last statement for the C API: each named parameter a "?", its pattern in order.
    std::pair<QString, QStringList> lastSearch(const QString& key) {
        QString text = Form_kako_tanka->IBQuery1->sql().text();
        const QStringList patterns = {"%" + ToHalfWidth(key) + "%", "%" + ToFullWidth(key) + "%", "%" + key + "%"};
        static const QRegularExpression param(QStringLiteral(":N([123])"));
        QStringList values;
        for (auto it = param.globalMatch(text); it.hasNext();) values << patterns[it.next().captured(1).toInt() - 1];
        text.replace(param, QStringLiteral("?"));
        return {text, values};
    }
};

OrderLines& orderLines() {
    static std::unique_ptr<OrderLines> o = std::make_unique<OrderLines>(1000000);
    return *o;
}

void searchFigures(benchmark::State& state, const QString& key) {
    OrderLines& o = orderLines();
    o.search(key);  // warm the caches as the user's earlier searches do
    benchdata::Figures figures;
    int listed = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        listed = o.search(key);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        const auto [text, values] = o.lastSearch(key);
        figures.add(ms, benchdata::bareEngineSelectMs(o.sharedPath, text, -1, values));
    }
    state.counters["order_lines"] = 1000000;
    state.counters["listed"] = listed;
    figures.report(state);
}

void BM_CommonKeyFirstHundred(benchmark::State& s) { searchFigures(s, QStringLiteral(u"足場材-7")); }
void BM_RareKey(benchmark::State& s) { searchFigures(s, QStringLiteral(u"希少品")); }

// A shared database with 100,000 materials ("部材-i", specification "S-(i mod 7)", unit "m") and 50,000
// labour-rate lines (line j named as material j mod 100,000 + 1), the housing mode on.
struct Masters : benchdata::EditorOnNewSharedDatabase {
    Masters() {
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        db::Query& q = *DM2->IBQuery1;
        q.setParamCheck(false);
        OrderLines::run(q, QStringLiteral(
            u"EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
            "INSERT INTO MAS_KOUSYU_01 (BL_KUBUN, NAME01, CNT) VALUES (1, '仮設', 1); "
            "INSERT INTO MAS_KOUSYU_02 (BL_KUBUN, BM_KUBUN, NAME01, CNT) VALUES (1, 1, '足場', 1); "
            "INSERT INTO LOOK_KIHON (CD, NAME) VALUES (10001, 'JUTAKU'); "
            "WHILE (i <= 100000) DO BEGIN "
            "INSERT INTO MAS_BUZAI (BL_KUBUN, BM_KUBUN, BS_KUBUN, NAME01, NAME02, TANI, KIN_01, KIN_02) VALUES "
            "(MOD(:i, 10) + 1, 1, :i, '部材-' || :i, 'S-' || MOD(:i, 7), 'm', 100, 150); "
            "IF (:i <= 50000) THEN INSERT INTO MAS_SIAGE02 (CNT, BUI, BANGOU, NAME_01, NAME_02, TAN, KIN_01, KIN_02) "
            "VALUES (MOD(:i, 20) + 1, 1, :i / 20, '部材-' || (MOD(:i * 7, 100000) + 1), "
            "'S-' || MOD(MOD(:i * 7, 100000) + 1, 7), 'm', 100, 150); "
            "i = i + 1; END END"));
        q.setParamCheck(true);
        Form_bu_tou = harness.createForm<TForm_bu_tou>(QStringLiteral("Form_bu_tou"));
    }
    ~Masters() { form->IBDatabase1->disconnect(); }

    // Material 777 registered again with a new price, as F8 hands it in and "登録(&w)" stores it.
    void registerAgain(int price) {
        TForm_bu_tou& d = *Form_bu_tou;
        d.clearEdits();
        const std::pair<ui::Edit*, QString> line[] = {
            {d.E_name12, "1"}, {d.E_name13, "1"}, {d.E_name03, QStringLiteral(u"部材-777")}, {d.E_name04, "S-0"},
            {d.E_name05, "m"}, {d.E_name07, QString::number(price)}, {d.E_name08, "90"}};
        for (const auto& [edit, text] : line) edit->setText(text);
        d.show();
        common::testing::expectMessage(harness.script(), QStringLiteral(u"登録しました。"), 1);
        d.Button1->click();
    }
};

void BM_RegistrationInHousingMode(benchmark::State& state) {
    static Masters m;
    m.registerAgain(160);  // warm the caches
    benchdata::Figures figures;
    int price = 170;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        m.registerAgain(price);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        // The bare engine: the key looked up, the material and its labour-rate lines updated, each committed.
        benchdata::BareSession bare(m.sharedPath);
        const QString key = QStringLiteral(u"NAME01='部材-777' and NAME02='S-0' and TANI='m'");
        const double bareMs =
            bare.fetchMs(QStringLiteral("select BS_KUBUN from MAS_BUZAI where ") + key) +
            bare.runMs({QStringLiteral("update MAS_BUZAI set KIN_02=%1 where ").arg(price) + key}) +
            bare.fetchMs(QStringLiteral("select BS_KUBUN from MAS_BUZAI where ") + key) +
            bare.runMs({QStringLiteral(u"update MAS_SIAGE02 set BS_KUBUN=777, KIN_02=%1 where NAME_01='部材-777' and "
                                       u"NAME_02='S-0' and TAN='m'")
                            .arg(price)});
        figures.add(ms, bareMs);
        ++price;
    }
    state.counters["materials"] = 100000;
    state.counters["labour_rate_lines"] = 50000;
    figures.report(state);
}

#define TIMED ->UseManualTime()->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CommonKeyFirstHundred) TIMED->Iterations(7);
BENCHMARK(BM_RareKey) TIMED->Iterations(3);
BENCHMARK(BM_RegistrationInHousingMode) TIMED->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
