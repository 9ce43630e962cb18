#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "exchange/working_lines.h"

namespace exchange {

// The writer's count of its records stands in one more field after the 34 of every record, so a file that
// lost records at a line end still states it; a reader that takes the fields it knows passes over it.
inline constexpr int kRecordCountField = 34;

// A transfer file taken apart: the cover block and its records, one M_2W row each.
struct TransferContent {
    QStringList cover;  // 28 or 52 lines
    RecordLines records;
    // The estimate amounts of the summary records (not the subtotal rows), each as the summary sheet
    // computes it from its quantity and unit price: what the cover's estimate amount sums once a sheet has
    // been shown.
    double recordsAmount = 0;
    // The count of records the records state: the first that differs from the records the file holds, else
    // the one they all state; none in a file written without it (an older file states it on its last record
    // only) or one that lost every record.
    std::optional<int> statedRecords;
};

// The estimate amount the cover block states (line 17, as the cover showed it), when it states one.
std::optional<double> statedAmount(const TransferContent& content);
// The file holds every record it was written with: as many as its records state, or, in a file that states
// no count, records that add up to the stated amount (or a cover that states none). A file cut at a line end
// keeps the count on the records before the cut; one cut right after its cover block, every record lost, is
// told by the cover's amount, when it states one.
bool recordsComplete(const TransferContent& content);

// Splits and checks the whole file before anything is changed: 28 cover lines (52 in the long form), then
// records of 30 fields or more, a first record whose field 0 is "CNT" (a title line) skipped. Fields 0-7
// give a whole number (0 when empty or none), the texts 8-12 and 29, the numbers 13-18 and 21 and the whole
// numbers 22, 23 and 26 are null when empty; the rest is not read. A number that does not read (full-width
// digits do) or is too large for the sheets refuses the file. An estimate number that is not all digits is
// dropped from the cover. A file cut short is refused: its last line without a line end (lastLineEnded
// false), or a last record with fewer fields than a record before it. A summary record's number that does
// not read refuses the file here, the others' as their rows are made. Throws ImportError naming the fault.
TransferContent parseTransferFile(const QStringList& lines, bool longForm, bool lastLineEnded);

// What the reader would refuse in a transfer file about to be written, as the writer tells it before it
// writes anything: the file's bytes taken apart and every record turned into its row as the reader does
// (parseTransferFile, RecordLines::row). The sentence names the sheet line, the file line, the column and the
// value of the first value refused; nothing when the file reads back.
std::optional<QString> transferWriteRefusal(const QByteArray& bytes, bool longForm);
// The writer's refusal of a figure past the largest number the reader takes, the figure named as the user
// finds it ("表紙の「合計金額」（1,099,999,879,000,771）").
QString transferPastLimitRefusal(const QString& figure);

// The record lines of a transfer file (those after the cover block).
QStringList transferRecordLines(const QStringList& lines, bool longForm);

// The digits of an estimate number text, for the file names built from it.
QString numberDigits(const QString& number);

}  // namespace exchange
