// The file import "ファイル取込". F12 on a detail sheet importing a file of 5,000, 20,000 and 100,000
// records with eight mapped fields, from the key to the lines painted on the sheet (BM_ImportRun, the
// typing over in the dialog not timed), beside the bare engine running the same statements (goal at most
// 2 x at 5,000 and at 100,000 records). A fourth run has a first record whose name is 10,000,000 characters
// long: its cut to the wide box's first line costs what it keeps, so the run's figure grows by the reading
// and the copy of the file's 20 MB, which the bare engine beside it does not do (no goal). Without a goal:
// the dialog headless on a work area, its header reading (the titles into CMV_01 with their examples) and
// a preview key "→" on a working copy of 100,000 and 400,000 lines, beside the bare engine writing the same
// CMV_01 rows. Every figure is the median of the same repetitions.
#include <benchmark/benchmark.h>
#include <map>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "common/message_form.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "estimate_generator.h"
#include "grid_paint.h"
#include "import_area.h"
#include "materials/file_import.h"
#include "materials/material_globals.h"
#include "sheets/dm2.h"
#include "sheets/line_columns.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_sql.h"
#include "ui/key.h"
#include "ui/testing/harness.h"

namespace {

using benchdata::BareSession;
using benchdata::elapsedMs;
using benchdata::ImportArea;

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

// The editor on a work area laid out as F12 on a sheet page finds it (the working database in LOCAL, the
// shared one named by NET.TXT), with the file import dialog and the message box, its detail page shown with
// the cursor on the first line; the user's file of `records` records outside the working folder. Beside it
// the bare engine's database holding the same sheet, M_2W and the tables the import writes.
struct ImportEditor {
    QTemporaryDir dir;
    ui::testing::Harness harness;
    TForm1* form = nullptr;
    QString localPath, userFile, barePath;
    QString previous = QDir::currentPath();
    BareSession::Rows sheetRows;

    ImportEditor(int records, int longName) {
        localPath = benchdata::makeWorkArea(dir.path(), 1000);
        QDir::setCurrent(dir.filePath("exe"));
        gCurrentDir = QDir::currentPath();
        text::LineList{"..\\TKMO.FDB"}.save("NET.TXT");
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        MASSAGE_FORM = harness.createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));
        harness.createForm<TBZAI_CMV>(QStringLiteral("BZAI_CMV"));
        benchdata::openDatabases(*form, dir.filePath("TKMO.FDB"), localPath);
        db::Query& q = *DM2->IBQ_touroku2;
        benchdata::addWorkingTables(q);
        schema::createLineTable(q, schema::LineTable::HandOver);
        sheets::commitOn(q);
        form->setBounds(0, 0, 1600, 1000);
        benchdata::showFirstDetailSheet(*form);
        harness.app().processMessages();
        // The sheet as it was, for each run to start from.
        sheets::runSql(q, schema::sheetCreateLines(QStringLiteral("M_2W3_KEPT")).join('\n'));
        sheets::runSql(q, QStringLiteral("insert into M_2W3_KEPT select * from M_2W3"));
        sheets::commitOn(q);

