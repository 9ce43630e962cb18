#pragma once

#include "db/data_source.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/form.h"
#include "ui/panel.h"

// The tax-rate table "税率表" over LOOK_TAX_RATE (made with its first rate, 2014/04/01 8 %, when missing):
// the grid edits the rows inside the dialog's own transaction; "登　録" rewrites the table in date order,
// one row per start date, as one write, and closes the dialog. Closing it otherwise drops the edits.
class TFROM_TAX_RATE : public ui::Form {
  public:
    TFROM_TAX_RATE();
    ~TFROM_TAX_RATE() override;

    ui::Panel* Panel1 = nullptr;
    ui::SpeedButton* SpeedButton1 = nullptr;  // "登　録"
    ui::DbGrid* DBGrid1 = nullptr;
    db::Transaction* IBTransaction1 = nullptr;
    db::Table* IBTable1 = nullptr;
    db::Query* IBQuery1 = nullptr;  // statements
    db::Query* IBQuery2 = nullptr;  // the rows of the rewrite
    db::DataSource* DataSource1 = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void SpeedButton1Click(ui::Component* sender);

  private:
    void openRows();
    bool registered_ = false;
};

inline TFROM_TAX_RATE* FROM_TAX_RATE = nullptr;
