#pragma once

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "sheets/sheet_sql.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/panel.h"

// The customer search "顧客検索" over MAS_TOKUI, listed on the editor's shared transaction: a key finds a
// phone number's last four digits or a code, a reading key or part of a name; a staff code narrows the list
// to one sales member's customers; a title click orders it. OK leaves the code and both names in
// gCustomerCode, gCustomerName01 and gCustomerName02.
class TKYAKU_SEL : public ui::Form {
  public:
    TKYAKU_SEL();
    ~TKYAKU_SEL() override;

    ui::Panel* Panel1 = nullptr;
    ui::BitButton* BitBtn1 = nullptr;  // Cancel
    ui::BitButton* BitBtn2 = nullptr;  // OK
    ui::Label* Label1 = nullptr;
    ui::Edit* T_NAME = nullptr;  // the search key
    ui::CheckBox* CheckBox2 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Edit* E_TAN_CD = nullptr;  // the staff filter
    ui::ComboBox* ComboBox1 = nullptr;
    ui::Button* Button1 = nullptr;  // the search, hidden
    ui::DbGrid* DBGrid1 = nullptr;
    db::Transaction* IBTransaction1 = nullptr;  // the dialog's own; no query is bound to it
    db::Query* IBQuery1 = nullptr;              // on the editor's shared transaction
    db::DataSource* DataSource1 = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void Button1Click(ui::Component* sender);
    void T_NAMEKeyPress(ui::Component* sender, QChar& key);
    void CheckBox2Click(ui::Component* sender);
    void E_TAN_CDChange(ui::Component* sender);
    void E_TAN_CDDblClick(ui::Component* sender);
    void ComboBox1DropDown(ui::Component* sender);
    void ComboBox1Click(ui::Component* sender);
    void DBGrid1TitleClick(ui::Component* sender, ui::GridColumn& column);
    void IBQuery1CalcFields(db::Dataset& ds);
    void DBGrid1DblClick(ui::Component* sender);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void BitBtn2Click(ui::Component* sender);

  private:
    // Lines 1..5 of the list's statement and their values; with reading the key's reading form is searched
    // beside it.
    sheets::Bindings composeFilter(bool reading);
    // Binds the values and opens the list; a failure opens every live customer instead, a failure of that
    // is thrown.
    void openOrFallBack(const sheets::Bindings& values);
};

inline TKYAKU_SEL* KYAKU_SEL = nullptr;

namespace lookups {
// A customer's name as the list shows it: T_NAME03 when set, else T_NAME01 with "株式会社" and "有限会社" as
// "㈱" and "㈲" and its half-width blanks removed.
QString customerShortName(const QString& name03, const QString& name01);
}  // namespace lookups
