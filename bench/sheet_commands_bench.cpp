// Sheet commands on large sheets, through the editor's own handlers, each beside the bare engine running
// the same statements (or reading the same rows) in the same repetition: the previous-line copy of a
// breakdown line with 100 detail lines on a 500- and a 2,000-line breakdown sheet of a 5,000-line estimate,
// the zero-quantity delete of 50 lines on a 500- and a 2,000-line detail sheet, and the export of a sheet of
// 500, 2,000 and 5,000 lines. "ALL" of the work-type list (F2 on an empty name) with 100 and 300 work types
// from the middle of a 500-line detail sheet. None holds a goal of bench/run's table.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "common/message_form.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "lookups/work_type_pickers.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/line_columns.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/testing/harness.h"

namespace {

constexpr int kEstimateLines = 5000;

// The editor on a 5,000-line estimate whose first summary line holds `lines` breakdown lines (level 2) or
// whose first breakdown line holds `lines` detail lines (level 3), that sheet's page shown.
struct Editor {
    QTemporaryDir dir;
    QString path;
    ui::testing::Harness harness;
    TForm1* form = nullptr;
    int level;

    Editor(int level, int lines) : level(level) {
        path = benchdata::makeWorkArea(dir.path(), kEstimateLines);
        benchdata::enterWorkArea(dir.path());
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        form->onShow = nullptr;
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        form->IBDatabase2->setDatabaseName(path);
        form->IBDatabase2->setParams({"user_name=SYSDBA", "password=masterkey"});
        form->IBDatabase2->connect();
        db::Query& q = *DM2->IBQ_touroku2;
        benchdata::addWorkingTables(q);
        const QString where =
            level == 2 ? "L_KUBUN=1 and M_KUBUN>0 and S_KUBUN=0" : "L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0";
        const int have = static_cast<int>(
            sheets::readNumber(*DM2->IBQ_CHK, {"select count(*) as N from M_2W where " + where}, "N"));
        for (int n = have + 1; n <= lines; ++n)
            sheets::runSql(
                q,
                {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,KIN_02,M_KAZU,KIN_01,J_KAZU)",
                 "VALUES (:C,1,:M,:S,'追加材料','m',1250.5,2.5,1000,2.5)"},
                {{"C", int64_t(100000 + n)},
                 {"M", int64_t(level == 2 ? 100 + n : 1)},
                 {"S", int64_t(level == 2 ? 0 : 100 + n)}});
        sheets::commitOn(q);
        form->show();
        form->PageControl1->setActivePage(form->TabSheet2);
        if (level >= 2) form->PageControl1->setActivePage(form->TabSheet3);
        if (level == 3) form->PageControl1->setActivePage(form->TabSheet4);
    }
    ~Editor() { form->IBDatabase2->disconnect(); }

    db::Table& sheet() { return *DM2->sheetTable(level); }
    QString sheetName() const { return QStringLiteral("M_2W%1").arg(level); }
    void answerYes() {
        harness.script().expectForm<TMASSAGE_FORM>("MASSAGE_FORM",
                                                   [](TMASSAGE_FORM& b) { b.BitBtn1->userClick(); });
    }
    void moveTo(int recNo) {
        gNoRecalc = 1;
        sheet().setRecNo(recNo);
        gNoRecalc = 0;
    }
};

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

using benchdata::median;

