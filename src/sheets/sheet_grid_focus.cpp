// The focus entering and leaving the sheet grids and the sheet pages.
#include <exception>
#include <stdexcept>

#include "db/table.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "sheets/take_in.h"
#include "sheets/write_back.h"
#include "sheets/write_back_support.h"
#include "ui/application.h"

namespace {

void report(const std::exception& e) {
    if (ui::Application* app = ui::Application::instance()) app->showException(e);
}

// A new shared transaction for the lookups started from the grid; false, and the failure shown, when even
// the reconnect fails.
bool restartSharedTransaction(TForm1& f) {
    // An editor before its start-up has no shared database to renew, nor anything to report about it.
    if (f.IBDatabase1->databaseName().isEmpty()) return false;
    try {
        sheets::restartSharedTransaction(*f.IBDatabase1, *f.IBTransaction1);
        return true;
    } catch (const std::exception& e) {
        report(e);
        return false;
    }
}

}  // namespace

void TForm1::DBGrid1Enter(ui::Component* sender) {
    auto* grid = ui::componentAs<ui::DbGrid>(sender);
    if (!grid) return;
    gEnterMoves = 0;
    gArrowsMoveFocus = 0;
    gEmptyNameCell = 0;
    if (!restartSharedTransaction(*this) || !DM2) return;
    TDM2& dm = *DM2;
    sheets::ensureLocalConnection(dm);
    db::Dataset* t = grid->dataset();
    if (t && t->controlsDisabled()) t->enableControls();

    try {
        if (t && !t->active()) {
            t->open();
            if (t->isEmpty()) t->append();
            db::Table& summary = *dm.IBT_01;
            db::Table& breakdown = *dm.IBT_02;
            const ui::TabSheet* page = PageControl1->activePage();
            // The parents are found by the sheet's own keys or not at all: a sheet without its parent is not
            // written back under another line, and one that holds lines says so.
            auto findParent = [&dm](db::Table& parent, int level,
                                    const std::vector<std::pair<QString, int>>& keys) {
                if (sheets::findLine(parent, keys)) return;
                gFocusHold = 1;
                if (sheets::sheetHasContent(dm, level))
                    throw std::runtime_error(sheets::missingParentMessage(level).toStdString());
            };
            if (page == TabSheet4) {
                summary.close();
                SpeedButton9->click();
                summary.open();
                const int large = t->fieldByName("L_KUBUN").wholeNumber();
                const int middle = t->fieldByName("M_KUBUN").wholeNumber();
                findParent(summary, sheets::kDetail, {{"L_KUBUN", large}});
                // The breakdown lines of the detail lines shown; the detail sheet keeps its rows.
                breakdown.close();
                sheets::fillBreakdownSheet(dm, large);
                breakdown.open();
                findParent(breakdown, sheets::kDetail, {{"M_KUBUN", middle}});
            } else if (page == TabSheet3) {
                summary.close();
                summary.open();
                findParent(summary, sheets::kBreakdown,
                           {{"L_KUBUN", t->fieldByName("L_KUBUN").wholeNumber()}});
            }
        }
    } catch (const std::exception& e) {
        // Shown; the grid is entered all the same and the next take-in sets the sheets right.
        report(e);
    }
    grid->setSelectedIndex(1);
    gEmptyNameCell = 1;
}

void TForm1::DBGrid1Exit(ui::Component*) {
    gEnterMoves = 1;
    gArrowsMoveFocus = 1;
    gEmptyNameCell = 0;
    gNoRecalc = 0;
    const ui::TabSheet* page = PageControl1->activePage();
    ui::DbGrid* grid = page == TabSheet2   ? DBGrid1
                       : page == TabSheet3 ? DBGrid2
                       : page == TabSheet4 ? DBGrid3
                                           : nullptr;
    if (!grid || grid->readOnly()) return;
    const int col = grid->selectedIndex();
    if (col < 0 || col >= grid->columns().count() ||
        grid->columns()[col].fieldName() != QLatin1String("M_KAZU"))
        return;
    db::Dataset* t = grid->dataset();
    // A checked or changed line keeps its cost quantity; a closed or empty sheet has no line to hand over.
    if (!t || !t->active() || t->isEmpty() || sheets::isDated(*t)) return;
    t->edit();
    t->fieldByName("J_KAZU").setValue(t->fieldByName("M_KAZU").value());
}

void TForm1::TabSheet2Enter(ui::Component*) { gFocusHold = 0; }
void TForm1::TabSheet3Enter(ui::Component*) { gFocusHold = 0; }
void TForm1::TabSheet4Enter(ui::Component*) { gFocusHold = 0; }
