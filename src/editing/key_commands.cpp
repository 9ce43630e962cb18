// Key-row commands of row and grid editing.
#include "app/form1.h"

void TForm1::SB07Click(ui::Component*) {}

void TForm1::SB08Click(ui::Component*) {}

void TForm1::SBS_06Click(ui::Component*) {}

void TForm1::SBS_08Click(ui::Component*) {}

void TForm1::SBS_12Click(ui::Component*) {}
