#pragma once

#include <QString>

// Program-wide values of the shared helpers. One GUI thread uses them all.

// Button set of the next message box showing: 0 a notice with "ＯＫ", 1 a question with yes and no (no is
// the default). Nothing resets it; every caller sets it before every showing.
inline int gMessageKind = 0;

// Grid text export settings; callers set all three before each export.
inline int gExportHeader = 1;  // 1: the next export writes a title line, then sets this to 0
inline int gExportComma = 1;   // 1: "," between values, otherwise a TAB
inline int gExportQuote = 1;   // 1: every value in double quotes, otherwise bare

// The calculator's answer after result 1: 0 no answer, 0.00001 an answer of 0, else the answer.
inline double gCalcResult = 0;
// The calculator line's text when it was shown; Escape brings it back.
inline QString gCalcStartText;

// Folder that the form layout file is written into; empty or no folder means the current folder.
inline QString gProgramFolder;
