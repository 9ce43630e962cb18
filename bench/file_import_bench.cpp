// The file import dialog "ファイル取込" headless on a work area: the header reading (the titles into CMV_01
// with their examples) and a preview key "→" on a working copy of 100,000 and 400,000 lines (goal under
// 300 ms each for 100,000, at most 4.5 times that for 400,000), and the import run "取込開始" of 5,000,
// 20,000 and 100,000 records with eight mapped fields (goal at most 2 times the bare engine inserting the
// same rows into BUSAI_CNV and BUSAI_SEL through one prepared statement each, growing at most linearly). A
// fourth run has a first record whose name is 10,000,000 characters long: its cut to the wide box's first
// line costs what it keeps, so the run's figure grows only by the reading of the file's 20 MB, which the
// bare engine beside it does not do (no goal against it). Every figure is
// printed beside the bare engine's in the same run, as medians of the same repetitions: for the reading
// and the preview the bare engine writes the same CMV_01 rows.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "materials/file_import.h"
#include "materials/material_globals.h"
#include "os/line_list.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"

namespace {

using benchdata::BareSession;
using benchdata::elapsedMs;

const QString kTitles = QStringLiteral(u"№,名称,摘要,単位,数量,単価,原価,備考,科目,部材CD,仕入,メモ");

QString record(int i) {
    return QStringLiteral(
               u"%1,\"ボルト M%2,亜鉛\",六角 %3 mm,本,%4,\"1,%5\",%6,第%7工区,%8,B-%9,仕入先%10,メモ")
        .arg(i)
        .arg(i % 30 + 6)
        .arg(i % 90 + 10)
        .arg(i % 50 + 1)
        .arg(i % 1000, 3, 10, QChar('0'))
        .arg(i % 700 + 100)
        .arg(i % 9 + 1)
        .arg(i % 20 + 1)
        .arg(i)
        .arg(i % 40);
}

// The editor's connections and the dialog on a work area whose working copy holds the title line and
// `records` records; the dialog shown once without a modal loop (its show handler ran).
struct ImportArea {
    QTemporaryDir dir;
    benchdata::HeadlessEditor editor;
    TBZAI_CMV* dialog = nullptr;
    QString localPath;
    QString previous = QDir::currentPath();