        QDir(dir.path()).mkpath("user");
        userFile = QDir(dir.path()).filePath("user/list.CSV");
        benchdata::writeImportFile(userFile, records, longName);
        makeBareDatabase();
    }
    ~ImportEditor() {
        if (BZAI_CMV) {
            BZAI_CMV->IBDatabase1->disconnect();
            BZAI_CMV->IBDatabase2->disconnect();
        }
        for (int level = 1; level <= 3; ++level) DM2->sheetTable(level)->close();
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
        QDir::setCurrent(previous);
    }

    // The detail sheet back to its lines before the run, the cursor on its first line (not timed).
    void restoreSheet() {
        db::Table& t = *DM2->IBT_03;
        t.close();
        db::Query& q = *DM2->IBQ_touroku2;
        sheets::runSql(q, QStringLiteral("delete from M_2W3"));
        sheets::runSql(q, QStringLiteral("insert into M_2W3 select * from M_2W3_KEPT"));
        sheets::commitOn(q);
        gNoRecalc = 1;
        t.open();
        t.first();
        gNoRecalc = 0;
        harness.app().processMessages();
    }

  private:
    // A new database with M_2W and its indexes, the line tables the import and the insertion write and the
    // import dialog's catalogue, holding the editor's M_2W and detail sheet.
    void makeBareDatabase() {
        barePath = dir.filePath("BARE.fdb");
        benchdata::createEmptyLineDatabase(barePath, true);
        BareSession from(localPath);
        from.begin(BareSession::Access::Read);
        sheetRows = from.select(QStringLiteral("SELECT * FROM M_2W3"));
        const BareSession::Rows all = from.select(QStringLiteral("SELECT * FROM M_2W"));
        from.commit();
        BareSession s(barePath);
        for (const QStringList& create :
             {schema::lineTableCreateLines(schema::LineTable::M2X),
              schema::createLines(QStringLiteral("BUSAI_SEL"),
                                  schema::lineColumns(schema::LineTable::HandOver)),
              schema::createLines(QStringLiteral("BUSAI_CNV"),
                                  schema::lineColumns(schema::LineTable::HandOver)),
              schema::sheetCreateLines(QStringLiteral("M_2W3")),
              QStringList{"CREATE TABLE CMV_02 (CD SMALLINT, NAME01 VARCHAR(60), NAME02 VARCHAR(20), NAME03 "
                          "VARCHAR(60), CD2 SMALLINT)"}}) {
            s.begin();
            s.execute(create.join('\n'));
            s.commit();
        }
        s.begin();
        s.insertRows(QStringLiteral("M_2W3"), sheetRows);
        s.insertRows(QStringLiteral("M_2W"), all);
        s.commit();
    }
};

// The bare engine running the statements of F12's import on its own database: the hand-over and M_2X
// emptied; the dialog's two attaches, its tables made again and its catalogue and title rows written; the
// run's staging, its one INSERT ... SELECT into the hand-over table; the insertion in front of the first line
// (the sheet and the handed-over lines through M_2X, the level numbers, the amounts of the new lines, the
// sheet read again with its totals) and the current line's recalculation.
class BareImport {
  public:
    BareImport(const ImportEditor& e, int records, int longName) : e_(e) {
        for (int i = 1; i <= records; ++i) {
            BareSession::Values row(columns_.size());
            row[0] = int64_t(i);
            // What the wide box keeps of a long name: its first line, 22 full-width characters.
            row[at("NAME01")] = i == 1 && longName > 0 ? QString(22, u'あ')
                                                       : QStringLiteral(u"ボルト M%1,亜鉛").arg(i % 30 + 6);
            row[at("TAN")] = QStringLiteral(u"本");
            row[at("M_KAZU")] = double(i % 50 + 1);
            row[at("KIN_02")] = 1000.0 + i % 1000;
            row[at("KIN_01")] = double(i % 700 + 100);
            row[at("NAME03")] = QStringLiteral(u"第%1工区").arg(i % 9 + 1);
            row[at("KAMOKU")] = int64_t(i % 20 + 1);
            row[at("B_CD")] = QStringLiteral("B-%1").arg(i);
            staged_.push_back(row);
            // The amounts the insertion writes into the new line i.
            amounts_.push_back({db::Value{}, 0.0, double(i % 50 + 1) * (1000.0 + i % 1000), int64_t(i)});
        }
        const QStringList titles = benchdata::kImportTitles.split(',');
        for (int n = 1; n <= titles.size(); ++n) {
            titleRows_.push_back({int64_t(n), titles[n - 1],
                                  benchdata::importRecord(1).section(',', n - 1, n - 1),
                                  n <= 9 && n != 3 ? db::Value{int64_t(n + 1)} : db::Value{}});
            catalogueRows_.push_back({int64_t(n), QStringLiteral(u"項目%1").arg(n),
                                      QStringLiteral("NAME%1").arg(n), QStringLiteral(u"文字列")});
        }
        catalogueRows_.push_back(
            {int64_t(13), QStringLiteral(u"部材CD"), QStringLiteral("B_CD"), QStringLiteral(u"文字列")});
    }

