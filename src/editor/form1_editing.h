// Members of TForm1 for row and grid editing; included inside the class body by editor/form1.h.

// The edit menu "編集 &C" with its row items, on the editor's main menu.
ui::MenuItem* MenuItem1 = nullptr;
ui::MenuItem *N37 = nullptr, *Cut1 = nullptr, *Copy1 = nullptr, *N6 = nullptr, *N25 = nullptr,
             *Delete1 = nullptr, *N4 = nullptr, *N13 = nullptr;
// Hidden commands: the calculator for the number cell of the sheet grid shown; the insertion of the lines
// handed over in BUSAI_SEL at the current line ("部材取込").
ui::Button* Button13 = nullptr;
ui::Button* Button2 = nullptr;
// Hidden: F12 on a sheet page reads lines from a comma- or TAB-delimited file ("ファイル読込").
ui::Button* Button19 = nullptr;
// "数量０削除 &0" on the summary, breakdown and detail pages.
ui::SpeedButton *SpeedButton11 = nullptr, *SpeedButton10 = nullptr, *SpeedButton6 = nullptr;
// Hidden, read-only: KU_S_KETA of the current summary line (summary page) and breakdown line (breakdown
// page); a subtotal line makes the grids below it read-only.
ui::DbEdit *DBE_S_KETA = nullptr, *DBE_S_KETA_2 = nullptr;

// Creates the edit menu and the hidden calculator command, and wires the sheet grids' key, click and column
// events; runs after the sheet pages are built.
void buildEditing();
// The zero-quantity keys on the totals bars of the three sheet pages.
void buildZeroQuantityKeys();

void SB04Click(ui::Component* sender);
void SB07Click(ui::Component* sender);
void SB08Click(ui::Component* sender);
// The cover's F8: the estimate prices of the lines taken from a stored estimate picked in the search.
void takePastPrices();
void SB10Click(ui::Component* sender);
void SBS_04Click(ui::Component* sender);
void SBS_05Click(ui::Component* sender);
void SBS_06Click(ui::Component* sender);
void SBS_08Click(ui::Component* sender);
void SBS_10Click(ui::Component* sender);
void SBS_11Click(ui::Component* sender);
void SBS_12Click(ui::Component* sender);

void Cut1Click(ui::Component* sender);
void Copy1Click(ui::Component* sender);
void N6Click(ui::Component* sender);
void N25Click(ui::Component* sender);
void Delete1Click(ui::Component* sender);
void N13Click(ui::Component* sender);
void Button13Click(ui::Component* sender);
void Button2Click(ui::Component* sender);
void Button19Click(ui::Component* sender);
// Deleting the zero-quantity lines of the summary, breakdown and detail sheets.
void SpeedButton11Click(ui::Component* sender);
void SpeedButton10Click(ui::Component* sender);
void SpeedButton6Click(ui::Component* sender);
// F10 on a sheet page: the sheet of the level written to a file the user names.
void exportSheet(int level);

void DBGrid1KeyPress(ui::Component* sender, QChar& key);
void DBGrid1KeyDown(ui::Component* sender, int& key, ui::Shift shift);
void DBGrid1CellClick(ui::Component* sender, ui::GridColumn& column);
void DBGrid1ColExit(ui::Component* sender);
void DBGrid1DblClick(ui::Component* sender);
// The supplier of the line of the sheet shown picked, and handed to the lines below a line priced from them.
void pickSupplier(db::Table& t, int level);
// The work type, material or unit picked into the line, or materials inserted at a nameless line, by the
// double-clicked column ("№", TAN, NAME01, NAME02); other columns do nothing.
void pickIntoLine(ui::DbGrid& grid, db::Dataset& t, int level, const QString& column);
void DBGrid1ColEnter(ui::Component* sender);
// Lines with a change date, else a check date, drawn in their colours with black text.
void DBGrid1DrawColumnCell(ui::Component* sender, ui::Canvas& canvas, const QRect& rect, int dataCol,
                           ui::GridColumn& column, ui::GridDrawState state);
void DBGrid2DrawColumnCell(ui::Component* sender, ui::Canvas& canvas, const QRect& rect, int dataCol,
                           ui::GridColumn& column, ui::GridDrawState state);
void DBGrid3DrawColumnCell(ui::Component* sender, ui::Canvas& canvas, const QRect& rect, int dataCol,
                           ui::GridColumn& column, ui::GridDrawState state);
void DBE_S_KETAChange(ui::Component* sender);
void DBE_S_KETA_2Change(ui::Component* sender);
void DBGrid1MouseMove(ui::Component* sender);
void DBGrid1MouseEnter(ui::Component* sender);
// A usage note entered (clicked) gives the focus to its page's grid and hides itself.
void Memo1Enter(ui::Component* sender);
void Memo2Enter(ui::Component* sender);
void Memo3Enter(ui::Component* sender);
void leaveMemo(ui::Memo* memo, ui::DbGrid* grid);
void TabSheet1Enter(ui::Component* sender);
void TabSheet2Hide(ui::Component* sender);
void TabSheet3Hide(ui::Component* sender);
void TabSheet4Hide(ui::Component* sender);

// The sheet grid of a level (1 summary, 2 breakdown, 3 detail), or null.
ui::DbGrid* sheetGrid(int level) const;
// The face-to-face mode shown on (the estimate view, the cost figures hidden, F7, F8, F9 and Shift+F8 off) or
// off (the line-detail panels shown, the keys on, the cost figures left hidden until F9).
void showFaceToFace(bool on);
