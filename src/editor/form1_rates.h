// Members of TForm1 for the rate change; included inside the class body by editor/form1.h.

ui::MenuItem* N7 = nullptr;  // "掛け率変更" in the edit menu

// Adds N7 to the edit menu; runs after the row editing has built it.
void buildRateChange();
void SBS_09Click(ui::Component* sender);
void N7Click(ui::Component* sender);
