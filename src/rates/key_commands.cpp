// Key-row commands of the rate change.
#include "app/form1.h"

void TForm1::SBS_09Click(ui::Component*) {}
