// Key-row commands of the print hand-off.
#include "editor/form1.h"

void TForm1::SB11Click(ui::Component*) { printEstimate(); }
