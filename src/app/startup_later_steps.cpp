#include "app/form1.h"

// The start-up after the tax rate: explanatory hints, the default grid layouts, the shared row 10001, the
// cover restored from M_1, the view, focus_move installed, the window maximised.
void TForm1::FormShowLaterSteps() {}
