// The insertion of the lines handed over in BUSAI_SEL into the sheet shown, in front of the current line or
// after the last one (Button2, "部材取込", hidden). The sheet page decides the level of the new lines.
#include "db/table.h"
#include "editing/editing_globals.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"

void TForm1::Button2Click(ui::Component*) {
    gNoRecalc = 1;
    if (!DM2) return;
    const int level = DM2->screen().shownSheet();
    if (!level) return;
    db::Table& t = *DM2->sheetTable(level);
    // What the grid holds of the current line is stored first: the rebuild reads the sheet from its table.
    if (t.state() == db::DatasetState::Edit || t.state() == db::DatasetState::Insert) t.post();
    sheets::SheetScreen& screen = DM2->screen();
    screen.setGridVisible(level, false);

    sheets::InsertionPlace place;
    place.tableAtEnd = t.isEmpty() || t.eof();
    const int cnt = t.isEmpty() ? 0 : t.fieldByName("CNT").wholeNumber();
    place.point = place.tableAtEnd || gAppendAtEnd == 1 ? 999999 : cnt;
    place.current = cnt;
    gSavedRecNo = t.recNo();
    try {
        sheets::insertHandedOverLines(*DM2, level, place, gSavedRecNo);
    } catch (...) {
        screen.setGridVisible(level, true);
        gNoRecalc = 0;
        throw;
    }
    screen.setGridVisible(level, true);
}
