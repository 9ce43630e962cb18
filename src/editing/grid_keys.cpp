// Keys and clicks of the sheet grids beyond typing: dated, compound and parent-priced lines are locked, the
// space bar stamps the check and change dates, Delete clears the account item and the supplier, Tab stores
// and recomputes a number cell, and clicks in the line-number column select lines.
#include "common/message_form.h"
#include "db/table.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "os/date_time.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "ui/key.h"

namespace {

bool nameColumn(const QString& column) {
    return column == QLatin1String("NAME01") || column == QLatin1String("NAME02");
}

// A read-only grid appends no line by itself on Down.
void lock(ui::DbGrid& grid, db::Dataset& t, int key) {
    grid.setReadOnly(true);
    if (key == ui::Key::Down && t.eof()) t.append();
}

}  // namespace

void TForm1::DBGrid1KeyDown(ui::Component*, int& key, ui::Shift) {
    if (!DM2) return;  // a form without its data module
    editing::hideHelpMemos(*this);
    const int level = DM2->screen().shownSheet();
    ui::DbGrid* grid = sheetGrid(level);
    if (!grid) return;
    if (editing::underSubtotalRow(*DM2, level)) {
        DM2->sheetTable(level)->close();
        showMessageBox(0, QStringLiteral(u"小計行の下には明細を作れません。"));
        return;
    }
    db::Table& t = *DM2->sheetTable(level);
    t.enableControls();
    if (!t.active()) t.open();
    const QString column = editing::selectedFieldName(*grid);
    gEmptyNameCell = nameColumn(column) && t.fieldByName(column).asString().isEmpty() ? 0 : 1;
    if (!t.active()) return;

    const int kamoku = t.fieldByName("KAMOKU").wholeNumber();
    if (key == ui::Key::Space &&
        (column == QLatin1String("E_DATE02") || column == QLatin1String("E_DATE03")) && kamoku < 777) {
        key = 0;
        t.edit();
        db::Field& date = t.fieldByName(column);
        if (date.asString().isEmpty())
            date.setDateTime(text::DateTime::today());
        else
            date.clear();
    }

    if (kamoku == 777 && nameColumn(column)) return lock(*grid, t, key);
    grid->setReadOnly(false);
    if (sheets::isDated(t)) return lock(*grid, t, key);
    grid->setReadOnly(false);
    if ((column == QLatin1String("KIN_02") || column == QLatin1String("KIN_01")) && kamoku >= 900 &&
        key != ui::Key::Left && key != ui::Key::Right) {
        grid->setReadOnly(true);
        return;
    }
    grid->setReadOnly(false);

    if (key == ui::Key::Delete && column == QStringLiteral(u"科目") && kamoku < 9990) {
        key = 0;
        t.edit();
        t.fieldByName("KAMOKU").clear();
        gNoRecalc = 0;
        Button1->click();
    }
    if (key == ui::Key::Delete && column == QLatin1String("S_CD")) {
        key = 0;
        t.edit();
        t.fieldByName("S_CD").clear();
        t.fieldByName("S_NAME").clear();
        gNoRecalc = 0;
        Button1->click();
        if (level == 1 || level == 2) {
            QStringList lines{"UPDATE M_2W set S_NAME=null", ",S_CD=null",
                              "where L_kubun=" + sheets::sqlInt(t.fieldByName("L_KUBUN").wholeNumber())};
            if (level == 2) lines << "and M_kubun=" + sheets::sqlInt(t.fieldByName("M_KUBUN").wholeNumber());
            sheets::runSql(*DM2->IBQ_touroku2, lines);
            sheets::commitOn(*DM2->IBQ_touroku2);
        }
    }
    if (key == ui::Key::Tab && editing::isNumberColumn(column)) {
        editing::storeLine(t);
        gNoRecalc = 0;
        Button1->click();
    }
}

void TForm1::DBGrid1CellClick(ui::Component*, ui::GridColumn&) {
    if (!DM2) return;  // a form without its data module
    DM2->screen().showFunctionKeys();
    editing::hideHelpMemos(*this);
    gNoRecalc = 0;
    const int level = DM2->screen().shownSheet();
    ui::DbGrid* grid = sheetGrid(level);
    if (!grid) return;
    if (editing::underSubtotalRow(*DM2, level)) {
        DM2->sheetTable(level)->close();
        return;
    }
    db::Table& t = *DM2->sheetTable(level);
    const QString column = editing::selectedFieldName(*grid);
    if (t.active()) {
        gNoRecalc = 0;
        if (column == QStringLiteral(u"№")) {
            grid->setOption(ui::GridOption::MultiSelect, true);
            grid->selectedRows().setCurrentRowSelected(true);
            gNoRecalc = 1;
            return;
        }
        grid->setOption(ui::GridOption::MultiSelect, false);
        grid->selectedRows().setCurrentRowSelected(false);
    }
    if (nameColumn(column)) gEmptyNameCell = t.fieldByName(column).asString().isEmpty() ? 0 : 1;
}

void TForm1::DBGrid1ColExit(ui::Component* sender) {
    if (!DM2) return;  // a form without its data module
    const int level = DM2->screen().shownSheet();
    if (editing::underSubtotalRow(*DM2, level)) {
        DM2->sheetTable(level)->close();
        return;
    }
    auto* grid = dynamic_cast<ui::DbGrid*>(sender);
    if (!grid) return;
    grid->setOption(ui::GridOption::AlwaysShowEditor, false);
    db::Dataset* t = grid->dataset();
    if (gNoRecalc != 0 || !t || !t->active()) return;
    editing::storeLine(*t);
    Button1->click();
}
