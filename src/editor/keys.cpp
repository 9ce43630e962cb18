// Keyboard routing of the editor: function keys click the buttons of the row shown, Shift shows the second
// row, and Enter, Up and Down move between fields.
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/key_rules.h"
#include "ui/db_grid.h"
#include "ui/key.h"

namespace {

// F2 state of the three sheet grids DBGrid1..DBGrid3.
std::array<SheetGridState, 3> sheetGridStates(const TForm1& form) {
    std::array<SheetGridState, 3> states;
    for (int i = 0; i < 3; ++i) {
        auto* grid = dynamic_cast<ui::DbGrid*>(form.findComponent(QStringLiteral("DBGrid%1").arg(i + 1)));
        if (!grid) continue;
        states[i].focused = grid->focused();
        const int col = grid->selectedIndex();
        if (col >= 0 && col < grid->columns().count())
            states[i].selectedField = grid->columns()[col].fieldName();
    }
    return states;
}

}  // namespace

void TForm1::FormKeyDown(ui::Component*, int& key, ui::Shift) {
    const int code = key;
    // Asks only a print program this editor started; never waits for it.
    gPrintProcess.requestClose();

    if (code == ui::Key::f(2) && f2GoesToControl(ToolBar3->visible(), gEmptyNameCell, sheetGridStates(*this),
                                                 SB02->caption().isEmpty()))
        return;

    if (const int i = functionKeyIndex(code); i >= 0) {
        key = 0;
        if (ToolBar3->visible())
            keyRow[i]->click();
        else if (ToolBar1->visible())
            shiftRow[i]->click();
    }
    if (gArrowsMoveFocus != 0) {
        if (code == ui::Key::Up) {
            key = 0;
            Find_jump(false);
        } else if (code == ui::Key::Down) {
            key = 0;
            Find_jump(true);
        }
    }
    if (code == ui::Key::ShiftKey) {
        ToolBar1->setVisible(true);
        ToolBar3->setVisible(false);
    }
}

void TForm1::FormKeyUp(ui::Component*, int&, ui::Shift) {
    ToolBar3->setVisible(true);
    ToolBar1->setVisible(false);
}

void TForm1::FormKeyPress(ui::Component*, QChar& key) {
    if (key == QChar(ui::Key::Return) && gEnterMoves != 0) {
        key = QChar();
        Find_jump(true);
    }
}
