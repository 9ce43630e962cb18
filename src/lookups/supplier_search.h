#pragma once

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "sheets/sheet_sql.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/panel.h"

// The supplier search "業者選択" over MAS_SIIRE: a key (phone tail or code, code, phone number, reading key
// or name) or a work-type code narrows the list, a title click sorts it (by the execution budgets for a
// work type). OK completes the supplier's short name and work type in the master and leaves its code, short
// name and rounding unit in gSupplierCode, gSupplierShortName and gSupplierRounding; Cancel gives "0".
// Every close writes the dialog's layout to "TRAD_SEL.DAT".
class Ttrad_sen2 : public ui::Form {
  public:
    Ttrad_sen2();
    ~Ttrad_sen2() override;

    ui::Panel* Panel1 = nullptr;
    ui::CheckBox* CheckBox1 = nullptr;  // "50音順"
    ui::CheckBox* CheckBox2 = nullptr;  // "検索 先頭一致"
    ui::Label* Label3 = nullptr;
    ui::Edit* Edit3 = nullptr;  // the work-type code
    ui::Label* Label1 = nullptr;
    ui::Edit* Edit1 = nullptr;  // the search key
    ui::Label* Label2 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::BitButton* BitBtn1 = nullptr;  // Cancel
    ui::BitButton* BitBtn2 = nullptr;  // OK
    ui::Button* Button1 = nullptr;     // the search, hidden
    ui::DbGrid* DBGrid1 = nullptr;
    ui::Memo* Memo1 = nullptr;  // the ruler of the short name's first line, hidden
    db::Transaction* IBTransaction1 = nullptr;
    db::Query* IBQuery1 = nullptr;
    db::Query* IBQ_touroku = nullptr;
    db::DataSource* DataSource1 = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void Button1Click(ui::Component* sender);
    void Edit1KeyPress(ui::Component* sender, QChar& key);
    void CheckBox1Click(ui::Component* sender);
    void CheckBox2Click(ui::Component* sender);
    void Edit3DblClick(ui::Component* sender);
    void DBGrid1TitleClick(ui::Component* sender, ui::GridColumn& column);
    void DBGrid1KeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void DBGrid1DblClick(ui::Component* sender);
    void BitBtn2Click(ui::Component* sender);
    void BitBtn1Click(ui::Component* sender);

  private:
    // The condition of the key case and its values; sorted, the reading-key rows use the key as typed.
    sheets::Bindings addKeyCondition(db::Query& q, bool sorted);
    // "select * from MAS_SIIRE" for every live supplier, in the order given.
    void openEveryRow(const QString& order);
    QString firstLine(const QString& text) const;
};

inline Ttrad_sen2* trad_sen2 = nullptr;

namespace lookups {
// A supplier's short name made from its name: "株式会社" and "有限会社" as "㈱" and "㈲", half-width, without
// blanks of either width.
QString supplierShortName(const QString& name01);
}  // namespace lookups
