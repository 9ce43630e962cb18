// Members of TForm1 for the estimate register and call-up; included inside the class body by app/form1.h.

void SB03Click(ui::Component* sender);
void SBS_01Click(ui::Component* sender);
void SBS_02Click(ui::Component* sender);
void SBS_03Click(ui::Component* sender);
