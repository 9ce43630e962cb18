#pragma once

#include <optional>

#include <QString>

// The cover's money block as plain arithmetic on the values its edits show. Every step reads the text the
// step before it wrote ("#,###"), so the figures are those the cover shows.
namespace cover {

// The code of "単価内税" (unit prices include the tax) in ComboBox3 and KU_TAX_K.
inline constexpr int kTaxInUnitPrices = 999;

// KU_TAX_K of a tax rounding text: "切り捨て" -1, "切り上げ" 1, "四捨五入" 2, "単価内税" 999; none otherwise.
std::optional<int> taxRoundingOf(const QString& text);
// MITU_KU of a status text: "営業中" 0, "受注" 1, "無効" -1, "請求書" -2; none otherwise.
std::optional<int> statusOf(const QString& text);

// An amount as the cover shows it: "#,###", empty for 0.
QString amountText(double value);
// A rate as the cover shows it: "#,##0.00".
QString percentText(double value);

struct ForwardInputs {
    double estimate = 0;    // E_KIN_01
    double discount = 0;    // E_KIN_02
    double nonTaxable = 0;  // the tax-exempt lines (0 when the whole revised total is taxable)
    double rate = 0;        // E_ZEI_RITU, percent
    double budget = 0;      // E_KIN_05
    int rounding = -1;      // RoundFraction mode of the tax
};

// The texts of E_KIN_00, E_KAZEI_KIN, E_KIN_03, E_KIN_04, E_ARARI and E_RIEKIRITU.
struct CoverFigures {
    QString revised, taxable, tax, total, profit, profitRate;
};

// From the estimate amount and the discount: revised total, taxable amount, tax cut to whole yen by the
// rounding, total, gross profit and profit rate (empty unless the revised total is above 0 and there is a
// budget).
CoverFigures forwardFigures(const ForwardInputs& in);

struct BackwardInputs {
    double estimate = 0;    // E_KIN_01
    double total = 0;       // E_KIN_04 as typed
    double nonTaxable = 0;  // the tax-exempt lines
    double rate = 0;        // E_ZEI_RITU, percent
    int rounding = -1;      // the box's code: -1, 1, 2 or 999
};

// The discount (E_KIN_02's text) that makes the forward calculation arrive near the typed total: the net of
// the taxed part of the total, with an allowance of 0, 0.9 or 0.5 yen for the rounding. Where no tax is in
// the total (unit prices include it, or the total does not exceed the exempt lines) the discount is the
// estimate amount less the total.
QString backwardDiscount(const BackwardInputs& in);

}  // namespace cover
