// Members of TForm1 for estimate exchange and the print hand-off; included inside the class body by
// app/form1.h.

void SB11Click(ui::Component* sender);
