#include "app/form1.h"

void TForm1::FormShow(ui::Component*) {}

void TForm1::focus_move() {}
