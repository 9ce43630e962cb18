#pragma once

#include <QString>

// Program-wide values of the material picker. The context at which it opens is gContextLargeCode and
// gContextMiddleCode (sheets/sheet_globals.h); gProgramFolder is the shared helpers' (common/globals.h).
// One GUI thread uses them all; zero or empty when the process starts, never stored.

// The level the user works in: 1 large work types, 2 middle work types, 3 materials; 0 until a list or a
// keyword field is first entered. Never reset.
inline int gMaterialPickLevel = 0;

// What the last OK picked: 1 a large work type, 3 a middle work type, 2 a material, and the fields of the
// row current then. A pick writes only the globals of its kind; the others keep earlier values.
inline int gMaterialPickKind = 0;
inline int gPickedLargeCode = 0;
inline int gPickedMiddleCode = 0;
inline QString gPickedLargeName;
inline QString gPickedMiddleName;
inline QString gPickedName;
inline QString gPickedSpec;
inline QString gPickedUnit;
inline QString gPickedRemarks;
inline QString gPickedSupplierCode;  // S_CD as text, empty when null
inline QString gPickedSupplierName;  // the supplier's T_NAME03 when S_CD > 0
inline QString gPickedPrice;         // KIN_02, "###0.00"
inline QString gPickedCost;          // KIN_01, "###0.00"

// The simple material registration: 1 while Enter moves the focus to the next field (0 while a code field
// that opens a picker has it); 1 once a registration has seen the housing mode in the settings, after which
// every registration of the process keeps the labour-rate lines in step with the material.
inline int gMaterialEnterJump = 0;
inline int gSiageSyncOn = 0;

// The past-price lookup's answer: the chosen line's name, specification, unit, cost and estimate price.
inline QString gPastName;
inline QString gPastSpec;
inline QString gPastUnit;
inline double gPastCost = 0;
inline double gPastPrice = 0;

// The line of the file import's working copy "mitu_con.txt" that its preview shows, counted from 0 (line 0
// holds the titles): 1 after every header reading, moved by "←" and "→" within 1 .. the number of lines, the
// line counter of the import run.
inline int gImportRecord = 0;
