#pragma once

#include <array>

#include <QString>

// The rules of the editor's function-key bar, apart from the controls they act on.

// Width of a key button (and its legend label) in a window `windowWidth` pixels wide; the last buttons of
// the two command rows are a little narrower.
int keyButtonWidth(int windowWidth);
int lastKeyButtonWidth(int windowWidth);

// Position (0..11) of a function key, or -1 for any other key.
int functionKeyIndex(int key);

// What F2 meets in one sheet grid.
struct SheetGridState {
    bool focused = false;
    QString selectedField;  // field name of the grid's selected column
};

// True when F2 is left to the focused control instead of clicking a key button.
bool f2GoesToControl(bool keyRowShown, int emptyNameCell, const std::array<SheetGridState, 3>& grids,
                     bool sb02CaptionEmpty);
