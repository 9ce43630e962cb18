#pragma once

#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/form.h"

namespace db {
class DataSource;
}

// The lists of the summary lines "大項目" and of the breakdown lines "中項目": grids on the sheet tables
// themselves, so moving in the list moves the sheet's current line. OK, Enter and a double-click end with
// 1; Esc, Cancel and the close box with 2. The caller reads the sheet table's current line afterwards.
class TSheetItemList : public ui::Form {
  public:
    TSheetItemList(const QString& caption, int clientHeight);

    ui::BitButton* BitBtn1 = nullptr;  // OK
    ui::BitButton* BitBtn2 = nullptr;  // Cancel
    ui::DbGrid* DBGrid1 = nullptr;

    void FormShow(ui::Component* sender);
    void DBGrid1DblClick(ui::Component* sender);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);

  protected:
    // The data module's source of the sheet table this list shows; null before the data module exists.
    virtual db::DataSource* sheetSource() const = 0;
};

// The summary lines (IBT_01).
class TForm_L : public TSheetItemList {
  public:
    TForm_L();
    ~TForm_L() override;

  protected:
    db::DataSource* sheetSource() const override;
};

// The breakdown lines of the current summary line (IBT_02).
class TForm_M : public TSheetItemList {
  public:
    TForm_M();
    ~TForm_M() override;

  protected:
    db::DataSource* sheetSource() const override;
};

inline TForm_L* Form_L = nullptr;
inline TForm_M* Form_M = nullptr;
