#pragma once

// The sheet pages of an estimate driven as the user drives them, and the bare engine doing what each page
// change must do: shared by the benchmarks of the page switch and of the sheet keys.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bare_engine.h"
#include "bench_figures.h"
#include "db/database.h"
#include "db/engine_calls.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "estimate_generator.h"
#include "headless_editor.h"
#include "page_writes.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "sheets/work_state.h"
#include "ui/key.h"
#include "ui/testing/harness.h"

namespace benchdata {

constexpr int kSheetLines = 100;

// The lines of a sheet level in M_2W: all summary lines, the breakdown lines of summary line 1, the detail
// lines of its breakdown line 1 (the sheets the editor shows with its cursors on their first lines).
inline const char* const kSheetWhere[] = {nullptr, "L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0",
                                          "L_KUBUN=1 and M_KUBUN>0 and S_KUBUN=0",
                                          "L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0"};

// A work area holding the estimate, made once per size and copied for every editor: 100 summary lines at
// every size (the larger estimate has more lines under each), 100 breakdown lines under the first and 100
// detail lines under its first breakdown line.
class SheetEstimate {
  public:
    explicit SheetEstimate(int lines) {
        // The generated estimate topped up below to 100 lines on each sheet shown.
        path_ = makeWorkArea(dir_.path(), lines - 180, lines / kSheetLines);
        db::Database d;
        d.setDatabaseName(path_);
        d.connect();
        {
            db::Transaction tx(&d);
            tx.setParams({"read_committed, rec_version, nowait"});
            db::Query q(&d, &tx);
            schema::createLineTable(q, schema::LineTable::M2X);
            for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
            schema::createHeaderTable(q, "M_1");
            QStringList state;
            for (const schema::Column& c : schema::workStateColumns()) state << c.name + " " + c.type;
            q.sql().setText("CREATE TABLE WORK_STATE (" + state.join(", ") + ")");
            q.execSQL();
            schema::ensureLineIndexes(q);
            topUp(q, kSheetWhere[1], "L_KUBUN", "NEXT,0,0");
            topUp(q, kSheetWhere[2], "M_KUBUN", "1,NEXT,0");
            topUp(q, kSheetWhere[3], "S_KUBUN", "1,1,NEXT");
            lines_ = static_cast<int>(sheets::readNumber(q, {"select count(*) as N from M_2W"}, "N"));
            tx.commit();
        }
        d.disconnect();
        // The bare engine works on a copy of its own, holding the same lines and indexes.
        barePath_ = dir_.filePath("BARE.fdb");
        QFile::copy(path_, barePath_);
        bare_ = std::make_unique<BareSession>(barePath_);
        bare_->begin(BareSession::Access::Read);
        for (int level = 1; level <= 3; ++level)
            sheet_[level] = bare_->select(
                QStringLiteral("SELECT * FROM M_2W WHERE %1 ORDER BY CNT").arg(kSheetWhere[level]));
        bare_->commit();
    }
    const QString& path() const { return path_; }
    // The bare engine's copy.
    const QString& barePath() const { return barePath_; }
    int lines() const { return lines_; }

    // The bare engine doing what a switch from page `from` to page `to` must do (page 1 is the cover, pages
    // 2..4 are the sheet levels 1..3) on its attachment of its own: the lines of the sheet left replace that
    // sheet's lines in M_2W (a delete, one prepared insert executed per line, a commit; nothing when the
    // cover is left), then the lines of the sheet shown are read in their order. Returns the time on the
    // clock; cpuMs gets the processor time.
    double bareSwitchMs(int from, int to, double* cpuMs = nullptr) const {
        const int left = from - 1, shown = to - 1;
        const double cpuBefore = processCpuMs();
        const double ms = elapsedMs([&] {
            if (left > 0) {
                bare_->begin();
                bare_->execute(QStringLiteral("DELETE FROM M_2W WHERE %1").arg(kSheetWhere[left]));
                bare_->executeRows(m2wInsertText(), sheet_[left]);
                bare_->commit();
            }
            bare_->begin(BareSession::Access::Read);
            bare_->fetch(QStringLiteral("SELECT * FROM M_2W WHERE %1 ORDER BY CNT").arg(kSheetWhere[shown]));
            bare_->commit();
        });
        if (cpuMs) *cpuMs = processCpuMs() - cpuBefore;
        return ms;
    }
    // Ends the bare engine's attachment while the engine is still up.
    void close() { bare_.reset(); }

  private:
    // Priced lines added where the select finds fewer than 100, numbered after the largest of the level.
    static void topUp(db::Query& q, const QString& where, const QString& level, const QString& keys) {
        const int have =
            static_cast<int>(sheets::readNumber(q, {"select count(*) as N from M_2W where " + where}, "N"));
        const int top = static_cast<int>(
            sheets::readNumber(q, {"select max(" + level + ") as N from M_2W where " + where}, "N"));
        const int cnt = static_cast<int>(sheets::readNumber(q, {"select max(CNT) as N from M_2W"}, "N"));
        for (int i = 1; i <= kSheetLines - have; ++i) {
            const QString numbers = QString(keys).replace("NEXT", QString::number(top + i));
            sheets::runSql(
                q, {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,TAN,KIN_02,M_KAZU,"
                    "KIN_01,J_KAZU,KIN_04,KIN_03)",
                    "VALUES (" + QString::number(cnt + i) + "," + numbers + ",'追加 " + QString::number(i) +
                        "','W300×H200','m',1250,2.5,1000,2.5,3125,2500)"});
        }
        sheets::commitOn(q);
    }

