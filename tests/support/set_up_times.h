#pragma once

namespace testsupport {

// With TAKUMO_SET_UP_TIMES naming a file, every test appends one line to it when it ends:
//   <fixture> <suite.test> <set-up ms> <set-up processor ms> <whole ms>
// The set-up runs from the test's start to its fixture's last setUpDone(); a test whose fixture calls none
// is written with the fixture "-" and its whole time as the set-up. scripts/set-up-times reads the file.
void recordSetUpTimes();

// Called by a fixture at the end of its set-up.
void setUpDone(const char* fixture);

}  // namespace testsupport
