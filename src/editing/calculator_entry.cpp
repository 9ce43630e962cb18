// The calculator for a number cell of the sheet grid shown: the cell's value, or the expression that last
// gave an answer in the column, is offered; the answer is cut toward zero into the cell and the cursor moves
// one column to the right.
#include "common/calculator_form.h"
#include "common/globals.h"
#include "common/number_text.h"
#include "db/table.h"
#include "editing/editing_globals.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"

namespace {

// The served columns in the order of gLastCalcExpression, with the unit their answers are cut to.
struct ServedColumn {
    const char* field;
    int unit;
};
constexpr ServedColumn kServed[] = {
    {"M_KAZU", gQuantityRoundUnit}, {"J_KAZU", gQuantityRoundUnit}, {"KIN_02", -1}, {"KIN_01", -1}};

}  // namespace

void TForm1::Button13Click(ui::Component*) {
    gNoRecalc = 0;
    ui::DbGrid* grid = sheetGrid(DM2->screen().shownSheet());
    if (!grid || !grid->dataset()) return;
    db::Dataset& t = *grid->dataset();
    if (t.fieldByName("NAME02").asString() == QString::fromUtf8(editing::kOldSubtotalName)) return;
    const QString column = editing::selectedFieldName(*grid);
    int served = 0;
    while (served < 4 && column != QLatin1String(kServed[served].field)) ++served;
    if (served == 4) return;
    const int index = grid->selectedIndex();

    db::Field& cell = t.fieldByName(column);
    keisan_in->Edit1->setText(sheets::numberOf(cell) != 0 ? cell.editText() : gLastCalcExpression[served]);
    if (keisan_in->showModal() == ui::ModalResult::Ok && gCalcResult != 0) {
        const double r = RoundFraction(gCalcResult, -1, kServed[served].unit);
        const QString text = text::floatToStr(r);
        t.edit();
        if (served == 0) {
            cell.setFloat(r);
            gLastCalcExpression[served] = keisan_in->Edit1->text();
            t.fieldByName("J_KAZU").setText(text);
        } else if (served == 1) {
            cell.setText(text);
            gLastCalcExpression[served] = keisan_in->Edit1->text();
            if (t.fieldByName("M_KAZU").editText().isEmpty()) {
                t.edit();
                t.fieldByName("M_KAZU").setText(text);
            }
        } else {
            cell.setText(text);
            gLastCalcExpression[served] = keisan_in->Edit1->text();
        }
    }
    if (grid->canFocus()) grid->setFocus();
    grid->setSelectedIndex(index + 1);
}
