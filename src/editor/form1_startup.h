// Members of TForm1 for the start-up's database work; included inside the class body by editor/form1.h.

// FormShow's steps up to the tax rate. An error in a step without a guard of its own propagates.
void openDatabases();
// The steps of the start-up that follow the tax rate: hints, grid layouts, the cover restored from M_1,
// the view and the window state.
void FormShowLaterSteps();
// A start-up that cannot finish: both databases disconnected, the error shown, the editor closed. The close
// then saves nothing (gStartupComplete stays false).
void abandonStartup(const std::exception& error);

