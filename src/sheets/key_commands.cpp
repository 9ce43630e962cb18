// Key-row commands of the estimate sheets.
#include "app/form1.h"

void TForm1::SB06Click(ui::Component*) {}

void TForm1::SBS_07Click(ui::Component*) {}
