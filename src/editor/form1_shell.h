// Members of TForm1 for the editor shell (start-up completion, views, cover page, shut-down, sibling
// programs, hints); included inside the class body by editor/form1.h.

// The main menu: the entries of the bar but the edit menu (MenuItem1, built with the editing between the file
// and tool menus) and the items of the shell. Other subsystems add their items under these entries.
ui::MainMenu* MainMenu1 = nullptr;
ui::MenuItem *File1 = nullptr, *He1 = nullptr, *Print1 = nullptr, *Help1 = nullptr;
ui::MenuItem *N16 = nullptr, *N5 = nullptr;
ui::MenuItem *CAD1 = nullptr, *N3 = nullptr, *N8 = nullptr, *N10 = nullptr, *N9 = nullptr, *N11 = nullptr,
             *TAX_HENKOU = nullptr;
ui::MenuItem *N26 = nullptr, *N17 = nullptr, *HPQA1 = nullptr, *N12 = nullptr;

// The menu bar with its file menu, before the edit menu is added.
void buildMenuBar();
// The tool, print and help menus, and the wiring of the shell's handlers: the cover page's show and hide, the
// close, the cover keys of the sibling programs.
void buildShell();

// Views (F9): the cost figures shown or hidden, a layout file loaded into the three sheet grids.
void setCostFiguresVisible(bool visible);
void loadGridLayouts(const QString& fileName, bool fromDetail);
// Stores the text typed into a cell of the sheet grid showing and not yet stored, as a step to the next column
// does: a layout load detaches the grids, which closes the cell's editor. A text the field refuses throws with
// nothing changed and stays in the cell.
void storePendingCellText();

// Hints: the hint switch of the cover edits and the material picker (on unless hintsOff).
void applyHintSwitch(bool hintsOff);

// The cover page.
void TabSheet1Show(ui::Component* sender);
void TabSheet1Hide(ui::Component* sender);
// Puts the focus on the cover's year field with focus_move installed and NEN01 the field it highlights; the
// long form leaves the customer field first (its exit handler runs).
void focusYearField(bool longForm);
// The same, only while the cover is the active page.
void coverFocusReset(bool longForm);
// The cover's estimate total and execution budget from the summary lines of M_2W; E_KIN_01's change handler
// runs the cover calculation when the total changes.
void coverTotalsFromLines();

// Shut-down.
void FormClose(ui::Component* sender, ui::CloseAction& action);
void N5Click(ui::Component* sender);
bool shutDown_ = false;

// Sibling programs, help and dialogs.
void SpeedButton19Click(ui::Component* sender);
void SpeedButton20Click(ui::Component* sender);
void SpeedButton21Click(ui::Component* sender);
void SpeedButton22Click(ui::Component* sender);
void SpeedButton24Click(ui::Component* sender);
void SpeedButton25Click(ui::Component* sender);
void SpeedButton26Click(ui::Component* sender);
void N3Click(ui::Component* sender);
void HPQA1Click(ui::Component* sender);
void N12Click(ui::Component* sender);
void N17Click(ui::Component* sender);
void N26Click(ui::Component* sender);
// A master editor: the shared transaction ended (so it later sees the master's changes), then started.
void startMasterEditor(const QString& file);

// Start-up completion (FormShowLaterSteps): the hints and defaults, the cover left by the last run, the view,
// the shared settings row, the totals, the lock state, the focus and the maximised window.
void startupDefaults();
// Empties every plain edit of the editor in component order; each change runs its edit's change handler.
void emptyPlainEdits();
// The cover of the last run from M_1; the branch code it kept, when it has one (its name is looked up on the
// shared database apart).
std::optional<int> restoreCoverFromM1();
void restoreView();
void showLockState();
// The close's saves: hint switch, sheets written back, totals, cover, snapshot of the lines.
void saveOnClose();