// Per repetition: the set-up, then the bare engine's run, then the command timed; both medians reported.
void timeCommand(benchmark::State& state, Editor& e, const std::function<void()>& before,
                 const std::function<double()>& bare, const std::function<void()>& command) {
    std::vector<double> program, engine;
    for (auto _ : state) {
        before();
        // The last repetition's command left its work in the editor's open local transaction; the bare
        // engine's own attachment must not meet those rows uncommitted.
        sheets::commitOn(*DM2->IBQ_touroku2);
        engine.push_back(bare());
        const auto t = std::chrono::steady_clock::now();
        command();
        const double ms = msSince(t);
        program.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["median_ms"] = median(program);
    state.counters["bare_engine_median_ms"] = median(engine);
    state.counters["sheet_lines"] = e.sheet().recordCount();
}

void BM_CopyPreviousLine(benchmark::State& state) {
    Editor e(2, static_cast<int>(state.range(0)));
    benchdata::BareSession bare(e.path);
    // The line in the middle of the sheet gets 100 detail lines; the cursor goes below it.
    const int middle = e.sheet().recordCount() / 2;
    e.moveTo(middle);
    const int source = e.sheet().fieldByName("M_KUBUN").wholeNumber();
    db::Query& q = *DM2->IBQ_touroku2;
    for (int s = 1; s <= 100; ++s)
        sheets::runSql(q,
                       {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,KIN_02,M_KAZU)",
                        "VALUES (:C,1,:M,:S,'明細','m',100,1)"},
                       {{"C", int64_t(s)}, {"M", int64_t(source)}, {"S", int64_t(s)}});
    sheets::commitOn(q);
    e.moveTo(middle + 1);
    bool first = true;
    timeCommand(
        state, e,
        [&] {
            // From the second repetition on, the copy made last (on the cursor) is copied from below it.
            if (!first) e.moveTo(e.sheet().recNo() + 1);
            first = false;
        },
        [&] {
            // The same statements on the same rows, rolled back: the sheet through M_2X, the copy and its
            // lines.
            const int cnt = e.sheet().fieldByName("CNT").wholeNumber() - 1;
            const QString source = QString::number(cnt);
            using sheets::lineSelectList;
            return bare.runMs(
                {"delete from M_2X",
                 "INSERT INTO M_2X select " + lineSelectList({{"CNT", "CNT*2"}}) + " from M_2W2",
                 "INSERT INTO M_2X select " +
                     lineSelectList({{"CNT", QString::number(2 * cnt + 1)}, {"M_KUBUN", "32000"}}) +
                     " from M_2W2 where CNT=" + source,
                 "insert into M_2W select " + lineSelectList({{"M_KUBUN", "32000"}}) +
                     " from M_2W where L_KUBUN=1 and S_KUBUN>0 and M_KUBUN=(select M_KUBUN from "
                     "M_2W2 where CNT=" +
                     source + ")",
                 "delete from M_2W2",
                 "insert into M_2W2 select " + lineSelectList({{"S_KETA", "NULL"}}) +
                     " from M_2X order by CNT"},
                false);
        },
        [&] { e.form->SBS_05->click(); });
    // The copy stands on the cursor; the next repetition copies it from the line below.
}

void BM_DeleteZeroQuantityLines(benchmark::State& state) {
    Editor e(3, static_cast<int>(state.range(0)));
    benchdata::BareSession bare(e.path);
    const QString zeroRule =
        " WHERE ((J_KAZU<0.01 AND J_KAZU>-0.01) or J_KAZU is null) AND ((M_KAZU<0.01 AND M_KAZU>-0.01) or "
        "M_KAZU is null) AND (TAN IS not NULL) AND (KIN_03=0 or KIN_03 IS NULL) AND (KIN_04=0 or KIN_04 IS "
        "NULL)";
    timeCommand(
        state, e,
        [&] {
            // 50 lines spread over the sheet lose their quantities and amounts; the table is read again.
            db::Query& q = *DM2->IBQ_touroku2;
            const int n = e.sheet().recordCount();
            sheets::runSql(q, QStringLiteral("UPDATE M_2W3 set M_KAZU=0,J_KAZU=0,KIN_03=0,KIN_04=0 where "
                                             "mod(CNT,%1)=0")
                                  .arg(std::max(1, n / 50)));
            sheets::commitOn(q);
            e.sheet().close();
            e.sheet().open();
            e.answerYes();
        },
        [&] { return bare.runMs({"DELETE FROM M_2W3" + zeroRule}, false); },
        [&] { e.form->SpeedButton6->click(); });
}

void BM_ExportSheet(benchmark::State& state) {
    Editor e(3, static_cast<int>(state.range(0)));
    benchdata::BareSession bare(e.path);
    const QString file = QDir(e.dir.path()).filePath("sheet.csv");
    QStringList columns;
    for (int i = 0; i < e.form->DBGrid3->columns().count(); ++i) {
        const QString f = e.form->DBGrid3->columns()[i].fieldName();
        if (e.form->DBGrid3->columns()[i].field() && !e.sheet().fieldByName(f).isCalculated()) columns << f;
    }
    timeCommand(
        state, e,
        [&] {
            e.answerYes();
            e.harness.script().expectFileDialog(ui::FileDialogKind::Save, file);
        },
        [&] { return bare.fetchMs("select " + columns.join(',') + " from M_2W3 order by CNT"); },
        [&] { e.form->SB10->click(); });
}

// The shared database beside the editor's working one, holding a work-type master of `types` rows, and the
// work-type list on it.
void addWorkTypeList(Editor& e, int types) {
    e.form->IBDatabase1->setDatabaseName(QDir(e.dir.path()).filePath("TKMO.FDB"));
    e.form->IBDatabase1->setParams({"user_name=SYSDBA", "password=masterkey"});
    e.form->IBDatabase1->createDatabase();
    db::Query& q = *DM2->IBQuery1;
    sheets::runSql(q, {"CREATE TABLE MAS_KOUSYU_02 (BL_KUBUN SMALLINT NOT NULL, BM_KUBUN SMALLINT NOT NULL,",
                       "NAME01 VARCHAR(40), NAME02 VARCHAR(40), CNT INTEGER)"});
    sheets::commitOn(q);
    for (int i = 0; i < types; ++i)
        sheets::runSql(q, {"INSERT INTO MAS_KOUSYU_02 (BL_KUBUN,BM_KUBUN,NAME01) VALUES (:L,:M,:N)"},
                       {{"L", int64_t(i / 10 + 1)}, {"M", int64_t(i % 10 + 1)},
                        {"N", QStringLiteral(u"工種%1").arg(i + 1)}});
    sheets::commitOn(q);
    Form_kou = e.harness.createForm<TForm_kou>(QStringLiteral("Form_kou"));
}

