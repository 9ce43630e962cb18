#pragma once

#include <array>
#include <stdexcept>
#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include "db/value.h"

namespace db {
class Query;
}

namespace exchange {

// The 34 columns of a transfer record, in record order: the estimate line less E_DATE04 and PC_NAME, with
// S_KETA last. Both file imports insert M_2W rows by this column list.
inline constexpr int kRecordColumns = 34;
const std::array<QString, kRecordColumns>& recordColumns();
// The index of a column in record order (the column must be one of them).
int recordColumn(const char* name);

// One row for M_2W: the value of each record column (null where the file gives none) and the line of the
// file it came from (1-based), for the message when the database refuses it.
struct LineRow {
    std::array<db::Value, kRecordColumns> values;
    int fileLine = 0;
};

// A file that cannot be taken in; message() is the Japanese text for the user, what() the same in UTF-8 (cut
// at a NUL character, which message() keeps). A value refused names its file line (1-based), its record
// column and its value as the file gives it (an amount computed from it, "#,##0").
class ImportError : public std::runtime_error {
  public:
    explicit ImportError(const QString& message, int fileLine = 0, QString column = {}, QString value = {})
        : std::runtime_error(message.toStdString()),
          message_(message),
          fileLine_(fileLine),
          column_(std::move(column)),
          value_(std::move(value)) {}
    const QString& message() const { return message_; }
    int fileLine() const { return fileLine_; }
    const QString& column() const { return column_; }
    const QString& value() const { return value_; }

  private:
    QString message_;
    int fileLine_ = 0;
    QString column_;
    QString value_;
};

// The fields of a file line split at every TAB (n TABs give n + 1 fields, empty ones included), as views
// into the line, which must outlive them; fewer than minFields throw ImportError naming the line (1-based).
using RecordFields = QVarLengthArray<QStringView, 40>;
RecordFields splitRecord(QStringView line, int fileLine, int minFields);
// The whole number of a field, 0 when it is empty or no decimal integer within 32 bits.
int wholeNumberOf(QStringView field);
// A number field of a record (FileNumber): null when it is empty; a text that does not read as a number, or
// whose value the sheets cannot hold, throws ImportError naming the file line and the column's label.
db::Value numberField(QStringView field, int fileLine, const QString& column);

// The user's name of a record column: the title the sheet grids give it in the view showing, else the title
// of a view that shows it ("原価", "実行予算", "発注先名", ...); the column name itself for one no sheet
// shows.
QString recordColumnLabel(const QString& column);

// Throws ImportError naming the line (1-based) when it has fewer than minFields fields, as splitRecord does.
void checkFieldCount(const QString& line, int fileLine, int minFields);

// A file of `lines` lines whose last line has no line end (text::LineList::lastLineEnded false) was cut
// short: every line of a file the program writes ends with one. Throws ImportError naming the last line.
void checkLastLineEnded(int lines, bool lastLineEnded);
// The sentence a refusal of a file cut short ends with.
QString cutShortSentence();

// Throws ImportError naming the file line when an amount the sheets compute for the row (its quantity times
// its unit price, at the level its numbers give it) passes the largest amount of a line; subtotal rows and
// lines priced from the lines below them, whose amounts are sums, are not computed.
void refuseAmountsPastLimit(const LineRow& row);

// The record lines of a file, checked whole before anything changes; each is split and turned into its
// M_2W row only as it is written (the rows of a whole file at once would hold about 1 KB a line).
struct RecordLines {
    QStringList lines;         // in file order
    int firstFileLine = 1;     // the file line (1-based) of lines[0]
    LineRow (*rowOf)(const QString& line, int fileLine) = nullptr;

    int size() const { return static_cast<int>(lines.size()); }
    // The row, its amounts within the largest amount of a line (refuseAmountsPastLimit).
    LineRow row(int i) const {
        LineRow r = rowOf(lines[i], firstFileLine + i);
        refuseAmountsPastLimit(r);
        return r;
    }
};

// Replaces every row of M_2W by the records' rows in one atomic scope on the query's transaction: the
// deletion and one prepared insert per row, committed once at the end. When the database refuses a row the
// old rows stay and ImportError names the file line and the column's label, with the user's sentence for the
// engine's error and the engine's text below; so does a number that numberField refuses as its row is made.
void replaceWorkingLines(db::Query& q, const RecordLines& records);

}  // namespace exchange
