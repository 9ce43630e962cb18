#pragma once

#include <QString>

namespace ui {
class DbGrid;
}

// Rebuilds the grid's columns from a grid layout file, one column per line. A file that cannot be read leaves
// the columns as they were; a line whose number field does not read keeps the fields read so far. The grid is
// detached from its data source meanwhile and attached again in every case.
void GridLayoutFile(const QString& fileName, ui::DbGrid& grid);
