// Key-row commands of the estimate sheets: F6 down one level, the subtotal row.
#include "db/table.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/subtotal_rows.h"

namespace {

// Subtotal rows of older data carry this text instead of the subtotal mark.
const QString kOldSubtotalLabel = QStringLiteral(u"***　小　　計　***");

int whole(const db::Table& t, const char* field) { return t.fieldByName(field).wholeNumber(); }

void takeContext(const db::Table& line) {
    gContextLargeCode = whole(line, "BL_KUBUN");
    gContextMiddleCode = whole(line, "BM_KUBUN");
}

// A line one can go down from: no subtotal row, and a name or a specification.
bool hasChildrenPlace(const db::Table& line) {
    return whole(line, "KU_S_KETA") > -999 && (!line.fieldByName("NAME01").asString().isEmpty() ||
                                               !line.fieldByName("NAME02").asString().isEmpty());
}

}  // namespace

void TForm1::SB06Click(ui::Component*) {
    if (!DM2) return;
    TDM2& dm = *DM2;
    db::Table& summary = *dm.IBT_01;
    db::Table& breakdown = *dm.IBT_02;
    gNoRecalc = 1;
    const ui::TabSheet* page = PageControl1->activePage();
    if (page == TabSheet2 && summary.fieldByName("NAME02").asString() == kOldSubtotalLabel) return;
    if (page == TabSheet3 && breakdown.fieldByName("NAME02").asString() == kOldSubtotalLabel) return;
    if (page == TabSheet4) return;
    if (page == TabSheet2) takeContext(summary);
    if (page == TabSheet3) takeContext(breakdown);

    if (page == TabSheet1) {
        PageControl1->setActivePage(TabSheet2);
        DBGrid1->setSelectedIndex(1);
    } else if (page == TabSheet2) {
        if (!hasChildrenPlace(summary)) {
            dm.screen().notice(QStringLiteral(u"集計表項目がありません。"));
            return;
        }
        PageControl1->setActivePage(TabSheet3);
        DBGrid2->setSelectedIndex(1);
        takeContext(summary);
    } else if (page == TabSheet3) {
        if (!hasChildrenPlace(breakdown)) {
            dm.screen().notice(QStringLiteral(u"内訳書項目がありません。"));
            return;
        }
        PageControl1->setActivePage(TabSheet4);
        DBGrid3->setSelectedIndex(1);
        takeContext(breakdown);
    }
    gNoRecalc = 0;
}

void TForm1::SBS_07Click(ui::Component*) { sheets::subtotalRow(*DM2); }
