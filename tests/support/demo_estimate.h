#pragma once

class TDM2;

// A small demo estimate in the sheet lines: 外構工事 (土工事 and 舗装工事), 仮設工事 and 諸経費, the parents
// carrying the sums of their children; on the detail sheet of 土工事 one line is checked and one changed, so
// their colours show.
void addDemoEstimate(TDM2& dm);
