// The material picker over a large catalogue, offscreen: a keyword search until its first rows are on
// screen (100,000 and 400,000 materials; goal under 50 ms at 100,000), every category sorted by name until
// its first rows are on screen, and "部材ALL" writing the listed materials into BUSAI_SEL (10,000 rows, 5,000
// beside it); only the search at 100,000 holds a goal of bench/run's table.
// Each figure is printed beside the bare engine's time for the same statement in the same run, as a median
// of the same repetitions.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "common/width.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "lookups/account_unit_pickers.h"
#include "materials/material_globals.h"
#include "materials/material_picker.h"
#include "os/line_list.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"
#include "work_area.h"

namespace {

constexpr int kShownRows = 25;  // what the material grid shows at once

using benchdata::median;

// A shared database with the program's schema and `materials` materials: 10 large and 100 middle work
// types, the material i in work type (i mod 10 + 1, i / 10 mod 10 + 1), named "BOLT-k ボルト" (k = i·7919
// mod 997), specified "Gd-Hh" (d = i mod 10, h = i mod 20), 200 suppliers.
struct Catalogue : benchdata::EditorOnNewSharedDatabase {
    explicit Catalogue(int materials) {
        schema::createLineTable(*DM2->IBQ_touroku2, schema::LineTable::HandOver);

        db::Query& q = *DM2->IBQuery1;
        q.setParamCheck(false);
        run(q, "EXECUTE BLOCK AS DECLARE i INTEGER = 1; DECLARE m INTEGER; BEGIN "
               "WHILE (i <= 10) DO BEGIN "
               "INSERT INTO MAS_KOUSYU_01 (BL_KUBUN, NAME01, CNT) VALUES (:i, '大工種' || :i, :i); "
               "m = 1; WHILE (m <= 10) DO BEGIN "
               "INSERT INTO MAS_KOUSYU_02 (BL_KUBUN, BM_KUBUN, NAME01, CNT) VALUES (:i, :m, '中工種' || :i || '-' || :m, :m); "
               "m = m + 1; END i = i + 1; END "
               "i = 1; WHILE (i <= 200) DO BEGIN "
               "INSERT INTO MAS_SIIRE (T_CD, T_NAME01, T_NAME03) VALUES (:i, '業者' || :i, '㈱業者' || :i); "
               "i = i + 1; END END");
        run(q, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                              "INSERT INTO MAS_BUZAI (BL_KUBUN, BM_KUBUN, BS_KUBUN, NAME01, NAME02, NAME03, TANI, "
                              "KETA, KU_KAMOKU, KIN_01, KIN_02, S_CD) VALUES (MOD(:i, 10) + 1, MOD(:i / 10, 10) + 1, :i, "
                              "'BOLT-' || MOD(:i * 7919, 997) || ' ボルト', 'G' || MOD(:i, 10) || '-H' || MOD(:i, 20), '備考', "
                              "'本', 0, 101, 100 + MOD(:i, 50), 150 + MOD(:i, 70), MOD(:i, 200) + 1); "
                              "i = i + 1; END END")
                   .arg(materials));
        q.setParamCheck(true);
        form->IBTransaction1->setActive(true);

        Form_bu_sel = harness.createForm<TForm_bu_sel>(QStringLiteral("Form_bu_sel"));
        form->setBounds(0, 0, 1400, 900);
        gContextLargeCode = 0;
        gContextMiddleCode = 0;
        Form_bu_sel->setBounds(20, 100, Form_bu_sel->width(), Form_bu_sel->height());
        Form_bu_sel->show();
        harness.app().processMessages();
    }
    ~Catalogue() {
        Form_bu_sel->close();
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }

    static void run(db::Query& q, const QString& statement) {
        q.close();
        q.sql().setText(statement);
        q.execSQL();
        q.sql().setText("COMMIT");
        q.execSQL();
    }

    // The picker searching the keyword over every category, in the order given.
    void search(const QString& keyword, int order) {
        TForm_bu_sel& p = *Form_bu_sel;
        if (!p.CheckBox4->checked()) p.CheckBox4->setChecked(true);
        p.Edit1->setText(QString());
        p.Edit8->setText(keyword);
        p.RadioGroup1->setItemIndex(order);  // a change searches; the click below searches in any case
        p.Button2->click();
        p.Q_bu->fetchTo(kShownRows);
        harness.app().processMessages();
    }

