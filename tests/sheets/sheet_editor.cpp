#include "sheet_editor.h"

#include <cmath>
#include <ostream>

#include "app/program_forms.h"
#include "common/testing/message_script.h"
#include "db/query.h"
#include "db/table.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "support/prepared_databases.h"
#include "support/set_up_times.h"
#include "support/temp_database.h"

namespace sheettest {

using namespace Qt::StringLiterals;

namespace {

void count(ui::SpeedButton* command, int& counter) {
    auto inner = command->onClick;
    command->onClick = [inner, &counter](ui::Component* s) {
        if (gFocusHold == 0) ++counter;
        inner(s);
    };
}

Line priced(int cnt, int l, int m, int s, const QString& name, double qty, double price, const QString& unit,
            const Line& more = {}) {
    Line line = lineAt(cnt, l, m, s, name,
                       {{"M_KAZU", qty},
                        {"J_KAZU", qty},
                        {"KIN_02", price},
                        {"KIN_01", price * 0.8},
                        {"KIN_04", std::floor(qty * price)},
                        {"KIN_03", std::floor(qty * price * 0.8)},
                        {"TAN", unit}});
    line.insert(line.end(), more.begin(), more.end());
    return line;
}

// A parent line priced "式" at the sum of its children.
Line parent(int cnt, int l, int m, const QString& name, int kamoku, double amount, const Line& more = {}) {
    Line line = priced(cnt, l, m, 0, name, 1, amount, u"式"_s, more);
    line.push_back({"KAMOKU", int64_t(kamoku)});
    return line;
}

}  // namespace

void SheetEditor::SetUp() {
    EditorFixture::SetUp();
    createProgramForms(harness().app());
    form = Form1;
    dm = DM2;
    // The editor's own start-up is not under test here: the fixture opens the databases itself.
    form->onShow = nullptr;

    testsupport::openPrepared(*form->IBDatabase1, areaPath("TKMO.FDB"));
    testsupport::openPrepared(*form->IBDatabase2, areaPath("TAKUMO_M.fdb"), testsupport::Prepared::SheetTables);
    resetSheetGlobals();
    gUserFirm.clear();
    count(form->SpeedButton12, writeBacks.summary);
    count(form->SpeedButton15, writeBacks.breakdown);
    count(form->SpeedButton17, writeBacks.detail);
    form->show();
    testsupport::setUpDone("SheetEditor");
}

void SheetEditor::TearDown() {
    for (int level = 1; level <= 3; ++level) dm->sheetTable(level)->close();
    form->IBDatabase2->disconnect();
    form->IBDatabase1->disconnect();
    harness().script().verifyDone();
    EditorFixture::TearDown();
}

void SheetEditor::addEstimate() {
    addLine("M_2W", parent(1, 1, 0, u"外構工事"_s, 9999, 85000,
                           {{"BL_KUBUN", int64_t(1)}, {"BM_KUBUN", int64_t(2)}}));
    addLine("M_2W", parent(2, 1, 1, u"土工事"_s, 9998, 25000));
    addLine("M_2W", priced(3, 1, 1, 1, u"掘削"_s, 10, 1500, u"m3"_s));
    addLine("M_2W", priced(4, 1, 1, 2, u"残土処分"_s, 5, 2000, u"m3"_s));
    addLine("M_2W", parent(5, 1, 2, u"舗装工事"_s, 9998, 60000));
    addLine("M_2W", priced(6, 1, 2, 1, u"舗装"_s, 20, 3000, u"m2"_s));
    addLine("M_2W", parent(7, 2, 0, u"内装工事"_s, 9999, 12000));
    addLine("M_2W", parent(8, 2, 1, u"床"_s, 9998, 12000));
    addLine("M_2W", priced(9, 2, 1, 1, u"フローリング"_s, 4, 3000, u"m2"_s));
    Line sub = subtotalAt(10, 3, 0, 0, 1);
    sub.insert(sub.end(), {{"KIN_04", 97000.0}, {"KIN_03", 77600.0}});
    addLine("M_2W", sub);
    addLine("M_2W", parent(11, 4, 0, u"複合単価"_s, 777, 1234,
                           {{"BM_KUBUN", int64_t(3)}, {"BS_KUBUN", int64_t(12)}}));
    addLine("M_2W", priced(12, 4, 1, 0, u"材料"_s, 1.2345, 1000, u"kg"_s, {{"KU_S_KETA", int64_t(4)}}));
    // The groups of the summary subtotal row.
    run("UPDATE M_2W set G_MODE=1 where L_KUBUN in (1,2) and M_KUBUN=0");
}

void SheetEditor::run(const QString& statement) {
    db::Query q(form->IBDatabase2, form->IBTransaction2);
    q.sql().setText(statement);
    q.execSQL();
    q.sql().setText("COMMIT");
    q.execSQL();
}

void SheetEditor::addLine(const QString& table, const Line& values) {
    insertRow(*form->IBDatabase2, *form->IBTransaction2, table, values);
}

std::vector<Row> SheetEditor::rows(const QString& select) {
    return readRows(*form->IBDatabase2, *form->IBTransaction2, select);
}

QString SheetEditor::scalar(const QString& select) {
    const std::vector<Row> r = rows(select);
    return r.empty() ? QString() : r.front().begin()->second;
}

void SheetEditor::expectNotice(const QString& text) {
    common::testing::expectMessage(harness().script(), text, 1);
}

QString SheetEditor::field(int level, const QString& name) {
    return dm->sheetTable(level)->fieldByName(name).asString();
}

std::ostream& operator<<(std::ostream& os, const WriteBacks& w) {
    return os << "summary " << w.summary << ", breakdown " << w.breakdown << ", detail " << w.detail;
}

}  // namespace sheettest
