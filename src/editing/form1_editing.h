// Members of TForm1 for row and grid editing; included inside the class body by app/form1.h.

void SB04Click(ui::Component* sender);
void SB07Click(ui::Component* sender);
void SB08Click(ui::Component* sender);
void SB10Click(ui::Component* sender);
void SBS_04Click(ui::Component* sender);
void SBS_05Click(ui::Component* sender);
void SBS_06Click(ui::Component* sender);
void SBS_08Click(ui::Component* sender);
void SBS_10Click(ui::Component* sender);
void SBS_11Click(ui::Component* sender);
void SBS_12Click(ui::Component* sender);
