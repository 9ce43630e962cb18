// A sheet that cannot be written back keeps its page, its lines and what was typed into them, whichever way
// the user leaves it; corrected, it is written back at the next try.
#include <functional>
#include <ostream>

#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "editor/form1.h"
#include "sheet_editor.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/error.h"
#include "ui/key.h"

namespace {

using namespace Qt::StringLiterals;
using sheettest::SheetEditor;

const int F5 = ui::Key::f(5);
const int F6 = ui::Key::f(6);

struct LeaveRow {
    const char* name;
    int level;  // the sheet typed into
    // Leaves the sheet; true when the way is a page change (a navigator moves the parent instead).
    std::function<bool(TForm1&, SheetEditor&)> leave;
};

void PrintTo(const LeaveRow& r, std::ostream* os) { *os << r.name; }

class WriteBackKept : public SheetEditor, public ::testing::WithParamInterface<LeaveRow> {
  protected:
    void SetUp() override {
        SheetEditor::SetUp();
        addEstimate();
        run("CREATE EXCEPTION E_INJECTED 'injected failure'");
        run("CREATE TRIGGER M_2W_INJECTED FOR M_2W BEFORE INSERT OR UPDATE AS BEGIN IF (NEW.NAME01 = 'FAIL') "
            "THEN EXCEPTION E_INJECTED; END");
        for (int i = 0; i < GetParam().level; ++i) press(F6);
    }

    ui::TabSheet* page(int level) const { return form->PageControl1->page(level); }
    ui::DbGrid* grid(int level) const {
        return level == 1 ? form->DBGrid1 : level == 2 ? form->DBGrid2 : form->DBGrid3;
    }

    // Types the name into the first line of the sheet shown, as a user does.
    void typeName(const QString& text) {
        const int level = GetParam().level;
        dm->sheetTable(level)->first();
        ui::DbGrid* g = grid(level);
        ASSERT_TRUE(g->focused());
        for (int i = 0; i < 20 && g->selectedIndex() != 1; ++i)
            press(g->selectedIndex() < 1 ? ui::Key::Right : ui::Key::Left);
        ASSERT_EQ(g->selectedIndex(), 1);
        // An input method's text goes into an open cell editor; F2 opens it.
        if (text.front().unicode() > 126) press(ui::Key::f(2));
        harness().typeText(text);
        press(ui::Key::Return);
    }

    // The names of M_2W as a second attachment reads them: what is committed.
    QString committedNames() {
        db::Database other;
        other.setDatabaseName(form->IBDatabase2->databaseName());
        other.setParams(form->IBDatabase2->params());
        other.connect();
        db::Transaction tx(&other);
        tx.setParams({"read_committed, rec_version, nowait"});
        db::Query q(&other, &tx);
        q.sql().setText("select list(NAME01, '|') from (select NAME01 from M_2W order by CNT)");
        q.open();
        const QString names = q.field(0).asString();
        q.close();
        tx.commit();
        other.disconnect();
        return names;
    }

    QStringList sheetNames() {
        QStringList out;
        sheettest::eachRow(*dm->sheetTable(GetParam().level),
                           [&](db::Dataset& r) { out << r.fieldByName("NAME01").asString(); });
        return out;
    }
};

TEST_P(WriteBackKept, AFailedWriteBackKeepsThePageAndTheEditsUntilTheyAreCorrected) {
    const LeaveRow& row = GetParam();
    const QString before = committedNames();
    typeName("FAIL");
    ASSERT_TRUE(sheetNames().contains("FAIL"));

    harness().script().expectError("injected failure");
    bool pageChange = false;
    try {
        pageChange = row.leave(*form, *this);
    } catch (const ui::Abort&) {
        // A navigator's move stopped by the failed write-back: the dispatcher says nothing more.
    }
    harness().script().verifyDone();

    EXPECT_EQ(form->PageControl1->activePage(), page(row.level));
    EXPECT_EQ(gActiveSheet, row.level);
    EXPECT_TRUE(dm->sheetTable(row.level)->active());
    EXPECT_TRUE(sheetNames().contains("FAIL")) << sheetNames().join(',').toStdString();
    EXPECT_EQ(committedNames(), before);
    EXPECT_TRUE(grid(row.level)->focused())
        << (form->activeControl() ? form->activeControl()->name().toStdString() : std::string("none"));

    // Corrected, the same way out writes it back.
    typeName("OK1");
    pageChange = row.leave(*form, *this);
    if (pageChange) {
        EXPECT_NE(form->PageControl1->activePage(), page(row.level));
    }
    EXPECT_TRUE(committedNames().contains("OK1")) << committedNames().toStdString();
    EXPECT_FALSE(committedNames().contains("FAIL"));
}

bool key(SheetEditor& t, int vk) {
    struct Access : SheetEditor {
        using SheetEditor::press;
    };
    static_cast<Access&>(t).press(vk);
    return true;
}

bool tab(SheetEditor& t, ui::TabSheet* page) {
    struct Access : SheetEditor {
        using SheetEditor::clickTab;
    };
    static_cast<Access&>(t).clickTab(page);
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WriteBackKept,
    ::testing::Values(
        LeaveRow{"SummaryByF6", 1, [](TForm1&, SheetEditor& t) { return key(t, F6); }},
        LeaveRow{"SummaryByF5", 1, [](TForm1&, SheetEditor& t) { return key(t, F5); }},
        LeaveRow{"SummaryByTheCoverTab", 1, [](TForm1& f, SheetEditor& t) { return tab(t, f.TabSheet1); }},
        LeaveRow{"BreakdownByF6", 2, [](TForm1&, SheetEditor& t) { return key(t, F6); }},
        LeaveRow{"BreakdownByF5", 2, [](TForm1&, SheetEditor& t) { return key(t, F5); }},
        LeaveRow{"BreakdownByTheSummaryTab", 2,
                 [](TForm1& f, SheetEditor& t) { return tab(t, f.TabSheet2); }},
        LeaveRow{"BreakdownByTheSummaryNavigator", 2,
                 [](TForm1& f, SheetEditor&) {
                     f.DBNavigator1->btnClick(ui::NavButton::Next);
                     return false;
                 }},
        LeaveRow{"DetailByF5", 3, [](TForm1&, SheetEditor& t) { return key(t, F5); }},
        LeaveRow{"DetailByTheBreakdownTab", 3,
                 [](TForm1& f, SheetEditor& t) { return tab(t, f.TabSheet3); }},
        LeaveRow{"DetailByTheSummaryNavigator", 3,
                 [](TForm1& f, SheetEditor&) {
                     f.DBNavigator4->btnClick(ui::NavButton::Next);
                     return false;
                 }},
        LeaveRow{"DetailByTheBreakdownNavigator", 3,
                 [](TForm1& f, SheetEditor&) {
                     f.DBNavigator3->btnClick(ui::NavButton::Next);
                     return false;
                 }}),
    [](const ::testing::TestParamInfo<LeaveRow>& info) { return std::string(info.param.name); });

}  // namespace
