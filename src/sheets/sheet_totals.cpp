#include "sheets/sheet_totals.h"

#include "common/number_text.h"
#include "os/numbers.h"

namespace sheets {

ProfitTexts profitTexts(const QString& estimateTotal, const QString& costTotal) {
    const double e = TextToNumber(estimateTotal);
    const double c = TextToNumber(costTotal);
    ProfitTexts t;
    t.profit = text::formatFloat(QStringLiteral("#,###"), e - c);
    if (e > 0) t.rate = text::formatFloat(QStringLiteral("#,##0.00%"), (e - c) / e * 100);
    return t;
}

}  // namespace sheets
