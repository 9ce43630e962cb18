#pragma once

namespace ui {
class Control;
}

// Program-wide values of the estimate register and the call-up list. One GUI thread uses them all.

// The answer of the overwrite-or-new dialog: 0 when a registration starts, -1 while the dialog shows (and
// when it was dismissed, or the stored estimate is locked), 1 overwrite, 2 store as new.
inline int gRegisterChoice = 0;
// 1 from the start of a registration until the estimate has been stored, then 0.
inline int gRegisterFailed = 0;

// 1 when the call-up list's template key was used; every showing and every search of the list clear it.
inline int gLoadAsTemplate = 0;
// The direction of the next title-click sort of the call-up list: 1 descending. Flipped at every click.
inline int gCallUpSortDesc = 0;
// 1 after the call-up list has been closed, 0 while it is shown.
inline int gCallUpClosed = 0;
// The filter field the call-up list's focus handler last treated as focused.
inline ui::Control* gCallUpLastFocused = nullptr;
