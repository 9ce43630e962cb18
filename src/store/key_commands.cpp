// Key-row commands of the estimate register and call-up.
#include "app/form1.h"

void TForm1::SB03Click(ui::Component*) {}

void TForm1::SBS_01Click(ui::Component*) {}

void TForm1::SBS_02Click(ui::Component*) {}

void TForm1::SBS_03Click(ui::Component*) {}
