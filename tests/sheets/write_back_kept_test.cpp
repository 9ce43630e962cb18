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
#include "ui/db_grid.h"
#include "ui/error.h"
#include "ui/message_text.h"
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

// A value the line cannot be stored with typed into the first line, the sheet then left: the write-back stops
// as it stores the line. The page stays, the line stays in edit with what was typed and the cursor in its
// cell, and nothing of the estimate changes; once corrected, the same way out writes it back. Left at once
// with the cell's editor open, then again after the cell itself refused the value.
TEST_P(WriteBackKept, ALineThatCannotBeStoredStaysAsTypedUntilItIsCorrected) {
    const LeaveRow& row = GetParam();
    struct Refused {
        const char* field;
        QString typed;
        QString refusal;
        const char* engine;  // in the box's details
        bool inTheField;     // the field takes the text (a number cell keeps letters in its editor only)
        QString corrected;
    };
    const Refused cases[] = {
        {"NAME03", QString(81, u'a'), u"「備考」の文字が長すぎて保存できません。80文字まで入力できます。"_s,
         "string right truncation", true, u"OK3"_s},
        {"M_KAZU", u"12x"_s, u"「数量」に入力された文字は数値として読めません。数値を入力してください。"_s, "", false,
         u"3"_s},
    };
    db::Table& t = *dm->sheetTable(row.level);
    ui::DbGrid* g = grid(row.level);
    auto selected = [&] { return g->columns()[g->selectedIndex()].fieldName(); };
    auto remarks = [&] { return scalar("select list(coalesce(NAME03, '-') || coalesce(M_KAZU, 0), '|') from M_2W"); };
    const QString before = committedNames();
    const QString remarksBefore = remarks();
    t.first();

    for (const Refused& c : cases) {
        SCOPED_TRACE(c.field);
        for (int i = 0; i < 30 && g->selectedIndex() > 1; ++i) press(ui::Key::Left);
        for (int i = 0; i < 30 && selected() != c.field; ++i) press(ui::Key::Right);
        ASSERT_EQ(selected(), c.field);
        harness().typeText(c.typed);
        for (const char* attempt : {"with the editor open", "after the cell refused it"}) {
            SCOPED_TRACE(attempt);
            const size_t boxes = harness().driver().errorBoxes().size();
            harness().script().expectError(c.refusal);
            try {
                row.leave(*form, *this);
            } catch (const ui::Abort&) {
                // A navigator's move stopped by the refusal: the dispatcher says nothing more.
            }
            harness().script().verifyDone();
            // One box, in Japanese; the engine's text behind its details.
            ASSERT_EQ(harness().driver().errorBoxes().size(), boxes + 1);
            const ui::MessageParts& box = harness().driver().errorBoxes().back();
            EXPECT_EQ(box.text, c.refusal);
            EXPECT_TRUE(box.details.contains(c.engine)) << box.details.toStdString();

            EXPECT_EQ(form->PageControl1->activePage(), page(row.level));
            EXPECT_EQ(gActiveSheet, row.level);
            ASSERT_TRUE(t.active());
            EXPECT_EQ(t.recNo(), 1);
            if (c.inTheField) {
                // Refused as the write-back stored the line.
                EXPECT_EQ(t.state(), db::DatasetState::Edit);
                EXPECT_EQ(t.fieldByName(c.field).asString(), c.typed);
                EXPECT_EQ(gNoRecalc, 0);
            } else {
                // Refused as the focus left the cell, before the write-back.
                EXPECT_EQ(g->editorText(), c.typed);
            }
            EXPECT_EQ(selected(), c.field);
            EXPECT_TRUE(g->focused());
            EXPECT_EQ(committedNames(), before);
            EXPECT_EQ(remarks(), remarksBefore);
            if (std::string(attempt) == "with the editor open") {
                // The cell refuses it as well, and keeps it.
                harness().script().expectError(c.refusal);
                press(c.inTheField ? ui::Key::Tab : ui::Key::Return);
                harness().script().verifyDone();
                EXPECT_EQ(c.inTheField ? t.fieldByName(c.field).asString() : g->editorText(), c.typed);
                EXPECT_EQ(selected(), c.field);
            }
        }
        // Corrected in the cell.
        press(ui::Key::Escape);
        harness().typeText(c.corrected);
        press(ui::Key::Tab);
        EXPECT_EQ(t.recNo(), 1);
        EXPECT_EQ(t.fieldByName(c.field).asString(), c.corrected);
    }

    // The same way out writes the line back.
    if (row.leave(*form, *this)) {
        EXPECT_NE(form->PageControl1->activePage(), page(row.level));
    }
    EXPECT_EQ(scalar("select count(*) from M_2W where NAME03='OK3' and M_KAZU=3"), "1");
    // Every line is still there (the write-back places them anew).
    auto sorted = [](const QString& names) {
        QStringList l = names.split('|');
        l.sort();
        return l;
    };
    EXPECT_EQ(sorted(committedNames()), sorted(before));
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
