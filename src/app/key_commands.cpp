// Key-row commands of the application shell.
#include "app/form1.h"

void TForm1::SB01Click(ui::Component*) {}

void TForm1::SB05Click(ui::Component*) {}

void TForm1::SB09Click(ui::Component*) {}

void TForm1::SB12Click(ui::Component*) {}
