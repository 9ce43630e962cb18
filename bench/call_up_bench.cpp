// The call-up list on a shared database of many estimates, each figure beside the bare engine's time for the
// same reads and writes in the same repetition (the median of five):
// - taking an estimate of 5,000 and 20,000 lines with 10,000 live suppliers: the line load that replaces
//   M_2W (goal under 1 s at 5,000 lines, at most 4.5 times that at 20,000); the bare engine reads the same
//   lines and inserts them into a copy of M_2W;
// - a search over 50,000 and 100,000 live headers with the dates empty, until the first 30 rows are there
//   (goal under 500 ms at 50,000); the bare engine runs the same select for 30 rows;
// - the list file of all those headers (goal under 5 s at 50,000); the bare engine fetches every row.
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "common/globals.h"
#include "common/grid_export.h"
#include "common/message_form.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "lookups/reference_list.h"
#include "os/line_list.h"
#include "schema/schema_setup.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "store/call_up_list.h"
#include "ui/testing/harness.h"
#include "work_area.h"

namespace {

constexpr int kSuppliers = 10000;

struct Editor : benchdata::HeadlessEditor {
    Editor() {
        Form_kouzou_sel = harness.createForm<TForm_kouzou_sel>(QStringLiteral("Form_kouzou_sel"));
        Form_MITU_IN = harness.createForm<TForm_MITU_IN>(QStringLiteral("Form_MITU_IN"));
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        form->show();
    }
    ~Editor() { Form_MITU_IN->IBTransaction1->setActive(false); }
};

// A work area whose shared database holds the suppliers, `headers` live headers and, under the numbers 5000
// and 20000, estimates of that many lines. Made once per size and kept for the repetitions.
struct Area : benchdata::WorkArea {
    Area(int headers, bool withLines) : WorkArea(0) {
        db::Database d;
        d.setDatabaseName(shared);
        d.setParams({"user_name=SYSDBA", "password=masterkey"});
        d.connect();
        {
            db::Transaction tx(&d);
            db::Query q(&d, &tx);
            q.sql().setText("insert into MAS_SIIRE (T_CD, T_NAME03) values (:C, :N)");
            for (int i = 1; i <= kSuppliers; ++i) {
                q.paramByName("C").setInteger(100 + i);
                q.paramByName("N").setString(QStringLiteral(u"仕入先%1").arg(i));
                q.execSQL();
            }
            q.sql().setText(
                "insert into DAT_MITUMORI_H "
                "(M_NO,T_CD,NAME01,NAME02,NAME03,NAME07,NAME08,MEMO03,KIN_01,KIN_02,"
                "KIN_03,KIN_04,KIN_05,ZEI_RITU,MITU_KU,E_DATE03) values (:M,:T,:A,:B,:C,:D,:E,:F,:K1,:K2,:K3,"
                ":K4,:K5,10,:S,CURRENT_DATE)");
            for (int i = 1; i <= headers; ++i) {
                q.paramByName("M").setInteger(i);
                q.paramByName("T").setInteger(i % 500);
                q.paramByName("A").setString(QStringLiteral(u"得意先%1株式会社").arg(i % 500));
                q.paramByName("B").setString(QStringLiteral(u"第%1号 事務所改修工事").arg(i));
                q.paramByName("C").setString(QStringLiteral(u"東京都千代田区%1丁目").arg(i % 9 + 1));
                q.paramByName("D").setString(QStringLiteral(u"営業%1").arg(i % 20));
                q.paramByName("E").setString(QStringLiteral(u"積算%1").arg(i % 15));
                q.paramByName("F").setString(QStringLiteral(u"着工後%1ヶ月").arg(i % 6 + 1));
                q.paramByName("K1").setFloat(1000000.0 + i);
                q.paramByName("K2").setFloat(10000);
                q.paramByName("K3").setFloat(99000);
                q.paramByName("K4").setFloat(1089000.0 + i);
                q.paramByName("K5").setFloat(700000);
                q.paramByName("S").setInteger(i % 3 == 0 ? 1 : 0);
                q.execSQL();
            }
            if (withLines)
                for (int n : {5000, 20000}) {
                    q.sql().setText(
                        QStringLiteral("insert into DAT_MITUMORI_H (M_NO, NAME02) values (%1, 'x')").arg(n));
                    q.execSQL();
                    addLines(q, n);
                }
            q.sql().setText("COMMIT");
            q.execSQL();
        }
        d.disconnect();
    }
    void enter() const { QDir::setCurrent(QDir(dir.path()).filePath("exe")); }

