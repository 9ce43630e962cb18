#pragma once

#include <QString>

namespace db {
class Dataset;
}

namespace sheets {

class SheetScreen;

// The computed fields of the row being calculated on a sheet table of the level: №, 見積金額, 実行金額,
// 粗利益, 利益率 and 科目. The summary table computes its amounts only while its page is shown (shownSheet 1)
// or gForceSheetCalc is 1; the others always. A row that cannot be calculated (a field missing) keeps what
// it got, and the failure goes to the screen's reportFailureLater: nothing is thrown into the fetch.
void calcSheetRow(db::Dataset& ds, int level, int shownSheet, SheetScreen& screen);

// The label of an account code on a sheet of the level; a null text for a blank cell.
QString accountLabel(int level, int kamoku, bool empty);

}  // namespace sheets
