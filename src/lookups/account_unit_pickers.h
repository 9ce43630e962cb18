#pragma once

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/form.h"

// The account-item picker "科目選択" over LOOK_KAMOKU, on the editor's shared transaction: five standard
// items are written into an empty table first; any typed character picks the current row. OK leaves the
// row's code and name in gAccountCode and gAccountName, and the next showing starts on that code.
class Tkamoku_sen : public ui::Form {
  public:
    Tkamoku_sen();
    ~Tkamoku_sen() override;

    ui::DbGrid* DBGrid1 = nullptr;
    ui::BitButton* BitBtn1 = nullptr;  // OK, the default button
    ui::BitButton* BitBtn2 = nullptr;  // Cancel
    db::Query* IBQuery1 = nullptr;     // the list; other dialogs borrow it and leave it as it was
    db::Query* IBQuery2 = nullptr;     // the seed rows
    db::DataSource* DataSource1 = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void BitBtn1Click(ui::Component* sender);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void DBGrid1DblClick(ui::Component* sender);
    void DBGrid1Enter(ui::Component* sender);
};

// The unit picker "単位選択" over LOOK_TANI, on a transaction of its own: OK leaves the unit's text in
// gUnitName; every close records the current row's code in gUnitCode, where the next showing starts.
class TForm_tani_sel : public ui::Form {
  public:
    TForm_tani_sel();
    ~TForm_tani_sel() override;

    ui::DbGrid* DBGrid1 = nullptr;
    ui::BitButton* BitBtn1 = nullptr;  // OK
    ui::BitButton* BitBtn2 = nullptr;  // Cancel
    db::Transaction* IBTransaction1 = nullptr;
    db::Query* IBQuery1 = nullptr;
    db::DataSource* DataSource1 = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void BitBtn1Click(ui::Component* sender);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void DBGrid1DblClick(ui::Component* sender);
    void DBGrid1Enter(ui::Component* sender);
};

inline Tkamoku_sen* kamoku_sen = nullptr;
inline TForm_tani_sel* Form_tani_sel = nullptr;
