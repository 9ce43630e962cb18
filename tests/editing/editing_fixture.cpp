#include "editing_fixture.h"

#include "common/calculator_form.h"
#include "common/globals.h"
#include "common/message_form.h"
#include "db/query.h"
#include "db/table.h"
#include "editing/editing_globals.h"
#include "editor/globals.h"
#include "materials/material_picker.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "support/prepared_databases.h"
#include "support/set_up_times.h"
#include "support/temp_database.h"
#include "ui/key.h"

namespace editingtest {

void EditingFixture::SetUp() {
    EditorFixture::SetUp();
    form = &editor(false);
    form->onShow = nullptr;  // the start-up's database work is tested elsewhere
    DM2 = harness().createForm<TDM2>(QStringLiteral("DM2"));
    keisan_in = harness().createForm<Tkeisan_in>(QStringLiteral("keisan_in"));
    if (withMaterialPicker)
        Form_bu_sel = harness().createForm<TForm_bu_sel>(QStringLiteral("Form_bu_sel"));
    else
        harness().createForm<ui::Form>(QStringLiteral("Form_bu_sel"));
    for (const char* name : {"kamoku_sen", "Form_tani_sel"})
        harness().createForm<ui::Form>(QString::fromLatin1(name));
    MASSAGE_FORM = harness().createForm<TMASSAGE_FORM>(QStringLiteral("MASSAGE_FORM"));

    // The material picker reads the shared catalogue tables (db/schema.sql, no rows).
    testsupport::openPrepared(*form->IBDatabase1, areaPath("TKMO.FDB"),
                              withMaterialPicker ? testsupport::Prepared::Schema : testsupport::Prepared::Empty);
    testsupport::openPrepared(*form->IBDatabase2, areaPath("TAKUMO_M.fdb"), testsupport::Prepared::LineTables);

    gActiveSheet = 0;
    gNoRecalc = 0;
    gFocusHold = 0;
    gForceSheetCalc = 0;
    gSkipRowRecalc = 0;
    gAppendAtEnd = 0;
    gTakeInCount = 0;
    gContextLargeCode = 0;
    gContextMiddleCode = 0;
    gClipboardLevel = 0;
    gSavedRecNo = 0;
    gLastCalcExpression = {};
    gCalcResult = 0;
    gEnterMoves = 0;
    gArrowsMoveFocus = 0;
    gEmptyNameCell = 0;
    form->show();
    testsupport::setUpDone("EditingFixture");
}

void EditingFixture::TearDown() {
    for (int level = 1; level <= 3; ++level) DM2->sheetTable(level)->close();
    form->IBDatabase2->disconnect();
    form->IBDatabase1->disconnect();
    harness().script().verifyDone();
    EditorFixture::TearDown();
    DM2 = nullptr;
    Form_bu_sel = nullptr;
    keisan_in = nullptr;
    MASSAGE_FORM = nullptr;
    gEnterMoves = 1;
    gArrowsMoveFocus = 1;
}

void EditingFixture::addLine(const QString& table, const Line& values) {
    testsupport::insertRow(*form->IBDatabase2, *form->IBTransaction2, table, values);
}

void EditingFixture::addSubtree(int large, int cnt, const QString& name, int breakdowns, int details,
                                double price) {
    const double breakdownPrice = price * details;
    const double summaryPrice = breakdownPrice * breakdowns;
    addLine("M_2W", {{"CNT", int64_t(cnt)},
                     {"L_KUBUN", int64_t(large)},
                     {"M_KUBUN", int64_t(0)},
                     {"S_KUBUN", int64_t(0)},
                     {"NAME01", name},
                     {"M_KAZU", 1.0},
                     {"J_KAZU", 1.0},
                     {"TAN", QStringLiteral(u"式")},
                     {"KIN_02", summaryPrice},
                     {"KIN_04", summaryPrice},
                     {"KAMOKU", int64_t(9999)}});
    for (int m = 1; m <= breakdowns; ++m) {
        addLine("M_2W", {{"CNT", int64_t(m)},
                         {"L_KUBUN", int64_t(large)},
                         {"M_KUBUN", int64_t(m)},
                         {"S_KUBUN", int64_t(0)},
                         {"NAME01", QStringLiteral("%1-%2").arg(name).arg(m)},
                         {"M_KAZU", 1.0},
                         {"J_KAZU", 1.0},
                         {"TAN", QStringLiteral(u"式")},
                         {"KIN_02", breakdownPrice},
                         {"KIN_04", breakdownPrice},
                         {"KAMOKU", int64_t(9998)}});
        for (int s = 1; s <= details; ++s)
            addLine("M_2W", {{"CNT", int64_t(s)},
                             {"L_KUBUN", int64_t(large)},
                             {"M_KUBUN", int64_t(m)},
                             {"S_KUBUN", int64_t(s)},
                             {"NAME01", QStringLiteral("%1-%2-%3").arg(name).arg(m).arg(s)},
                             {"M_KAZU", 1.0},
                             {"J_KAZU", 1.0},
                             {"TAN", QStringLiteral("m")},
                             {"KIN_02", price},
                             {"KIN_04", price}});
    }
}

std::vector<Row> EditingFixture::rows(const QString& select) {
    return testsupport::readRows(*form->IBDatabase2, *form->IBTransaction2, select);
}

QString EditingFixture::scalar(const QString& select) {
    const std::vector<Row> r = rows(select);
    return r.empty() ? QString() : r.front().begin()->second;
}

void EditingFixture::exec(const QString& statement) {
    db::Query q(form->IBDatabase2, form->IBTransaction2);
    q.sql().setText(statement);
    q.execSQL();
    q.sql().setText("COMMIT");
    q.execSQL();
}

void EditingFixture::showSheet(int level) {
    ui::TabSheet* pages[] = {form->TabSheet1, form->TabSheet2, form->TabSheet3, form->TabSheet4};
    ui::TabSheet* page = pages[level];
    if (!page->onShow) {
        // The page show handlers of the sheets, as far as these tests need them.
        if (level == 2 && !DM2->IBT_01->active()) form->SpeedButton9->click();
        if (gActiveSheet == 1) form->SpeedButton12->click();
        if (gActiveSheet == 2) form->SpeedButton15->click();
        if (gActiveSheet == 3) form->SpeedButton17->click();
        if (level == 1 || level == 3) form->SpeedButton9->click();
        if (level >= 2) form->SpeedButton16->click();
        if (level == 3) form->SpeedButton18->click();
        gActiveSheet = level;
        for (ui::MenuItem* item :
             {form->N37, form->Cut1, form->Copy1, form->N6, form->N25, form->Delete1, form->N4, form->N13})
            item->setEnabled(level >= 1);
    }
    form->PageControl1->setActivePage(page);
    if (level >= 1) {
        gNoRecalc = 1;
        grid(level).setFocus();
        db::Table& t = *DM2->sheetTable(level);
        // What the grid's enter handler does: an empty sheet gets its first line.
        if (!grid(level).onEnter && t.active() && t.isEmpty()) t.append();
        gNoRecalc = 0;
    }
}

ui::DbGrid& EditingFixture::grid(int level) { return *form->sheetGrid(level); }

void EditingFixture::placeCursor(int level, int cnt, const QString& field) {
    db::Table& t = *DM2->sheetTable(level);
    const int saved = gNoRecalc;
    gNoRecalc = 1;
    for (t.first(); !t.eof() && t.fieldByName("CNT").wholeNumber() != cnt;) t.next();
    ui::DbGrid& g = grid(level);
    for (int i = 0; i < g.columns().count(); ++i)
        if (g.columns()[i].fieldName() == field) g.setSelectedIndex(i);
    gNoRecalc = saved;
}

void EditingFixture::pressShifted(int functionKey) {
    harness().keyDown(ui::Key::ShiftKey);
    harness().pressKey(ui::Key::f(functionKey), ui::Shift::ShiftKey);
    harness().keyUp(ui::Key::ShiftKey);
}

QStringList EditingFixture::sheetColumn(int level, const QString& field) {
    QStringList out;
    for (const Row& r : rows("select " + field + " from M_2W" + QString::number(level) + " order by CNT"))
        out << r.begin()->second;
    return out;
}

}  // namespace editingtest