    // The picker's last statement for the C API: each named parameter a "?", their texts in order.
    std::pair<QString, QStringList> lastSearch(const QString& keyword) {
        QString text = Form_bu_sel->Q_bu->sql().text();
        QStringList values;
        static const QRegularExpression param(QStringLiteral(":K[12][HF]"));
        for (auto it = param.globalMatch(text); it.hasNext();) {
            const QString name = it.next().captured();
            values << QStringLiteral("%") + (name.endsWith('H') ? ToHalfWidth(keyword) : ToFullWidth(keyword)) +
                          QStringLiteral("%");
        }
        text.replace(param, QStringLiteral("?"));
        return {text, values};
    }
};

benchdata::OneAtATime<Catalogue>& catalogues() {
    static benchdata::OneAtATime<Catalogue> c;
    return c;
}

Catalogue& catalogue(int materials) { return catalogues().get(materials); }

void firstRows(benchmark::State& state, const QString& keyword, int order) {
    const int materials = static_cast<int>(state.range(0));
    Catalogue& c = catalogue(materials);
    c.search(keyword, order);  // warm the caches as the user's earlier searches do
    std::vector<double> program, bare;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        c.search(keyword, order);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        program.push_back(ms);
        const auto [text, values] = c.lastSearch(keyword);
        bare.push_back(benchdata::bareEngineSelectMs(c.sharedPath, text, kShownRows, values));
    }
    state.counters["materials"] = materials;
    state.counters["listed_rows"] = Form_bu_sel->Q_bu->recordCount();
    state.counters["program_median_ms"] = median(program);
    state.counters["bare_engine_median_ms"] = median(bare);
}

void BM_KeywordSearchFirstRows(benchmark::State& s) { firstRows(s, QStringLiteral("BOLT-12"), 0); }
void BM_AllCategoriesByNameFirstRows(benchmark::State& s) { firstRows(s, QString(), 1); }

// "部材ALL" on the listed materials: every row marked, OK writing them into BUSAI_SEL; the bare engine
// inserts as many estimate lines into an empty M_2W.
void BM_SelectAllIntoHandOver(benchmark::State& state) {
    const int listed = static_cast<int>(state.range(0));
    Catalogue& c = catalogue(100000);
    const QString keyword = listed == 10000 ? QStringLiteral("G7-") : QStringLiteral("G7-H17");
    std::vector<double> program, bare;
    int written = 0;
    for (auto _ : state) {
        c.search(keyword, 0);
        TForm_bu_sel& p = *Form_bu_sel;
        p.Q_bu->last();
        p.Q_bu->first();
        p.DBGrid3->setFocus();  // the material level
        QElapsedTimer timer;
        timer.start();
        p.BitBtn6->click();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        program.push_back(ms);
        written = static_cast<int>(
            sheets::readNumber(*DM2->IBQ_CHK, {"select count(*) as N from BUSAI_SEL"}, "N"));
        // The picker closes after OK; the next round shows it again.
        p.hide();
        p.show();
        QTemporaryDir area;
        const QString local = benchdata::makeWorkArea(area.path(), 0);
        bare.push_back(benchdata::bareEngineInsertMs(local, benchdata::estimateLines(listed)));
    }
    state.counters["rows_written"] = written;
    state.counters["program_median_ms"] = median(program);
    state.counters["bare_engine_median_ms"] = median(bare);
}

// In this order, so each catalogue is built once.
#define TIMED ->UseManualTime()->Unit(benchmark::kMillisecond)
BENCHMARK(BM_KeywordSearchFirstRows)->Arg(100000) TIMED->Iterations(7);
BENCHMARK(BM_AllCategoriesByNameFirstRows)->Arg(100000) TIMED->Iterations(7);
BENCHMARK(BM_SelectAllIntoHandOver)->Arg(5000)->Arg(10000) TIMED->Iterations(3);
BENCHMARK(BM_KeywordSearchFirstRows)->Arg(400000) TIMED->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    return benchdata::runBenchmarks(argc, argv, [] { catalogues().clear(); });
}
