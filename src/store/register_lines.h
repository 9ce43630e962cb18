#pragma once

#include <QString>

#include "store/subtotals.h"
#include "store/working_lines.h"

namespace store {

// What the register key reads and works out before its checks: the working lines with their subtotal
// groups in memory, the statements that store the groups, and the lines file's name and number text as
// they were when the key was pressed.
struct RegisterLines {
    WorkingLines lines;
    SubtotalPlan subtotals;
    QString linesFile;
    QString numberText;
};

// The lines file: every working line, by L_KUBUN, M_KUBUN and CNT, the number text first; TAB, no quotes,
// no title line. A file that cannot be written is left out: nothing in the program reads it. Touches
// nothing but the file, so it may run on a thread of its own.
void writeLinesFile(const RegisterLines& work);

}  // namespace store
