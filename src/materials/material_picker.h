#pragma once

#include <QHash>

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/db_edit.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/panel.h"

// The material picker "部材選択": large work types, the middle work types of one of them and the materials
// of the shared catalogue, narrowed by category and by two keywords. OK hands the pick to the editor in
// the pick globals (materials/material_globals.h) and as numbered rows in BUSAI_SEL.
class TForm_bu_sel : public ui::Form {
  public:
    TForm_bu_sel();
    ~TForm_bu_sel() override;

    ui::Panel* Panel1 = nullptr;  // the top area: buttons, categories, keywords
    ui::Panel* Panel6 = nullptr;  // the button row
    ui::BitButton* BitBtn2 = nullptr;  // OK
    ui::Button* Button1 = nullptr;     // "区分リセット"
    ui::BitButton* BitBtn6 = nullptr;  // select all of the level
    ui::CheckBox* CheckBox4 = nullptr;  // "区分ＡＬＬ"
    ui::Panel* Panel4 = nullptr;  // the categories
    ui::Edit* Edit6 = nullptr;
    ui::Edit* Edit7 = nullptr;
    ui::DbComboBox* DBComboBox1 = nullptr;
    ui::DbComboBox* DBComboBox2 = nullptr;
    ui::DbGrid* DBGrid1 = nullptr;  // large work types
    ui::DbGrid* DBGrid2 = nullptr;  // middle work types
    ui::Memo* Memo1 = nullptr;
    ui::Memo* Memo2 = nullptr;
    ui::Memo* Memo3 = nullptr;
    ui::Panel* Panel3 = nullptr;  // the keywords
    ui::Label* Label1 = nullptr;
    ui::Edit* Edit8 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Edit* Edit1 = nullptr;
    ui::RadioGroup* RadioGroup1 = nullptr;
    ui::Button* Button2 = nullptr;  // the search, hidden
    ui::DbEdit* DBEdit3 = nullptr;  // BL_KUBUN of the current large row, hidden
    ui::DbEdit* DBEdit4 = nullptr;  // BM_KUBUN of the current middle row, hidden
    ui::Panel* Panel2 = nullptr;
    ui::DbGrid* DBGrid3 = nullptr;     // materials
    ui::BitButton* BitBtn3 = nullptr;  // Cancel, out of sight

    db::Transaction* IBTransaction1 = nullptr;  // the category lists and the supplier names
    db::Transaction* IBTransaction2 = nullptr;  // the material list
    db::Query* Q_dai = nullptr;
    db::Query* Q_cyuu = nullptr;
    db::Query* Q_bu = nullptr;
    db::Query* IBQ_trad = nullptr;
    db::DataSource* DS_dai = nullptr;
    db::DataSource* DS_cyuu = nullptr;
    db::DataSource* DS_bu = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void DBComboBox1Enter(ui::Component* sender);
    void DBComboBox1DropDown(ui::Component* sender);
    void DBGrid1Enter(ui::Component* sender);
    void DBGrid1Exit(ui::Component* sender);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void DBGrid1KeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void DBGrid1DblClick(ui::Component* sender);
    void DBComboBox2Enter(ui::Component* sender);
    void DBComboBox2DropDown(ui::Component* sender);
    void DBGrid2Enter(ui::Component* sender);
    void DBGrid2Exit(ui::Component* sender);
    void DBGrid2KeyPress(ui::Component* sender, QChar& key);
    void DBGrid2KeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void DBGrid2DblClick(ui::Component* sender);
    void DBGrid3Enter(ui::Component* sender);
    void DBGrid3KeyPress(ui::Component* sender, QChar& key);
    void DBGrid3KeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void DBGrid3DblClick(ui::Component* sender);
    void Edit1Enter(ui::Component* sender);
    void Edit1KeyPress(ui::Component* sender, QChar& key);
    void Edit1KeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void Edit8KeyPress(ui::Component* sender, QChar& key);
    void Edit8KeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void Button1Click(ui::Component* sender);
    void CheckBox4Click(ui::Component* sender);
    void BitBtn6Click(ui::Component* sender);
    void BitBtn6MouseEnter(ui::Component* sender);
    void RadioGroup1Click(ui::Component* sender);
    void Button2Click(ui::Component* sender);
    void BitBtn2Click(ui::Component* sender);
    void Q_buCalcFields(db::Dataset& ds);

  private:
    void buildTop();
    void buildCategories();
    void buildKeywords();
    void buildMaterials();
    void wire();
    // Panel1's height, the category lists following it.
    void setTopHeight(int h);
    // The level in force, the select-all caption and the one visible memo.
    void enterLevel(int level);
    void showMaterialLevel();
    void openLarge(int code);
    void openMiddle(int large, int middle);
    // The supplier's short name, read once per OK.
    QString supplierName(int code);
    void writeRow(int level, int cnt, bool withDigits);
    void writeMarkedRows(ui::DbGrid& grid, int level, bool withDigits);

    QHash<int, QString> supplierNames_;
};

inline TForm_bu_sel* Form_bu_sel = nullptr;
