// Members of TForm1 for the estimate sheets; included inside the class body by app/form1.h.

// Creates the sheet pages' controls on TabSheet2 to TabSheet4.
void buildSheetPages();

void SB06Click(ui::Component* sender);
void SBS_07Click(ui::Component* sender);
