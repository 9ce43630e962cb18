#pragma once

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/panel.h"

// The past unit prices "過去単価参照": the latest 100 order lines (発注, DAT_JIKKOU_MEISAI) or purchase lines
// (仕入, DAT_MEISAI03) whose name and description contain the two keys, newest first. OK leaves the chosen
// line's name, description, unit, cost and estimate price in gPastName .. gPastPrice.
class TForm_kako_tanka : public ui::Form {
  public:
    TForm_kako_tanka();
    ~TForm_kako_tanka() override;

    ui::Panel* Panel1 = nullptr;  // the keys, the sources and the buttons
    ui::Label* Label1 = nullptr;
    ui::Edit* E_name1 = nullptr;  // name key
    ui::Label* Label2 = nullptr;  // "＆"
    ui::Edit* E_name2 = nullptr;  // description key
    ui::Button* Button1 = nullptr;  // "検索絞込"
    ui::CheckBox* CheckBox1 = nullptr;  // "発注"
    ui::CheckBox* CheckBox2 = nullptr;  // "仕入"
    ui::BitButton* BitBtn2 = nullptr;   // Cancel
    ui::BitButton* BitBtn1 = nullptr;   // OK
    ui::DbGrid* DBGrid2 = nullptr;
    ui::Panel* Panel2 = nullptr;  // the current line's job, supplier and date
    ui::Edit* E_KOUJI_NAME = nullptr;
    ui::Edit* E_GYOUSYA_NAME = nullptr;
    ui::Edit* E_H_DATE = nullptr;
    ui::Memo* Memo1 = nullptr;  // hidden, 332 px: an order key is cut to its first line

    db::Transaction* IBTransaction1 = nullptr;
    db::Query* IBQuery1 = nullptr;  // the list
    db::Query* IBQuery2 = nullptr;  // the job name of the current line
    db::Query* IBQuery3 = nullptr;  // the supplier name of the current line
    db::DataSource* DataSource1 = nullptr;

    void FormCreate();
    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void Button1Click(ui::Component* sender);
    void BitBtn1Click(ui::Component* sender);
    void E_name1KeyPress(ui::Component* sender, QChar& key);
    void E_name2KeyPress(ui::Component* sender, QChar& key);
    void E_name1KeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void E_name2KeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void DBGrid2KeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void DBGrid2KeyPress(ui::Component* sender, QChar& key);
    void DBGrid2DblClick(ui::Component* sender);
    void DBGrid2Enter(ui::Component* sender);
    void CheckBox1Click(ui::Component* sender);
    void CheckBox2Click(ui::Component* sender);

  private:
    void build();
    void wire();
    void search();
    // The bottom panel for the line the list stands on.
    void showCurrentLine();
    bool listHasLines() const;
    bool flipping_ = false;
};

inline TForm_kako_tanka* Form_kako_tanka = nullptr;
