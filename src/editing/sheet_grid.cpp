#include "editing/sheet_grid.h"

#include "common/message_form.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_sql.h"
#include "ui/db_grid.h"

namespace editing {

const char* const kOldSubtotalName = "***　小　　計　***";

QString selectedFieldName(const ui::DbGrid& grid) {
    const int i = grid.selectedIndex();
    if (i < 0 || i >= grid.columns().count()) return {};
    return grid.columns()[i].fieldName();
}

bool isNumberColumn(const QString& field) {
    return field == QLatin1String("M_KAZU") || field == QLatin1String("J_KAZU") ||
           field == QLatin1String("KIN_02") || field == QLatin1String("KIN_01");
}

bool onLastColumn(const ui::DbGrid& grid) { return grid.selectedIndex() >= grid.fieldCount() - 1; }

bool underSubtotalRow(const TDM2& dm, int level) {
    auto subtotal = [](const db::Dataset& t) { return t.fieldByName("KU_S_KETA").wholeNumber() == -999; };
    if (level == 2) return subtotal(*dm.IBT_01);
    if (level == 3) return subtotal(*dm.IBT_01) || subtotal(*dm.IBT_02);
    return false;
}

bool refusedAsDated(const db::Table& t, const QString& notice) {
    if (!sheets::isDated(t)) return false;
    showMessageBox(0, notice);
    return true;
}

void storeLine(db::Dataset& t) {
    t.edit();
    t.post();
    t.edit();
}

void postPendingEdit(db::Dataset& t) {
    if (t.state() == db::DatasetState::Edit || t.state() == db::DatasetState::Insert) t.post();
}

bool storeOrDropBeforeDelete(ui::DbGrid& grid, db::Dataset& t) {
    const bool inserted = t.state() == db::DatasetState::Insert;
    try {
        postPendingEdit(t);
    } catch (const db::Error&) {
        // The refused value was typed on the line being deleted: nothing the user keeps is lost.
        grid.setEditorMode(false);
        t.cancel();
        return !inserted;
    }
    return true;
}

RowCommandScope::RowCommandScope() { gSkipRowRecalc = 1; }

RowCommandScope::~RowCommandScope() { gSkipRowRecalc = 0; }

void hideHelpMemos(TForm1& form) {
    for (ui::Memo* memo : {form.Memo1, form.Memo2, form.Memo3})
        if (memo) memo->setVisible(false);
}

}  // namespace editing
