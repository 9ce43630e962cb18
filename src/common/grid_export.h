#pragma once

#include <QString>

namespace ui {
class DbGrid;
}

// Writes every record of the grid's dataset as one line of the display texts of its visible field columns,
// steered by gExportHeader (a title line first, once), gExportComma and gExportQuote; CP932 with CR LF. The
// file is replaced whole; one that cannot be written throws before the dataset is touched, or leaves the old
// file when the failure comes later. The dataset is left at its end.
void ExportGridToText(const QString& fileName, ui::DbGrid& grid);

// Posts the current record and selects the next column, skipping read-only ones while skipReadOnly is not 0
// (the last column is taken as it is); from the last column it selects column 0. A failed post propagates,
// with the record left in edit and the column selected as it was.
void MoveToNextEditableColumn(ui::DbGrid& grid, int skipReadOnly);
