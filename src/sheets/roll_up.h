#pragma once

class TDM2;

// The arithmetic of the write-backs: subtotal groups of a sheet and the roll-up of amounts into the parent
// lines and the subtotal rows of M_2W. Each runs its statements on the data module's local queries and
// leaves the committing to the write-back that calls it.
namespace sheets {

// The sheet table's lines other than subtotal rows get their amounts by the amount rule. On the breakdown and
// detail sheets (followQuantity) a line without a check or change date first takes its estimate quantity as
// cost quantity, as the write-back stores it, so the sums below are the sums of the stored amounts.
void settleSheetAmounts(TDM2& dm, int level, bool followQuantity);

// Every line of the sheet table takes the G_MODE of the nearest subtotal row below it (0 below the last), and
// each subtotal row the sums of its group. A sheet without subtotal rows keeps its G_MODE values.
void numberSubtotalGroups(TDM2& dm, int level);

// The detail lines of the breakdown line (L, M) of M_2W summed into that line (created "集計" when missing)
// and into its summary line, then the breakdown-level and summary-level subtotal rows of M_2W.
void rollUpDetailLines(TDM2& dm, int largeCode, int middleCode);

// The breakdown lines of the summary line L summed into it (created "内訳" when missing), with quantity 1,
// unit "式" and the account mark where missing; empty lines purged; the summary-level subtotal rows.
void rollUpBreakdown(TDM2& dm, int largeCode);

// Prepares the roll-ups' statements, for every level, ahead of their first run.
void prepareRollUpAhead(TDM2& dm);

// Removes lines of every level without names, prices and quantities from M_2W (and, when the unit counts,
// without a unit).
void purgeEmptyLines(TDM2& dm, bool unitCounts);

}  // namespace sheets
