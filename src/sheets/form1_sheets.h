// Members of TForm1 for the estimate sheets; included inside the class body by app/form1.h.

// The sheet grids of the summary, breakdown and detail pages (TabSheet2..TabSheet4).
ui::DbGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr;
// The totals under each grid: estimate total, cost total (実行予算), gross profit and profit rate.
ui::Panel *Panel_total1 = nullptr, *Panel_total2 = nullptr, *Panel_total3 = nullptr;
ui::Edit *E_KIN_MITU1 = nullptr, *E_KIN_MITU2 = nullptr, *E_KIN_MITU3 = nullptr;
ui::Edit *E_KIN_JITU1 = nullptr, *E_KIN_JITU2 = nullptr, *E_KIN_JITU3 = nullptr;
ui::Edit *E_KIN_ARARI1 = nullptr, *E_KIN_ARARI2 = nullptr, *E_KIN_ARARI3 = nullptr;
ui::Edit *E_KIN_RITU1 = nullptr, *E_KIN_RITU2 = nullptr, *E_KIN_RITU3 = nullptr;

// Hidden commands other handlers click: take-ins, write-backs and the row recalculation.
ui::SpeedButton *SpeedButton9 = nullptr, *SpeedButton16 = nullptr, *SpeedButton18 = nullptr;
ui::SpeedButton *SpeedButton12 = nullptr, *SpeedButton15 = nullptr, *SpeedButton17 = nullptr;
ui::Button* Button1 = nullptr;

// Creates the sheet pages' controls on TabSheet2 to TabSheet4.
void buildSheetPages();

void SpeedButton9Click(ui::Component* sender);
void SpeedButton16Click(ui::Component* sender);
void SpeedButton18Click(ui::Component* sender);
void SpeedButton12Click(ui::Component* sender);
void SpeedButton15Click(ui::Component* sender);
void SpeedButton17Click(ui::Component* sender);
void Button1Click(ui::Component* sender);
void E_KIN_MITU1Change(ui::Component* sender);
void E_KIN_MITU2Change(ui::Component* sender);
void E_KIN_MITU3Change(ui::Component* sender);

void SB06Click(ui::Component* sender);
void SBS_07Click(ui::Component* sender);
