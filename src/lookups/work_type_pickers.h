#pragma once

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "lookups/list_picker.h"
#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/form.h"
#include "ui/panel.h"

// The work-type picker "工種選択" over MAS_KOUSYU_02 (MAS_KOUSYU for the one user firm that keeps it): OK
// leaves the row's major and minor codes, their code (major × 100 + minor) and name in gWorkType...; "ALL"
// picks every listed row. Every row taken is in gWorkTypePicks, in list order.
class TForm_kou : public ui::Form {
  public:
    TForm_kou();
    ~TForm_kou() override;

    ui::Panel* Panel1 = nullptr;
    ui::BitButton* BitBtn1 = nullptr;  // Cancel
    ui::BitButton* BitBtn3 = nullptr;  // "ALL"
    ui::BitButton* BitBtn2 = nullptr;  // OK
    ui::DbGrid* DBGrid1 = nullptr;
    db::Transaction* IBTransaction1 = nullptr;
    db::Query* IBQuery1 = nullptr;
    db::DataSource* DataSource1 = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void BitBtn2Click(ui::Component* sender);
    void BitBtn3Click(ui::Component* sender);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void DBGrid1DblClick(ui::Component* sender);
    void DBGrid1Enter(ui::Component* sender);
};

// The major-item picker "大項目名選択" over MAS_KOUSYU_01: gLargeCategoryCode and gLargeCategoryName. OK is
// the default button.
class TForm_koumoku : public lookups::ListPicker {
  public:
    TForm_koumoku();
    ~TForm_koumoku() override;

    void FormShow(ui::Component* sender) override;
    void FormClose(ui::Component* sender, ui::CloseAction& action) override;
    void BitBtn1Click(ui::Component* sender) override;
};

// The middle-item picker "中項目名選択" over MAS_KOUSYU_02, the major one of gLargeCategoryCode only when
// that is set: gMiddleCategoryCode, gMiddleCategoryName and gLargeCategoryCode again.
class TForm_M_name : public lookups::ListPicker {
  public:
    TForm_M_name();
    ~TForm_M_name() override;

    void FormShow(ui::Component* sender) override;
    void FormClose(ui::Component* sender, ui::CloseAction& action) override;
    void BitBtn1Click(ui::Component* sender) override;
};

inline TForm_kou* Form_kou = nullptr;
inline TForm_koumoku* Form_koumoku = nullptr;
inline TForm_M_name* Form_M_name = nullptr;

namespace lookups {
// The one user firm ("鳴海設備" in its name) that keeps its work types in MAS_KOUSYU instead of
// MAS_KOUSYU_02; F2 on its sheets ("工種参照") picks such a work type as the line's name.
bool firmKeepsOwnWorkTypes();
}  // namespace lookups
