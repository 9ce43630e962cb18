#pragma once

#include <map>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"
#include "editor/editor_fixture.h"
#include "support/rows.h"
#include "ui/qt_print.h"

class TDM2;

namespace editingtest {

using testsupport::Line;
using testsupport::Row;

// The editor shown with its data module, the message box, the calculator and the pick lists, on a local
// working database and a shared one of their own; every flag of the sheets and of the editing at its start
// value, and the Enter and arrow keys handed to the grids as a focused sheet grid has them.
class EditingFixture : public EditorFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A line of M_2W (or another line table) with the values given, the others null.
    void addLine(const QString& table, const Line& values);
    // A summary line L with breakdown lines under it and detail lines under each: every detail line priced
    // `price` × 1, every parent priced by the sums, so the estimate is consistent.
    void addSubtree(int large, int cnt, const QString& name, int breakdowns, int details, double price);
    std::vector<Row> rows(const QString& select);
    QString scalar(const QString& select);
    void exec(const QString& statement);

    // The page of a sheet level (0 the cover) made the active one as the user switches: the sheet shown is
    // written back, the page's sheet taken in, its grid focused.
    void showSheet(int level);
    ui::DbGrid& grid(int level);
    // The cursor of the sheet table on the line with the CNT, the grid on the column of the field.
    void placeCursor(int level, int cnt, const QString& field);
    // Shift and a function key as the user presses them: the Shift key row is shown while Shift is held.
    void pressShifted(int functionKey);
    // The field names of the lines of a sheet table, in CNT order, as text.
    QStringList sheetColumn(int level, const QString& field);

    TForm1* form = nullptr;

    // Set before SetUp: the shared database is made from the program's schema and the real material
    // picker stands in place of its named empty form.
    bool withMaterialPicker = false;
};

}  // namespace editingtest
