// Typing into the sheet grids: every character marks the line for recalculation, the space bar opens the
// calculator on a number cell, and Enter stores and recomputes the line and moves on through the editable
// columns, to the next line and onto a new one at the end, opening a picker for an empty name or unit.
#include <exception>

#include "common/grid_export.h"
#include "common/message_form.h"
#include "db/query.h"
#include "db/table.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "lookups/lookup_globals.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"
#include "ui/key.h"

namespace {

constexpr unsigned kMarkerColour = 0x2FFFFF;

ui::Form* dialog(const char* name) {
    ui::Application* app = ui::Application::instance();
    return app ? app->find<ui::Form>(QString::fromLatin1(name), QString()) : nullptr;
}

// A field read as the grid's editor shows it: a quantity or price of 0 reads empty.
bool textIn(const db::Dataset& t, const char* field) { return !t.fieldByName(field).editText().isEmpty(); }

// No name, no specification, no quantity, no unit price.
bool blankLine(const db::Dataset& t) {
    return !textIn(t, "NAME01") && !textIn(t, "NAME02") && !textIn(t, "M_KAZU") && !textIn(t, "KIN_02");
}

void copyQuantity(db::Dataset& t) {
    t.edit();
    t.fieldByName("J_KAZU").setText(t.fieldByName("M_KAZU").editText());
}

void emptyHandOverTable(TDM2& dm) {
    try {
        sheets::runSql(*dm.IBQ_touroku2, "delete from BUSAI_SEL");
        sheets::commitOn(*dm.IBQ_touroku2);
    } catch (const std::exception&) {
        // The picker fills the table anew.
    }
}

// Both sheet columns before the new line's first cell: the line number, then the name.
void toLineStart(ui::DbGrid& grid) {
    grid.setSelectedIndex(0);
    grid.setSelectedIndex(1);
}

// The cursor to the next line; false at the end of the sheet, where it stays on the last line.
bool movedToNextLine(db::Dataset& t) {
    t.next();
    return !t.eof();
}

// The new line at the end takes the number above the sheet's largest.
void renumberNewLine(TDM2& dm, db::Dataset& t) {
    const int top = static_cast<int>(sheets::readNumber(
        *dm.IBQ_CHK, {"select max(CNT) as CNT from m_2w" + QString::number(gActiveSheet)}, "CNT"));
    t.edit();
    t.fieldByName("CNT").setText(QString::number(top + 1));
}

}  // namespace

