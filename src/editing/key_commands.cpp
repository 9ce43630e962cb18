// Key-row commands of row and grid editing.
#include "app/form1.h"

void TForm1::SB07Click(ui::Component*) {}

void TForm1::SB08Click(ui::Component*) {
    // F8 reaches the key whatever its state; the face-to-face mode disables it.
    if (!SB08->enabled()) return;
    if (PageControl1->activePage() == TabSheet1) {
        if (SB08->caption() == QStringLiteral(u"過去単価")) takePastPrices();
        return;
    }
}

void TForm1::SBS_06Click(ui::Component*) {}

void TForm1::SBS_08Click(ui::Component*) {}

void TForm1::SBS_12Click(ui::Component*) {}