void BM_AllWorkTypes(benchmark::State& state) {
    const int types = static_cast<int>(state.range(0));
    Editor e(3, 500);
    addWorkTypeList(e, types);
    schema::createSheetTable(*DM2->IBQ_touroku2, QStringLiteral("BARE_M_2W3"));
    sheets::commitOn(*DM2->IBQ_touroku2);
    if (!e.sheet().active()) e.sheet().open();  // the commit closed the sheet
    benchdata::BareSession bare(e.path);
    e.form->SB02->setCaption(QStringLiteral(u"工種参照"));
    const int start = e.sheet().recordCount() / 2;
    e.moveTo(start);
    const int startCnt = e.sheet().fieldByName("CNT").wholeNumber();
    e.moveTo(start + 1);
    const int nextCnt = e.sheet().fieldByName("CNT").wholeNumber();
    db::Query& q = *DM2->IBQ_touroku2;
    bool first = true;
    timeCommand(
        state, e,
        [&] {
            if (e.sheet().state() != db::DatasetState::Browse) e.sheet().cancel();
            // The lines of the last repetition's picks go; the lines below them move back up.
            if (!first) {
                sheets::runSql(q, QStringLiteral("DELETE FROM M_2W3 where CNT between %1 and %2")
                                      .arg(nextCnt)
                                      .arg(nextCnt + types - 1));
                sheets::runSql(q, QStringLiteral("UPDATE M_2W3 set CNT=CNT-%1 where CNT>=%2 order by CNT")
                                      .arg(types)
                                      .arg(nextCnt + types));
            }
            first = false;
            sheets::runSql(q, QStringLiteral("UPDATE M_2W3 set NAME01=null where CNT=%1").arg(startCnt));
            sheets::commitOn(q);
            e.sheet().close();
            e.sheet().open();
            e.moveTo(start);
            for (int i = 0; i < e.form->DBGrid3->columns().count(); ++i)
                if (e.form->DBGrid3->columns()[i].fieldName() == QLatin1String("NAME01"))
                    e.form->DBGrid3->setSelectedIndex(i);
            e.harness.script().expectForm<TForm_kou>("Form_kou", [](TForm_kou& k) { k.BitBtn3->userClick(); });
        },
        [&] {
            // The list read, the lines below moved down once, the picks' lines and the open line inserted and
            // committed, then each pick's name written, as the command does, on a fresh copy of the sheet (the
            // copy is not timed).
            {
                db::Query& copy = *DM2->IBQ_touroku2;
                sheets::runSql(copy, "DELETE FROM BARE_M_2W3");
                sheets::runSql(copy, "INSERT INTO BARE_M_2W3 SELECT * FROM M_2W3");
                sheets::commitOn(copy);
            }
            benchdata::BareSession shared(e.form->IBDatabase1->databaseName());
            double ms = shared.fetchMs(
                "select BL_KUBUN,BM_KUBUN,CAST(BL_KUBUN*100+BM_KUBUN as integer) as CD, NAME01 from "
                "MAS_KOUSYU_02 order by BL_KUBUN,BM_KUBUN");
            QStringList lines{QStringLiteral("UPDATE BARE_M_2W3 set CNT=CNT+%1 where CNT>=%2 order by CNT desc")
                                  .arg(types)
                                  .arg(nextCnt)};
            QStringList names;
            for (int i = 0; i < types; ++i) {
                const int cnt = i == 0 ? startCnt : nextCnt + i - 1;
                lines << QStringLiteral("INSERT INTO BARE_M_2W3 (CNT,L_KUBUN,M_KUBUN,S_KUBUN) values (%1,1,1,%2)")
                             .arg(nextCnt + i)
                             .arg(200000 + i);
                names << QStringLiteral(u"UPDATE BARE_M_2W3 set NAME01='工種%1',BL_KUBUN=%2,BM_KUBUN=0,TAN='式' "
                                        u"where CNT=%3")
                             .arg(i + 1)
                             .arg(i % 100)
                             .arg(cnt);
            }
            ms += bare.runMs(lines, true);
            ms += bare.runMs(names, true);
            return ms;
        },
        [&] { e.form->SB02->click(); });
    state.counters["work_types"] = types;
}

BENCHMARK(BM_CopyPreviousLine)
    ->Arg(500)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(BM_DeleteZeroQuantityLines)
    ->Arg(500)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(BM_ExportSheet)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(BM_AllWorkTypes)->Arg(100)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
