#pragma once

class TDM2;

// Sheet take-in: empties one sheet table and fills it anew from M_2W, numbers its rows CNT 1..n, shows its
// totals, reopens the table and places its cursor. A take-in never writes M_2W.
namespace sheets {

// All summary lines of M_2W into M_2W1, one row per L_KUBUN with the group's largest values and the line's
// amounts recomputed.
void takeInSummary(TDM2& dm);
// The breakdown lines of the summary row current in IBT_01 into M_2W2; refuses a subtotal parent.
void takeInBreakdown(TDM2& dm);
// The detail lines of the breakdown row current in IBT_02 into M_2W3; refuses subtotal parents.
void takeInDetail(TDM2& dm);

// The rebuild of M_2W2 from M_2W for the summary line L, without flags, totals or cursor moves.
void fillBreakdownSheet(TDM2& dm, int largeCode);

}  // namespace sheets