    // The statements with the cursor on the sheet line of that CNT; the sheet is put back first (not timed).
    double runMs(int current) {
        restore();
        const QString sheetCnt =
            QStringLiteral("CASE WHEN CNT>=%1 THEN CNT+%2 ELSE CNT-%2 END").arg(current).arg(kShift);
        return benchdata::elapsedMs([&] {
            BareSession local(e_.barePath);
            BareSession shared(QDir(e_.dir.path()).filePath("TKMO.FDB"));
            local.begin();
            local.execute(QStringLiteral("delete from BUSAI_SEL"));
            local.commit();
            local.begin();
            local.execute(QStringLiteral("Delete from M_2X"));
            local.commit();
            // The dialog's showing.
            for (const QString& ddl :
                 {QStringLiteral("Drop TABLE CMV_01"),
                  QStringLiteral("CREATE TABLE CMV_01 (CD SMALLINT, NAME01 VARCHAR(60), NAME02 VARCHAR(60), "
                                 "NAME03 VARCHAR(60), CD2 SMALLINT)"),
                  QStringLiteral("DROP TABLE BUSAI_CNV"),
                  schema::createLines(QStringLiteral("BUSAI_CNV"),
                                      schema::lineColumns(schema::LineTable::HandOver))
                      .join('\n')}) {
                local.begin();
                try {
                    local.execute(ddl);
                    local.commit();
                } catch (const std::exception&) {
                    // As the dialog's: a drop fails where there is no table yet, a creation where it stands.
                    local.rollback();
                }
            }
            local.begin();
            local.execute(QStringLiteral("delete from CMV_02"));
            local.executeRows(QStringLiteral("insert into CMV_02 (CD,NAME01,NAME02,NAME03) values (?,?,?,?)"),
                              catalogueRows_);
            local.commit();
            local.begin();
            local.executeRows(QStringLiteral("insert into CMV_01 (CD,NAME01,NAME02,CD2) values (?,?,?,?)"),
                              titleRows_);
            local.commit();
            local.begin(BareSession::Access::Read);
            local.fetch(QStringLiteral("SELECT * FROM CMV_01 ORDER BY CD"));
            local.commit();
            // 取込開始.
            local.begin();
            local.execute(QStringLiteral("Delete from BUSAI_CNV"));
            local.commit();
            local.begin();
            local.fetch(
                QStringLiteral("SELECT a.CD,a.NAME02, a.NAME03, a.CD2,b.NAME02 FROM CMV_01 a,CMV_02 b "
                               "where a.CD2>1 and a.CD2=b.CD order by a.CD2"));
            local.executeRows("insert into BUSAI_CNV (" + columns_.join(',') + ") values (" +
                                  QStringList(columns_.size(), QStringLiteral("?")).join(',') + ")",
                              staged_);
            local.commit();
            local.begin();
            local.execute("Insert into BUSAI_SEL (" + columns_.join(',') + ") select " + columns_.join(',') +
                          " from BUSAI_CNV");
            local.commit();
            // The insertion in front of the current line.
            local.begin();
            local.execute(QStringLiteral("delete from M_2X"));
            local.commit();
            local.begin();
            local.execute("INSERT INTO M_2X select " + sheets::lineSelectList({{"CNT", sheetCnt}}) +
                          " from M_2W3 " + kFilled);
            local.execute(
                "INSERT INTO M_2X select " +
                sheets::lineSelectList({{"CNT", "CNT+" + QString::number(current)}, {"S_KETA", "KETA"}}) +
                " from BUSAI_SEL");
            local.commit();
            local.begin();
            const BareSession::Rows top = local.select(QStringLiteral("select max(S_KUBUN) as N from M_2W3"));
            local.fetch(QStringLiteral("select max(S_KUBUN) as N from M_2W where L_KUBUN=? and M_KUBUN=?"),
                        {int64_t(1), int64_t(1)});
            local.execute(QStringLiteral("delete from M_2W3"));
            local.executeRows("DELETE FROM M_2X where CNT>=? " + QString(kUnfilled), {{int64_t(current)}});
            local.commit();
            const auto* topNumber = top.empty() ? nullptr : std::get_if<int64_t>(&top.front().front());
            const int64_t first = (topNumber ? *topNumber : 0) + 1;
            local.begin();
            local.fetch(
                QStringLiteral("select rdb$set_context('USER_TRANSACTION','place#',0) from rdb$database"));
            std::map<QString, QString> values{{"CNT", sheets::nextPlaceNumber()}, {"S_KETA", "NULL"}};
            for (const char* c : {"KU_S_KETA", "G_MODE", "KAMOKU", "S_CD"})
                values[c] = QStringLiteral("COALESCE(%1,0)").arg(c);
            for (const char* c : {"NAME01", "NAME02", "NAME03", "B_CD", "TAN", "S_NAME"})
                values[c] = QStringLiteral("NULLIF(%1,'')").arg(c);
            local.execute("Insert into M_2W3 select " + sheets::lineSelectList(values) +
                          " from M_2X order by CNT");
            local.execute(QStringLiteral("UPDATE M_2W3 set L_KUBUN=1,M_KUBUN=1,S_KUBUN=(%1+CNT),"
                                         "BL_KUBUN=COALESCE(BL_KUBUN,0),BM_KUBUN=COALESCE(BM_KUBUN,0)")
                              .arg(first - 1));
            local.commit();
            local.begin();
            local.fetch(
                QStringLiteral("select CNT,J_KAZU,M_KAZU,KIN_01,KIN_02,KIN_03,KIN_04,TAN,KU_S_KETA,"
                               "E_DATE02,E_DATE03 from M_2W3"));
            local.executeRows(QStringLiteral("UPDATE M_2W3 set J_KAZU=?,KIN_03=?,KIN_04=? where CNT=?"),
                              amounts_);
            local.commit();
            local.begin(BareSession::Access::Read);
            local.fetch(QStringLiteral("SELECT * FROM M_2W3 ORDER BY CNT"), {}, 100);
            local.fetch(
                QStringLiteral("select sum(KIN_03) as KIN_03,sum(KIN_04) as KIN_04 from m_2w3 where "
                               "KU_S_KETA >-999 or KU_S_KETA is null"));
            local.commit();
            // The current line's recalculation.
            local.begin();
            local.executeRows(QStringLiteral("UPDATE M_2W3 set KIN_01=?,KIN_02=?,M_KAZU=?,KIN_04=?,KIN_03=? "
                                             "where CNT=?"),
                              {{1000.0, 1001.0, 2.0, 2002.0, 0.0, int64_t(1)}});
            local.commit();
            local.begin(BareSession::Access::Read);
            local.fetch(
                QStringLiteral("select sum(COALESCE(KIN_03,0)) as KIN_03,sum(COALESCE(KIN_04,0)) as "
                               "KIN_04 from m_2w3 where KU_S_KETA >=0 or KU_S_KETA is null"));
            local.commit();
        });
    }