    QTemporaryDir dir_;
    QString path_, barePath_;
    int lines_ = 0;
    std::unique_ptr<BareSession> bare_;
    BareSession::Rows sheet_[4];
};

// The estimate of each size, made on first use; sheetEstimates().clear() ends them while the engine is up.
inline std::map<int, std::unique_ptr<SheetEstimate>>& sheetEstimates() {
    static std::map<int, std::unique_ptr<SheetEstimate>> estimates;
    return estimates;
}

inline SheetEstimate& sheetEstimate(int lines) {
    auto& e = sheetEstimates()[lines];
    if (!e) e = std::make_unique<SheetEstimate>(lines);
    return *e;
}

// The editor on a copy of the estimate, shown, every sheet page entered once.
struct SheetEditor {
    QTemporaryDir dir;
    ui::testing::Harness harness;
    TForm1* form = nullptr;
    QString local;  // the working database

    explicit SheetEditor(const SheetEstimate& from) {
        QDir(dir.path()).mkpath("LOCAL");
        local = dir.filePath("LOCAL/TAKUMO_M.fdb");
        QFile::copy(from.path(), local);
        enterWorkArea(dir.path());
        form = harness.createForm<TForm1>(QStringLiteral("Form1"));
        DM2 = harness.createForm<TDM2>(QStringLiteral("DM2"));
        openDatabases(*form, dir.filePath("TKMO.FDB"), local);
        // The run state the start-up keeps: every page change records its sheet and each take-in its copy.
        sheets::markRunning(*DM2);
        form->setBounds(0, 0, 1600, 1000);
        form->show();
        for (ui::TabSheet* page : {form->TabSheet2, form->TabSheet3, form->TabSheet4}) switchTo(page);
    }
    ~SheetEditor() {
        pageWriteNames(local);
        for (int level = 1; level <= 3; ++level) DM2->sheetTable(level)->close();
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
    }

    ui::TabSheet* page(int n) const {
        ui::TabSheet* pages[] = {nullptr, form->TabSheet1, form->TabSheet2, form->TabSheet3, form->TabSheet4};
        return pages[n];
    }
    // The harness's trace keeps every event it saw, some 50 a switch: emptied after each, so thousands of
    // switches hold what the program holds.
    void switchTo(ui::TabSheet* p) {
        pageWriteMark(QStringLiteral("page change to ") + p->caption());
        form->PageControl1->setActivePage(p);
        harness.app().processMessages();
        harness.trace().clear();
    }
    double timedSwitch(int to) {
        return timed([&] { switchTo(page(to)); });
    }
    // A key of the key row (F1..F12) pressed at the focused control, and the repaint after it.
    double timedKey(int f) {
        return timed([&] {
            harness.pressKey(ui::Key::f(f));
            harness.app().processMessages();
        });
    }
    // The time on the clock of the work; its processor time and engine calls are kept below.
    double timed(const std::function<void()>& work) {
        const db::EngineCalls before = db::engineCalls();
        const long long writesBefore = syncPageWrites(local);
        const double cpuBefore = processCpuMs();
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        lastCpuMs = processCpuMs() - cpuBefore;
        const db::EngineCalls after = db::engineCalls();
        calls.prepares += after.prepares - before.prepares;
        calls.executes += after.executes - before.executes;
        calls.fetches += after.fetches - before.fetches;
        calls.commits += after.commits - before.commits;
        pageWrites += syncPageWrites(local) - writesBefore;
        ++switches;
        return ms;
    }
    // The processor time of the last timed work, and the engine calls of all of them.
    double lastCpuMs = 0;
    db::EngineCalls calls;
    long long pageWrites = 0;  // pages written through to the working database
    int switches = 0;
};

// One switch's figures and the bare engine's, on the clock and in processor time, each the median of the
// same iterations.
struct SwitchFigures {
    Figures clock, cpu;
    long long bareWrites = 0;
    int bareSwitches = 0;

    void add(const SheetEditor& editor, double ms, const SheetEstimate& e, int from, int to) {
        double bare = 0;
        pageWriteMark(QStringLiteral("bare switch"));
        const long long writes = syncPageWrites(e.barePath());
        clock.add(ms, e.bareSwitchMs(from, to, &bare));
        bareWrites += syncPageWrites(e.barePath()) - writes;
        ++bareSwitches;
        cpu.add(editor.lastCpuMs, bare);
    }
    void report(benchmark::State& state) const {
        clock.report(state);
        cpu.report(state, {"cpu_median_ms", "bare_engine_cpu_median_ms", "cpu_ratio"});
        state.counters["bare_page_writes"] = static_cast<double>(bareWrites) / std::max(1, bareSwitches);
    }
};

// The engine calls of one timed piece of work in the editor, on average.
inline void callCounters(benchmark::State& state, const SheetEditor& editor) {
    const double n = std::max(1, editor.switches);
    state.counters["prepares"] = static_cast<double>(editor.calls.prepares) / n;
    state.counters["executes"] = static_cast<double>(editor.calls.executes) / n;
    state.counters["fetches"] = static_cast<double>(editor.calls.fetches) / n;
    state.counters["commits"] = static_cast<double>(editor.calls.commits) / n;
    state.counters["page_writes"] = static_cast<double>(editor.pageWrites) / n;
}

}  // namespace benchdata
