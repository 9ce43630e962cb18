#pragma once

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/transaction.h"
#include "db/value.h"
#include "sheets/dm2.h"
#include "sheets/sheet_screen.h"
#include "support/rows.h"
#include "support/temp_database.h"
#include "ui/qt_print.h"

namespace db {
class Query;
}

namespace sheettest {

// Records what the sheet commands show, as the editor form would: the summary totals also reach the cover
// amounts, as its change handler carries them there.
class FakeScreen : public sheets::SheetScreen {
  public:
    int sheet = 0;
    QString field;
    QString estimate[4], cost[4];
    QString coverEstimate, coverCost;
    int coverCalcs = 0;
    QStringList notices, failures;
    bool gridVisible[4] = {true, true, true, true};

    int shownSheet() const override { return sheet; }
    QString selectedField(int) const override { return field; }
    void setGridVisible(int s, bool v) override { gridVisible[s] = v; }
    void showTotals(int s, const QString& e, const QString& c) override {
        estimate[s] = e;
        if (s == 1) coverEstimate = e;
        cost[s] = c;
        if (s == 1) coverCost = c;
    }
    QString totalText(int s, bool c) const override { return c ? cost[s] : estimate[s]; }
    void setCoverAmounts(const QString& e, const QString& c) override {
        coverEstimate = e;
        coverCost = c;
    }
    void coverCalc() override { ++coverCalcs; }
    void notice(const QString& t) override { notices << t; }
    void reportFailure(const QString& m) override { failures << m; }

    // What was asked to run once the code running now has returned, run by runQueued.
    std::vector<std::function<void()>> queued;
    void runQueued() {
        for (const auto& fn : std::exchange(queued, {})) fn();
    }

  protected:
    void runLater(std::function<void()> fn) override { queued.push_back(std::move(fn)); }
};

using testsupport::Line;
using testsupport::Row;

// A line at a place and level; an empty name is stored null, as the grids store it.
Line lineAt(int cnt, int l, int m, int s, const QString& name, const Line& more = {});
// A subtotal row as the subtotal key makes it.
Line subtotalAt(int cnt, int l, int m, int s, double group);

// Every sheet flag back at its start value; prices cut to whole yen.
void resetSheetGlobals();

using testsupport::insertRow;
using testsupport::readRows;

// Calls f on every row of the open table, first to last, as a reader: the cursor stays where it is and no
// row event runs.
template <class F>
void eachRow(db::Dataset& t, F&& f) {
    t.fetchTo(INT32_MAX);
    for (int n = 1; n <= t.recordCount(); ++n) {
        db::Dataset::ReadRow row(t, n);
        f(t);
    }
}

// A local working database with M_2W, M_2W1..M_2W3 and M_2X, the data module bound to it and a fake screen;
// every sheet flag back at its start value.
class SheetFixture : public ::testing::Test {
  protected:
    SheetFixture();
    ~SheetFixture() override;

    void addLine(const QString& table, const Line& values);
    // Rows of a select, each column by its name as text.
    std::vector<Row> rows(const QString& select);
    QString scalar(const QString& select) { return tdb.scalar(select); }
    void exec(const QString& statement) { tdb.exec(statement); }
    // The write-back of the sheet of the level (1..3), as its page's command runs it.
    void writeBack(int level);
    // A page change between the sheets as the page show handlers make it: the sheet shown is written back
    // (while its page is still the active one), then the sheet of the level (0 for the cover) taken in.
    void showPage(int level);
    // Every row of M_2W as text, in a fixed order, for before/after comparisons.
    QStringList wholeEstimate();
    // The same, read through a second attachment: what is committed, as a process killed now would leave it.
    QStringList committedEstimate();

    // A working database with M_2W, M_2X and the three sheet tables.
    testsupport::TempDatabase tdb{"read_committed, rec_version, nowait", "TEST.FDB", testsupport::Prepared::SheetTables};
    db::Transaction tx3;
    TDM2 dm;
    FakeScreen screen;
};

}  // namespace sheettest