  private:
    static constexpr int kShift = 99999999;
    static constexpr const char* kFilled =
        "where NAME01 is not null or NAME02 is not null or NAME03 is not null or TAN is not null or J_KAZU "
        "is "
        "not null or M_KAZU is not null or KIN_01<>0 or KIN_02<>0 or KAMOKU>0";
    static constexpr const char* kUnfilled =
        "and NAME01 is null and NAME02 is null and (KIN_01 is null or KIN_01=0) and (KIN_02 is null or "
        "KIN_02=0) "
        "and (M_KAZU is null or M_KAZU=0) and (J_KAZU is null or J_KAZU=0) and NAME03 is null";

    int at(const char* column) const { return int(columns_.indexOf(QLatin1String(column))); }
    // The sheet as the editor's run starts from it, the hand-over table empty (not timed).
    void restore() {
        BareSession s(e_.barePath);
        s.begin();
        s.execute(QStringLiteral("delete from M_2W3"));
        s.execute(QStringLiteral("delete from BUSAI_SEL"));
        s.commit();
        s.begin();
        s.insertRows(QStringLiteral("M_2W3"), e_.sheetRows);
        s.commit();
    }

    const ImportEditor& e_;
    // The run's columns in the order of its statements: CNT, then those it maps into.
    const QStringList columns_ = {"CNT",    "NAME01", "NAME02", "NAME03", "B_CD",
                                  "TAN",    "J_KAZU", "M_KAZU", "KIN_01", "KIN_02",
                                  "KIN_03", "KIN_04", "KAMOKU", "S_CD",   "S_NAME"};
    BareSession::Rows staged_, amounts_, titleRows_, catalogueRows_;
};

