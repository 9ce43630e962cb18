// Members of TForm1 for the estimate sheets; included inside the class body by editor/form1.h.

// The sheet grids of the summary, breakdown and detail pages (TabSheet2..TabSheet4).
ui::DbGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr;
// The totals under each grid: estimate total, cost total (実行予算), gross profit and profit rate.
ui::Panel *Panel_total1 = nullptr, *Panel_total2 = nullptr, *Panel_total3 = nullptr;
// The current line's fields under each sheet grid (a cost figure: the estimate view hides it).
ui::Panel *Pane_05 = nullptr, *Panel24 = nullptr, *Panel25 = nullptr;
ui::Edit *E_KIN_MITU1 = nullptr, *E_KIN_MITU2 = nullptr, *E_KIN_MITU3 = nullptr;
ui::Edit *E_KIN_JITU1 = nullptr, *E_KIN_JITU2 = nullptr, *E_KIN_JITU3 = nullptr;
ui::Edit *E_KIN_ARARI1 = nullptr, *E_KIN_ARARI2 = nullptr, *E_KIN_ARARI3 = nullptr;
ui::Edit *E_KIN_RITU1 = nullptr, *E_KIN_RITU2 = nullptr, *E_KIN_RITU3 = nullptr;

// The header of each sheet page: the cover's customer and construction name, written by the cover.
ui::Panel *Panel_head2 = nullptr, *Panel_head3 = nullptr, *Panel_head4 = nullptr;
ui::Edit *E_TOKUISAKI_NAME2 = nullptr, *E_TOKUISAKI_NAME3 = nullptr, *E_TOKUISAKI_NAME4 = nullptr;
ui::Edit *E_KOUJI_NAME2 = nullptr, *E_KOUJI_NAME3 = nullptr, *E_KOUJI_NAME4 = nullptr;
// The parent lines above the breakdown grid (the summary line) and the detail grid (the summary and the
// breakdown line): name and number, and a navigator over the parent's sheet table.
ui::Panel *Panel_parent3 = nullptr, *Panel_parent4 = nullptr;
ui::DbEdit *DBEdit2 = nullptr, *DBEdit5 = nullptr;   // breakdown page: summary line
ui::DbEdit *DBEdit1 = nullptr, *DBEdit3 = nullptr;   // detail page: summary line
ui::DbEdit *DBEdit71 = nullptr, *DBEdit4 = nullptr;  // detail page: breakdown line
ui::DbNavigator *DBNavigator1 = nullptr, *DBNavigator4 = nullptr, *DBNavigator3 = nullptr;
// Usage notes of the summary, breakdown and detail pages.
ui::Memo *Memo1 = nullptr, *Memo2 = nullptr, *Memo3 = nullptr;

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

// The sheet pages shown: the sheet left written back, the keys and menus of the page, its sheet taken in.
void TabSheet2Show(ui::Component* sender);
void TabSheet3Show(ui::Component* sender);
void TabSheet4Show(ui::Component* sender);
// The focus entered a sheet page: the write-backs run again.
void TabSheet2Enter(ui::Component* sender);
void TabSheet3Enter(ui::Component* sender);
void TabSheet4Enter(ui::Component* sender);
// Shared by the three sheet grids.
void DBGrid1Enter(ui::Component* sender);
void DBGrid1Exit(ui::Component* sender);

// Parent navigation: before a navigator moves, the sheet shown is written back; after it, the child sheets
// are taken in for the new parent.
void DBNavigator1BeforeAction(ui::Component* sender, ui::NavButton button);
void DBNavigator3BeforeAction(ui::Component* sender, ui::NavButton button);
void DBNavigator4BeforeAction(ui::Component* sender, ui::NavButton button);
void DBNavigator1Click(ui::Component* sender, ui::NavButton button);
void DBNavigator3Click(ui::Component* sender, ui::NavButton button);
void DBNavigator4Click(ui::Component* sender, ui::NavButton button);
// Another parent picked from a list: the summary line on the breakdown page (DBEdit2, DBEdit5) and on the
// detail page (DBEdit1, DBEdit3), the breakdown line on the detail page (DBEdit71, DBEdit4).
void DBEdit2DblClick(ui::Component* sender);
void DBEdit1DblClick(ui::Component* sender);
void DBEdit71DblClick(ui::Component* sender);

// F6: down one level. Shift+F7 (and the menu item "小計行　挿入", which clicks it): the subtotal row.
void SB06Click(ui::Component* sender);
void SBS_07Click(ui::Component* sender);
