#include "editor/key_rules.h"

#include <cmath>

#include "ui/key.h"

int keyButtonWidth(int windowWidth) { return static_cast<int>(std::trunc(windowWidth / 12.2)); }

int lastKeyButtonWidth(int windowWidth) { return static_cast<int>(std::trunc(windowWidth / 12.25)); }

int functionKeyIndex(int key) { return key >= ui::Key::F1 && key <= ui::Key::F12 ? key - ui::Key::F1 : -1; }

bool f2GoesToControl(bool keyRowShown, int emptyNameCell, const std::array<SheetGridState, 3>& grids,
                     bool sb02CaptionEmpty) {
    if (keyRowShown && emptyNameCell == 1) return true;
    for (const SheetGridState& g : grids)
        if (g.focused && g.selectedField != QLatin1String("NAME01") &&
            g.selectedField != QLatin1String("NAME02"))
            return true;
    for (const SheetGridState& g : grids)
        if (g.focused && sb02CaptionEmpty) return true;
    return false;
}