// F12 on the detail sheet of the user's file of comma-separated records, eight of its twelve fields mapped
// by their titles (名称, 単位, 数量, 単価, 原価, 備考, 科目, 部材CD; 摘要 typed over to none), on the clock
// from the key to the dialog shown (the question answered, the file picked, the working copy written, the
// dialog's tables and the header read) and from 取込開始 until the sheet's grid has painted the imported
// lines (the run, the hand-over onto the sheet, the current line's recalculation); the typing over in the
// dialog is not timed. Beside it in the same iteration the bare engine's statements (BareImport).
void BM_ImportRun(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const int longName = static_cast<int>(state.range(1));
    ImportEditor e(records, longName);
    BareImport bare(e, records, longName);
    benchdata::GridPaints paints(*e.form->sheetGrid(3));
    benchdata::Figures figures;
    int handedOver = 0, sheetLines = 0;
    const int before = DM2->IBT_03->recordCount();
    for (auto _ : state) {
        e.restoreSheet();
        const int current = DM2->IBT_03->fieldByName("CNT").wholeNumber();
        ui::testing::Script& script = e.harness.script();
        script.expectForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"),
                                         [](TMASSAGE_FORM& box) { box.BitBtn1->userClick(); });
        script.expectFileDialog(ui::FileDialogKind::Open, e.userFile);
        QElapsedTimer clock;
        qint64 shown = 0, started = 0;
        script.expectForm<TBZAI_CMV>(QStringLiteral("BZAI_CMV"), [&](TBZAI_CMV& d) {
            shown = clock.nsecsElapsed();
            sheets::runSql(*d.IBQuery4, QStringLiteral("UPDATE CMV_01 set CD2=null where CD=3"));
            sheets::commitOn(*d.IBQuery4);
            started = clock.nsecsElapsed();
            d.SpeedButton1->click();
            if (d.modalResult() == 0) d.close();
        });
        const int seen = paints.count();
        clock.start();
        e.harness.pressKey(ui::Key::f(12));
        const bool painted = paints.waitAfter(seen);
        const qint64 end = clock.nsecsElapsed();
        handedOver = static_cast<int>(
            sheets::readNumber(*DM2->IBQ_CHK, {"select count(*) as N from BUSAI_SEL"}, QStringLiteral("N")));
        sheetLines = DM2->IBT_03->recordCount();
        if (!script.empty() || shown == 0 || handedOver != records || !painted) {
            state.SkipWithError("F12 did not import the file onto the painted sheet");
            break;
        }
        figures.add(static_cast<double>(shown + (end - started)) / 1e6, bare.runMs(current));
    }
    figures.report(state);
    state.counters["handed_over"] = handedOver;
    state.counters["sheet_lines_added"] = sheetLines - before;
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
