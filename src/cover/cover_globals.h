#pragma once

// Program-wide values of the cover. One GUI thread uses them all.

// Tax rounding of the cover in the codes of KU_TAX_K: -1 toward zero, 1 away from zero, 2 half away from
// zero, 999 unit prices include the tax. The calculations and the cover save set it from ComboBox3.
inline int gTaxRounding = -1;
// The sum of the tax-exempt lines found by the last calculation that looked them up.
inline double gNonTaxableSum = 0;
