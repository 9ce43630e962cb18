#pragma once

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/panel.h"

// The staff search "担当者名検索" over MAS_SYAIN: the members in service, of the role the caller asks for
// (gStaffSalesOnly, gStaffEstimatorsOnly), placed at gStaffPopupTop / gStaffPopupLeft within the editor and
// the desktop, sized to its rows; typing a reading key narrows the list at every keystroke. OK leaves the
// member's code and name in gStaffCode and gStaffName. Closing clears the role flags.
class TForm_tantou_sel : public ui::Form {
  public:
    TForm_tantou_sel();
    ~TForm_tantou_sel() override;

    ui::Panel* Panel1 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Edit* E_KEY = nullptr;         // the reading key
    ui::BitButton* BitBtn1 = nullptr;  // Cancel, under the panel
    ui::BitButton* BitBtn2 = nullptr;  // OK, hidden
    ui::DbGrid* DBGrid1 = nullptr;
    db::Transaction* IBTransaction1 = nullptr;
    db::Query* IBQuery1 = nullptr;
    db::DataSource* DataSource1 = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void E_KEYChange(ui::Component* sender);
    void E_KEYKeyPress(ui::Component* sender, QChar& key);
    void E_KEYKeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void DBGrid1DblClick(ui::Component* sender);
    void DBGrid1Enter(ui::Component* sender);
    void BitBtn2Click(ui::Component* sender);

  private:
    enum class List { Show, KeyChange, Enter, Fallback };
    void openList(List kind);
    int rows();
    void fitName();
    // The height for the rows listed after a key: the room left below the dialog's top in the editor when
    // it is short, else 25 pixels a row.
    void fitHeight(int roomNeeded);
    void place();
};

inline TForm_tantou_sel* Form_tantou_sel = nullptr;

namespace lookups {

enum class StaffRole { Sales, Estimators };
// What the cover's staff fields do before the staff search: the role flag, the position, and a list of the
// members of that role in service; the search is shown only when that list has a row, and the answer is 1
// only for OK. Without such a member the flag is cleared again, so it never reaches another caller's showing.
int askStaff(StaffRole role, int top, int left);

}  // namespace lookups
