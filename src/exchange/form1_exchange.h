// Members of TForm1 for estimate exchange and the print hand-off; included inside the class body by
// app/form1.h.

void SB11Click(ui::Component* sender);

// Transfer files: "→　見積転送" and "→　見積取込" in the file menu, and the hidden grid over DM2's IBQ_W
// whose records the grid export writes.
ui::MenuItem *N32 = nullptr, *N31 = nullptr;
ui::DbGrid* DBGrid_FB = nullptr;
db::DataSource* DS_FB = nullptr;
void buildTransferFiles();
void N32Click(ui::Component* sender);
void N31Click(ui::Component* sender);
// The lines-file import: M_2W replaced by the lines file of the cover's estimate number. Bound to no control.
void XT1Click(ui::Component* sender);
