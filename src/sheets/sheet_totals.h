#pragma once

#include <QString>

namespace sheets {

// The gross profit ("#,###") and profit rate ("#,##0.00%", empty unless the estimate total is above 0) shown
// beside a sheet's estimate and cost totals.
struct ProfitTexts {
    QString profit;
    QString rate;
};
ProfitTexts profitTexts(const QString& estimateTotal, const QString& costTotal);

}  // namespace sheets