    // The generated estimate of n lines stored under the number n, each line with one of the suppliers.
    static void addLines(db::Query& q, int n) {
        QStringList columns;
        for (const schema::Column& c : benchdata::m2wColumns())
            if (c.name != "S_KETA" && c.name != "S_NAME") columns << c.name;
        q.sql().setText("insert into DAT_MITUMORI_M (" + columns.join(',') +
                        ") values (:" + columns.join(",:") + ")");
        int k = 0;
        for (const auto& line : benchdata::estimateLines(n)) {
            int column = 0;
            for (const schema::Column& c : benchdata::m2wColumns()) {
                const db::Value& v = line[column++];
                if (c.name == "S_KETA" || c.name == "S_NAME") continue;
                if (c.name == "M_NO")
                    q.paramByName(c.name).setInteger(n);
                else if (c.name == "S_CD")
                    q.paramByName(c.name).setInteger(100 + (++k * 7919) % kSuppliers);
                else
                    q.paramByName(c.name).setValue(v);
            }
            q.execSQL();
        }
    }
};

Area& areaFor(int headers, bool withLines) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Area>> areas;
    std::unique_ptr<Area>& a = areas[{headers, withLines}];
    if (!a) a = std::make_unique<Area>(headers, withLines);
    a->enter();
    return *a;
}

void openHeader(int number) {
    db::Query& q = *Form_MITU_IN->IBQuery1;
    q.close();
    q.sql().setText(
        QStringLiteral("select * from DAT_MITUMORI_H where E_DATE04 is null and M_NO=%1").arg(number));
    q.open();
}

// The bare engine's copy of the lines: read from the shared database, inserted into a copy of M_2W.
double bareCopyMs(const Area& area, int number) {
    benchdata::emptyTable(area.local, QStringLiteral("M_2W_BARE"));
    const QString select =
        QStringLiteral("select * from DAT_MITUMORI_M where E_DATE04 is null and M_NO=%1 order by CNT")
            .arg(number);
    return benchdata::bareEngineSelectMs(area.shared, select) +
           benchdata::bareEngineInsertMs(area.local, benchdata::estimateLines(number), "M_2W_BARE");
}

void BM_TakeEstimate(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Area& area = areaFor(10, true);
    Editor editor;
    if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
    {
        db::Query& q = *DM2->IBQ_touroku2;
        q.sql().setText(benchdata::m2wCreateLines().join("\n").replace("TABLE M_2W", "TABLE M_2W_BARE"));
        try {
            q.execSQL();
        } catch (const std::exception&) {
            // Made by an earlier case.
        }
    }
    double bare = 0;
    for (auto _ : state) {
        bare = bareCopyMs(area, lines);
        openHeader(lines);
        QElapsedTimer clock;
        clock.start();
        Form_MITU_IN->Button1->click();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["lines"] = lines;
    state.counters["m2w_rows"] = sheets::readNumber(
        *DM2->IBQ_CHK, {QStringLiteral("select count(*) as N from M_2W")}, QStringLiteral("N"));
    state.counters["suppliers"] = kSuppliers;
    state.counters["bare_engine_ms"] = bare;
}

void BM_SearchFirstRows(benchmark::State& state) {
    const int headers = static_cast<int>(state.range(0));
    Area& area = areaFor(headers, false);
    Editor editor;
    if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
    TForm_MITU_IN& list = *Form_MITU_IN;
    const QString select = QStringLiteral(
        "select * from DAT_MITUMORI_H where E_DATE04 is null\nand (MITU_KU>=0 or MITU_KU is null)\norder by "
        "M_NO desc");
    double bare = 0;
    for (auto _ : state) {
        bare = benchdata::bareEngineSelectMs(area.shared, select, 30);
        QElapsedTimer clock;
        clock.start();
        list.SpeedButton1->click();
        list.IBQuery1->fetchTo(30);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["headers"] = headers;
    state.counters["listed"] = list.IBQuery1->recordCount();
    state.counters["bare_engine_ms"] = bare;
}

void BM_ListFile(benchmark::State& state) {
    const int headers = static_cast<int>(state.range(0));
    Area& area = areaFor(headers, false);
    Editor editor;
    if (!gStartupComplete) state.SkipWithError("the start-up did not finish");
    TForm_MITU_IN& list = *Form_MITU_IN;
    const QString select = QStringLiteral(
        "select * from DAT_MITUMORI_H where E_DATE04 is null\nand (MITU_KU>=0 or MITU_KU is null)\norder by "
        "M_NO desc");
    const QString file = QDir(area.dir.path()).filePath(QStringLiteral(u"見積一覧表.csv"));
    double bare = 0, fetched = 0;
    for (auto _ : state) {
        bare = benchdata::bareEngineSelectMs(area.shared, select);
        QElapsedTimer clock;
        clock.start();
        list.SpeedButton1->click();
        list.IBQuery1->last();
        fetched = clock.nsecsElapsed() / 1e6;
        gExportHeader = 1;
        gExportQuote = 1;
        gExportComma = 1;
        ExportGridToText(file, *list.DBGrid3);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["headers"] = headers;
    state.counters["search_and_fetch_ms"] = fetched;
    state.counters["bare_engine_ms"] = bare;
}

}  // namespace

BENCHMARK(BM_TakeEstimate)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchFirstRows)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ListFile)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
