// Members of TForm1 for the rate change; included inside the class body by app/form1.h.

void SBS_09Click(ui::Component* sender);
