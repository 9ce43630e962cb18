#pragma once

class TDM2;

// The clipboard of the row commands: the table M_2X2 holds the lines cut or copied, CNT their order from 1.
// A cut line keeps its level numbers, so the lines below it in M_2W belong to it again where it is pasted; a
// copied line has none, and KAISOU_COPY (CNT, L_KUBUN, M_KUBUN, S_KUBUN) records the levels of the line it
// was copied from, so a paste copies that line's lines below.
namespace editing {

// KAISOU_COPY created when it is missing (a schema statement: call it outside an atomic scope).
void ensureSourceTable(TDM2& dm);

// The clipboard and the source records emptied (no "COMMIT").
void clearClipboard(TDM2& dm);

// The sheet line with the CNT put into the clipboard at place clipCnt with every column as stored; a cut
// keeps its level numbers (empty ones as 0), a copy leaves them null and records them in KAISOU_COPY.
void clipLine(TDM2& dm, int level, int sourceCnt, int clipCnt, bool keepLevels);

bool clipboardEmpty(TDM2& dm);

// The clipboard lines put into the sheet of the level at the position (the CNT of the line at the cursor,
// 9999 at the end of the sheet), the sheet renumbered 1..n without blank lines, the subtrees of copied lines
// copied and those of lines moved under another parent moved in M_2W, the clipboard emptied. One atomic step:
// a failure leaves sheet, clipboard and M_2W as they were. The sheet table is opened again on recNo.
void pasteClipboard(TDM2& dm, int level, int clipboardLevel, int position, int recNo);

}  // namespace editing