    // longName > 0: the first record's name is that many "あ".
    explicit ImportArea(int records, int longName = 0) {
        localPath = benchdata::makeWorkArea(dir.path(), 0);
        QDir::setCurrent(dir.filePath("exe"));
        gCurrentDir = QDir::currentPath();
        text::LineList{"..\\TKMO.FDB"}.save("NET.TXT");
        TForm1& f = *editor.form;
        f.onShow = nullptr;
        f.IBDatabase1->setDatabaseName(dir.filePath("TKMO.FDB"));
        f.IBDatabase1->setParams({"user_name=SYSDBA", "password=masterkey"});
        f.IBDatabase1->createDatabase();
        f.IBDatabase2->setDatabaseName(localPath);
        f.IBDatabase2->setParams({"user_name=SYSDBA", "password=masterkey"});
        f.IBDatabase2->connect();
        schema::createLineTable(*DM2->IBQ_touroku2, schema::LineTable::HandOver);
        QStringList lines{kTitles};
        lines.reserve(records + 1);
        for (int i = 1; i <= records; ++i) lines << record(i);
        if (longName > 0 && records > 0)
            lines[1].replace(QStringLiteral(u"\"ボルト M7,亜鉛\""), QString(longName, u'あ'));
        text::LineList(lines).save("mitu_con.txt");
        dialog = editor.harness.createForm<TBZAI_CMV>(QStringLiteral("BZAI_CMV"));
        dialog->FormShow(dialog);
    }
    ~ImportArea() {
        dialog->IBDatabase1->disconnect();
        dialog->IBDatabase2->disconnect();
        QDir::setCurrent(previous);
    }
    // The CMV_01 rows of the titles through the bare engine: one prepared insert, committed.
    double bareTitleRows() {
        BareSession s(localPath);
        s.begin();
        s.execute("delete from CMV_01");
        s.commit();
        std::vector<BareSession::Params> runs;
        int n = 0;
        for (const QString& t : kTitles.split(','))
            runs.push_back(
                {{"CD", int64_t(++n)}, {"NAME01", t}, {"NAME02", record(1).section(',', n - 1, n - 1)}});
        return elapsedMs([&] {
            s.begin();
            s.execute("insert into CMV_01 (CD,NAME01,NAME02) values (:CD,:NAME01,:NAME02)", runs);
            s.commit();
        });
    }
};

void BM_HeaderReading(benchmark::State& state) {
    ImportArea area(static_cast<int>(state.range(0)));
    benchdata::Figures figures;
    for (auto _ : state) {
        state.PauseTiming();
        sheets::runSql(*area.dialog->IBQuery4, QStringLiteral("delete from CMV_01"));
        sheets::commitOn(*area.dialog->IBQuery4);
        state.ResumeTiming();
        const double own = elapsedMs([&] {
            area.dialog->Button2->click();
            area.dialog->IBTable1->close();
            area.dialog->IBTable1->open();
        });
        state.PauseTiming();
        figures.add(own, area.bareTitleRows());
        state.ResumeTiming();
    }
    figures.report(state);
}

void BM_PreviewKey(benchmark::State& state) {
    ImportArea area(static_cast<int>(state.range(0)));
    benchdata::Figures figures;
    for (auto _ : state) {
        state.PauseTiming();
        gImportRecord = 1;
        state.ResumeTiming();
        const double own = elapsedMs([&] { area.dialog->SpeedButton5->click(); });
        state.PauseTiming();
        figures.add(own, area.bareTitleRows());
        area.dialog->Button2->click();  // the rows again for the next key
        sheets::runSql(*area.dialog->IBQuery4, QStringLiteral("delete from CMV_01 where CD>12"));
        sheets::commitOn(*area.dialog->IBQuery4);
        state.ResumeTiming();
    }
    figures.report(state);
}

// Eight of the twelve fields mapped by their titles: 名称, 摘要, 単位, 数量, 単価, 原価, 備考, 科目, 部材CD
// less 摘要 (typed over to none).
void BM_ImportRun(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const int longName = static_cast<int>(state.range(1));
    ImportArea area(records, longName);
    db::Query& q = *area.dialog->IBQuery4;
    sheets::runSql(q, QStringLiteral("UPDATE CMV_01 set CD2=null where CD=3"));
    sheets::commitOn(q);
    // The same rows as the run stages and hands over, for the bare engine.
    std::vector<BareSession::Params> staged, handed;
    for (int i = 1; i <= records; ++i) {
        BareSession::Params p{{"CNT", int64_t(i)},
                              {"NAME01", QStringLiteral(u"ボルト M%1,亜鉛").arg(i % 30 + 6)},
                              {"TAN", QStringLiteral(u"本")},
                              {"M_KAZU", double(i % 50 + 1)},
                              {"KIN_02", 1000.0 + i % 1000},
                              {"KIN_01", double(i % 700 + 100)},
                              {"NAME03", QStringLiteral(u"第%1工区").arg(i % 9 + 1)},
                              {"KAMOKU", int64_t(i % 20 + 1)},
                              {"B_CD", QStringLiteral("B-%1").arg(i)}};
        // What the wide box keeps of a long name: its first line, 22 full-width characters.
        if (i == 1 && longName > 0) p[1].second = QString(22, u'あ');
        staged.push_back(p);
        handed.push_back(p);
    }
    const QString columns = "(CNT,NAME01,TAN,M_KAZU,KIN_02,KIN_01,NAME03,KAMOKU,B_CD)";
    const QString values = "(:CNT,:NAME01,:TAN,:M_KAZU,:KIN_02,:KIN_01,:NAME03,:KAMOKU,:B_CD)";
    benchdata::Figures figures;
    int handedOver = 0;
    for (auto _ : state) {
        const double own = elapsedMs([&] { area.dialog->SpeedButton1->click(); });
        state.PauseTiming();
        handedOver = static_cast<int>(
            sheets::readNumber(*DM2->IBQ_CHK, {"select count(*) as N from BUSAI_SEL"}, QStringLiteral("N")));
        sheets::runSql(*DM2->IBQ_touroku2, QStringLiteral("delete from BUSAI_SEL"));
        sheets::commitOn(*DM2->IBQ_touroku2);
        double bare = 0;
        {
            BareSession s(area.localPath);
            s.begin();
            s.execute("delete from BUSAI_CNV");
            s.execute("delete from BUSAI_SEL");
            s.commit();
            bare = elapsedMs([&] {
                s.begin();
                s.execute("insert into BUSAI_CNV " + columns + " values " + values, staged);
                s.commit();
                s.begin();
                s.execute("insert into BUSAI_SEL " + columns + " values " + values, handed);
                s.commit();
            });
            s.begin();
            s.execute("delete from BUSAI_SEL");
            s.commit();
        }
        figures.add(own, bare);
        state.ResumeTiming();
    }
    figures.report(state);
    state.counters["handed_over"] = handedOver;
}

BENCHMARK(BM_HeaderReading)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PreviewKey)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportRun)
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({5000, 10000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ImportRun)->Args({100000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
