// Members of TForm1 for the rate change; included inside the class body by editor/form1.h.

ui::MenuItem* N7 = nullptr;  // "掛け率変更" in the edit menu

// Adds N7 to the edit menu; runs after the row editing has built it.
void buildRateChange();
void SBS_09Click(ui::Component* sender);
void N7Click(ui::Component* sender);
// After the dialog: the summary lines' totals into the cover's estimate total and execution budget, and the
// cover calculation.
void carryTotalsToCover();
// After the dialog on the summary page (or the breakdown page): the page below shown and the page again, so
// the sheets are taken in anew from M_2W.
void takeSheetsInAnew(bool fromSummary);