void TForm1::DBGrid1KeyPress(ui::Component* sender, QChar& key) {
    if (!DM2) return;  // a form without its data module
    gNoRecalc = 0;
    const int level = DM2->screen().shownSheet();
    ui::DbGrid* grid = level ? sheetGrid(level) : dynamic_cast<ui::DbGrid*>(sender);
    if (!grid || !grid->dataset()) return;
    if (editing::underSubtotalRow(*DM2, level)) {
        DM2->sheetTable(level)->close();
        if (level == 2) showMessageBox(0, QStringLiteral(u"小計行の下には明細を作れません。"));
        return;
    }
    db::Dataset& t = *grid->dataset();
    t.enableControls();
    const QString column = editing::selectedFieldName(*grid);
    gEmptyNameCell = (column == QLatin1String("NAME01") && textIn(t, "NAME01")) ||
                             (column == QLatin1String("NAME02") && textIn(t, "NAME02"))
                         ? 1
                         : 0;
    if (!t.active()) return;

    if (key == QChar(u' ') && editing::isNumberColumn(column)) {
        key = QChar();
        if (sheets::isDated(t)) return;
        Button13->click();
        if (editing::selectedFieldName(*grid) == QLatin1String("M_KAZU")) copyQuantity(t);
        Button1->click();
        return;
    }
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();

    // A new view of the shared database for the pickers below. The line is stored in the local database
    // whatever becomes of it: a picker that needs the shared one reports its failure and the entry stays.
    std::exception_ptr sharedFailure;
    try {
        sheets::restartSharedTransaction(*IBDatabase1, *IBTransaction1);
    } catch (const std::exception&) {
        sharedFailure = std::current_exception();
    }
    // The picker can be shown: false, and the failure told, when the shared database cannot be reached.
    auto sharedReady = [&sharedFailure] {
        if (!sharedFailure) return true;
        try {
            std::rethrow_exception(sharedFailure);
        } catch (const std::exception& e) {
            if (ui::Application* app = ui::Application::instance()) app->showException(e);
        }
        return false;
    };
    grid->setOption(ui::GridOption::MultiSelect, false);
    editing::storeLine(t);
    gNoRecalc = 0;
    Button1->click();
    auto moveOn = [grid] { MoveToNextEditableColumn(*grid, 1); };

    if (sheets::isDated(t)) {
        if (!editing::onLastColumn(*grid)) {
            gNoRecalc = 0;
            moveOn();
            return;
        }
        grid->setSelectedIndex(1);
        if (!movedToNextLine(t)) t.append();
        toLineStart(*grid);
        return;
    }

    const ui::GridColumn& selected = grid->columns()[grid->selectedIndex()];
    if (selected.color() == ui::Color(kMarkerColour)) {
        if (column == QLatin1String("S_NAME")) return;
        if (column != QLatin1String("KAMOKU")) {
            grid->setSelectedIndex(8);
            return;
        }
        if (t.fieldByName("KAMOKU").wholeNumber() > 776) return;
        if (textIn(t, "KAMOKU")) {
            grid->setSelectedIndex(9);
            return;
        }
        if (!sharedReady()) return;
        if (ui::Form* picker = dialog("kamoku_sen")) {
            picker->setPosition(ui::Position::Designed);
            picker->setBounds(width() - 300, top() + 50, picker->width(), picker->height());
            if (picker->showModal() == ui::ModalResult::Ok) {
                t.edit();
                t.fieldByName("KAMOKU").setText(QString::number(gAccountCode));
                Button1->click();
            }
        }
        return;
    }

    if (editing::isNumberColumn(column)) {
        if (column == QLatin1String("M_KAZU")) copyQuantity(t);
        gNoRecalc = 0;
        Button1->click();
        moveOn();
    } else if (column == QLatin1String("NAME01") && !textIn(t, "NAME01") && !textIn(t, "NAME02")) {
        ui::Form* picker = dialog("Form_bu_sel");
        if (!picker || !sharedReady()) return;
        picker->setPosition(ui::Position::Designed);
        picker->setBounds(left() + 20, top() + 100, picker->width(), picker->height());
        gNoRecalc = 0;
        const int recNo = t.recNo();
        t.edit();
        emptyHandOverTable(*DM2);
        if (picker->showModal() == ui::ModalResult::Ok) {
            if (Button2) Button2->click();
            gNoRecalc = 0;
            if (grid->canFocus()) grid->setFocus();
            t.setRecNo(recNo);
            moveOn();
            Button1->click();
        } else {
            gActiveSheet = level;
            emptyHandOverTable(*DM2);
            sheets::reopenAt(static_cast<db::Table&>(t), recNo);
        }
    } else if (column == QLatin1String("NAME01")) {
        moveOn();
        Button1->click();
    } else if (column == QLatin1String("NAME02")) {
        Button1->click();
        moveOn();
    } else if (column == QLatin1String("TAN") && !textIn(t, "TAN")) {
        ui::Form* picker = dialog("Form_tani_sel");
        const bool pick =
            picker && t.fieldByName("NAME02").asString() != QString::fromUtf8(editing::kOldSubtotalName);
        if (pick && !sharedReady()) return;
        if (pick) {
            int x = left();
            for (int i = 0; i <= 4 && i < grid->columns().count(); ++i) x += grid->columns()[i].width();
            picker->setPosition(ui::Position::Designed);
            picker->setBounds(x, top() + 50 + 21 * t.recNo(), picker->width(), picker->height());
            if (picker->showModal() == ui::ModalResult::Ok) {
                t.edit();
                t.fieldByName("TAN").setText(gUnitName);
            }
        }
        Button1->click();
        moveOn();
    } else if (column == QLatin1String("NAME03")) {
        gNoRecalc = 1;
        grid->setSelectedIndex(1);
        if (movedToNextLine(t)) {
            toLineStart(*grid);
            return;
        }
        toLineStart(*grid);
        gNoRecalc = 0;
        if (blankLine(t)) {
            toLineStart(*grid);
            t.append();
            return;
        }
        t.append();
        renumberNewLine(*DM2, t);
        gNoRecalc = 0;
        toLineStart(*grid);
    } else if (!editing::onLastColumn(*grid)) {
        gNoRecalc = 0;
        moveOn();
    } else {
        grid->setSelectedIndex(1);
        if (movedToNextLine(t)) {
            toLineStart(*grid);
            return;
        }
        toLineStart(*grid);
        if (blankLine(t)) {
            gNoRecalc = 0;
            toLineStart(*grid);
            return;
        }
        Button1->click();
        t.append();
        renumberNewLine(*DM2, t);
        t.post();
        t.edit();
        toLineStart(*grid);
    }
}
