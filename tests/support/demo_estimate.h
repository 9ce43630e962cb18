#pragma once

class TDM2;

// A small demo estimate in the sheet lines: 外構工事 (土工事 and 舗装工事), 仮設工事 and 諸経費, the parents
// carrying the sums of their children; on the detail sheet of 土工事 one line is checked and one changed, so
// their colours show.
// moreLines adds that many lines of 床掘り to the detail of 土工事 (and their sums to its parents), for a
// sheet longer than its grid shows.
void addDemoEstimate(TDM2& dm, int moreLines = 0);
