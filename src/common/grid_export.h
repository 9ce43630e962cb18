#pragma once

#include <functional>
#include <optional>
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "os/atomic_file.h"

namespace ui {
class DbGrid;
}

// Writes every record of the grid's dataset as one line of the display texts of its visible field columns,
// steered by gExportHeader (a title line first, once), gExportComma and gExportQuote; CP932 with CR LF. The
// file is replaced whole; one that cannot be written throws before the dataset is touched, or leaves the old
// file when the failure comes later. The dataset is left at its end.
// With FormulaTexts::AsText a text field's value that a spreadsheet opening the file would run as a formula
// (one beginning with "=", "+", "-" or "@") is written with an apostrophe before it, so the spreadsheet shows
// it as text; numbers and dates are written as they stand. With a mode the file gets those permissions.
enum class FormulaTexts { AsTheyStand, AsText };
void ExportGridToText(const QString& fileName, ui::DbGrid& grid,
                      FormulaTexts formulas = FormulaTexts::AsTheyStand, std::optional<mode_t> mode = {});

// Walks the grid's dataset as the export does (its controls disabled, from the first record to the end) and
// hands each record's texts, the display texts of its visible field columns, to `record`; the dataset's
// current record is that record meanwhile. No title line. The dataset is left at its end.
void ForEachGridRecord(ui::DbGrid& grid, const std::function<void(const QStringList&)>& record);

// One line as the export writes it: the texts joined as `comma` and `quote` say, CP932, CR LF. A character
// CP932 cannot hold throws.
QByteArray ExportLineBytes(const QStringList& texts, bool comma, bool quote);

// Lines of texts written as the grid export writes them: the fields of a line joined as gExportComma and
// gExportQuote say (read when the writer is made), CP932 with CR LF, gathered and written in blocks. The
// file is replaced whole at commit(); without it the old file stays. With a mode the file gets those
// permissions (os::AtomicFile).
class TextLinesFile {
  public:
    explicit TextLinesFile(const QString& fileName, std::optional<mode_t> mode = {});
    // With the separator and quoting given instead of read from the settings: usable on any thread.
    TextLinesFile(const QString& fileName, bool comma, bool quote, std::optional<mode_t> mode = {});
    void add(const QStringList& texts);
    void commit();

  private:
    os::AtomicFile out_;
    bool comma_, quote_;
    QByteArray pending_;
};

// Posts the current record and selects the next column, skipping read-only ones while skipReadOnly is not 0
// (the last column is taken as it is); from the last column it selects column 0. A failed post propagates,
// with the record left in edit and the column selected as it was.
void MoveToNextEditableColumn(ui::DbGrid& grid, int skipReadOnly);
