#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "exchange/working_lines.h"

namespace exchange {

// A transfer file taken apart: the cover block and its records, one M_2W row each.
struct TransferContent {
    QStringList cover;  // 28 or 52 lines
    RecordLines records;
};

// Splits and checks the whole file before anything is changed: 28 cover lines (52 in the long form), then
// records of 30 fields or more, a first record whose field 0 is "CNT" (a title line) skipped. Fields 0-7
// give a whole number (0 when empty or none), the texts 8-12 and 29, the numbers 13-18 and 21 and the whole
// numbers 22, 23 and 26 are null when empty; the rest is not read. A number that does not read (full-width
// digits do) or is too large for the sheets refuses the file. An estimate number that is not all digits is
// dropped from the cover. A file cut short is refused: its last line without a line end (lastLineEnded
// false), or a last record with fewer fields than a record before it. Throws ImportError naming the fault.
TransferContent parseTransferFile(const QStringList& lines, bool longForm, bool lastLineEnded);

// The record lines of a transfer file (those after the cover block).
QStringList transferRecordLines(const QStringList& lines, bool longForm);

// The digits of an estimate number text, for the file names built from it.
QString numberDigits(const QString& number);

}  // namespace exchange
