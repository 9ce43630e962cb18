// Members of TForm1 for estimate exchange and the print hand-off; included inside the class body by
// editor/form1.h.

// The print command "印　刷" (F11, and "印刷 &P" on every page): the sheets written back, the cover
// recomputed, the offer to register, the number file, the print date, the local copy of the stored estimate,
// the cover saved and the print program started; the focus back on the cover's year.
void SB11Click(ui::Component* sender);
void Print1Click(ui::Component* sender);
// The focus coming into the cover panel from outside: the print program asked to close, the year field
// focused with focus_move installed.
void Pane_01Enter(ui::Component* sender);
void wirePrintHooks();
void printEstimate();
// The steps of the print command from the offer to register to the cover saved, with gFocusHold 1; true
// when the print program may start.
bool handOverForPrinting();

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
