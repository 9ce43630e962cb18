#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/combo_box.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/panel.h"

// The estimate search "見積検索": the live stored headers of the shared database, narrowed by customer,
// construction name, the two staff names, a number range and a status, sortable by any column. The caller
// writes a customer name into E_UKE_NAME and shows it modally; OK (or a double-click in the list) leaves the
// chosen number in gSearchedEstimateNo, the close box leaves it as it was. While it is shown it keeps the
// screen's active-control handler and the wheel hook; the caller installs its own handler again.
class TForm_mitu_kensaku : public ui::Form {
  public:
    TForm_mitu_kensaku();
    ~TForm_mitu_kensaku() override;

    ui::Panel* Panel1 = nullptr;  // the filters
    ui::Edit *E_UKE_NAME = nullptr, *E_KOUJI_NAME = nullptr, *E_TANTOU_2 = nullptr, *E_TANTOU_1 = nullptr;
    ui::Edit *DBE_K_NO1 = nullptr, *DBE_K_NO2 = nullptr;
    ui::ComboBox* ComboBox1 = nullptr;
    ui::SpeedButton* SpeedButton1 = nullptr;  // 検索絞込
    ui::SpeedButton* SpeedButton7 = nullptr;  // リセット
    ui::BitButton* BitBtn1 = nullptr;         // OK
    ui::Label* Label5 = nullptr;
    ui::DbGrid* DBGrid1 = nullptr;
    db::Transaction* IBTransaction1 = nullptr;  // the dialog's own, on the editor's shared connection
    db::Query* IBQuery1 = nullptr;
    db::DataSource* DataSource1 = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender);
    void SpeedButton1Click(ui::Component* sender);
    void SpeedButton7Click(ui::Component* sender);
    void E_UKE_NAMEExit(ui::Component* sender);
    void DBGrid1TitleClick(ui::Component* sender, ui::GridColumn& column);
    void BitBtn1Click(ui::Component* sender);
    void DBGrid1DblClick(ui::Component* sender);
    void FormKeyPress(ui::Component* sender, QChar& key);
    void FormKeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void DBGrid1Enter(ui::Component* sender);
    void DBGrid1Exit(ui::Component* sender);
    void focus_move();
    void Find_jump(bool next);

  private:
    // The statement of the search with its order line, every filter bound.
    void buildFilters(const QString& order);
    void openList();
};

inline TForm_mitu_kensaku* Form_mitu_kensaku = nullptr;

// The number of the estimate the last OK chose; 0 at start, never reset.
inline int32_t gSearchedEstimateNo = 0;
// The direction of the next re-sort by a column title: 1 descending. Flips at every title click.
inline int gSearchSortDescending = 0;
// 0 while the list has the focus: Enter then moves no focus.
inline int gSearchEnterJump = 1;
// The control the search's focus handler last treated as focused.
inline ui::Control* gSearchLastFocused = nullptr;
