#pragma once

class TDM2;

namespace sheets {

// The new-row event of a sheet table: the new line is stored by SQL at once (next CNT, next level number,
// the parents' level numbers) and the table reopened on it, so no new line is ever edited in memory.
void storeNewSheetRow(TDM2& dm, int level);

}  // namespace sheets
