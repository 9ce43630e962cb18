// Key-row commands of the estimate sheets.
#include "app/form1.h"
#include "sheets/dm2.h"
#include "sheets/subtotal_rows.h"

void TForm1::SB06Click(ui::Component*) {}

void TForm1::SBS_07Click(ui::Component*) { sheets::subtotalRow(*DM2); }
