#include "cover/cover_amounts.h"

#include "common/number_text.h"
#include "os/numbers.h"

namespace cover {

namespace {

struct Named {
    const char16_t* text;
    int code;
};

const Named kRoundings[] = {
    {u"切り捨て", -1}, {u"切り上げ", 1}, {u"四捨五入", 2}, {u"単価内税", kTaxInUnitPrices}};
const Named kStatuses[] = {{u"営業中", 0}, {u"受注", 1}, {u"無効", -1}, {u"請求書", -2}};

template <std::size_t N>
std::optional<int> codeOf(const Named (&table)[N], const QString& text) {
    for (const Named& n : table)
        if (text == QStringView(n.text)) return n.code;
    return std::nullopt;
}

// The value an amount text shows.
double shown(const QString& amount) { return TextToNumber(amount); }

}  // namespace

std::optional<int> taxRoundingOf(const QString& text) { return codeOf(kRoundings, text); }
std::optional<int> statusOf(const QString& text) { return codeOf(kStatuses, text); }

QString amountText(double value) { return text::formatFloat(QStringLiteral("#,###"), value); }
QString percentText(double value) { return text::formatFloat(QStringLiteral("#,##0.00"), value); }

CoverFigures forwardFigures(const ForwardInputs& in) {
    CoverFigures f;
    f.revised = amountText(in.estimate - in.discount);
    const double revised = shown(f.revised);
    f.taxable = amountText(revised - in.nonTaxable);
    // The product first, then the division, as the tax is figured by hand.
    f.tax = amountText(RoundFraction(shown(f.taxable) * in.rate / 100, in.rounding, -1));
    f.total = amountText(revised + shown(f.tax));
    f.profit = amountText(revised - in.budget);
    if (revised > 0 && in.budget != 0) f.profitRate = percentText((revised - in.budget) / revised * 100);
    return f;
}

QString backwardDiscount(const BackwardInputs& in) {
    const double taxed = in.total - in.nonTaxable;
    if (taxed <= 0 || in.rounding == kTaxInUnitPrices) return amountText(in.estimate - in.total);
    const double contained = taxed - taxed / (1 + in.rate / 100);
    const double allowance = in.rounding == 2 ? 0.5 : in.rounding == 1 ? 0.9 : 0;
    const double net = taxed - (contained + allowance);
    return amountText(in.estimate - in.nonTaxable - net);
}

}  // namespace cover
