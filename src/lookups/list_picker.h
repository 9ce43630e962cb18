#pragma once

#include <QString>

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/font.h"
#include "ui/form.h"

namespace lookups {

// A list query of the dialog on a transaction of its own ("concurrency, nowait", held as IBTransaction1) of
// the editor's shared database, held as IBQuery1.
db::Query* ownList(ui::Form& dialog, db::Transaction*& tx);
// The dialog's read-only list grid DBGrid1 filling it, without titles or indicator.
ui::DbGrid* listGrid(ui::Form& dialog, db::DataSource* source, bool wholeRows);

// What the one-list pickers share: the read-only grid DBGrid1 over IBQuery1 through DataSource1, OK
// (BitBtn1) and Cancel (BitBtn2) under it, and the handlers wired to the members below. A double-click picks,
// Enter picks unless a picker takes other keys, entering the list hooks the wheel to its records.
class ListPicker : public ui::Form {
  public:
    ui::DbGrid* DBGrid1 = nullptr;
    ui::BitButton* BitBtn1 = nullptr;           // OK
    ui::BitButton* BitBtn2 = nullptr;           // Cancel
    db::Transaction* IBTransaction1 = nullptr;  // the list's own, when it has one
    db::Query* IBQuery1 = nullptr;
    db::DataSource* DataSource1 = nullptr;

    virtual void FormShow(ui::Component* sender) = 0;
    virtual void FormClose(ui::Component* sender, ui::CloseAction& action) = 0;
    virtual void BitBtn1Click(ui::Component* sender) = 0;
    virtual void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void DBGrid1DblClick(ui::Component* sender);
    void DBGrid1Enter(ui::Component* sender);

  protected:
    struct Look {
        int buttonTop;
        bool okDefault;
        bool wholeRows;    // a click selects the row
        bool enterHooked;  // entering the list hooks the wheel
    };
    ListPicker(const QString& caption, int clientWidth, int clientHeight);
    void openOwnList() { IBQuery1 = ownList(*this, IBTransaction1); }
    // DataSource1 over IBQuery1, the buttons, the grid in the font and the handlers.
    void buildList(const Look& look, const ui::Font& font);
};

}  // namespace lookups
