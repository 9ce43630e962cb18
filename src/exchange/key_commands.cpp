// Key-row commands of the print hand-off.
#include "app/form1.h"

void TForm1::SB11Click(ui::Component*) { printEstimate(); }
