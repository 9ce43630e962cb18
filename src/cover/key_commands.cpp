// Key-row commands of the cover.
#include "app/form1.h"

void TForm1::SB02Click(ui::Component*) {
    if (PageControl1->activePage() != TabSheet1) sheetRowLookup();
}
