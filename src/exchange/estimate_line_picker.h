#pragma once

#include <QString>

#include "db/data_source.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/page_control.h"
#include "ui/panel.h"

// The estimate-line picker "見積部材選択": the live stored headers of the shared database narrowed by a number
// range, construction name, customer and either staff name ("一覧表"), and the stored lines of the estimate at
// the cursor level by level ("集計表", "内訳書" of the current summary line, "明細書" of the current breakdown
// line). OK on a line tab hands the cursor's line, or the marked lines, over in BUSAI_SEL with CNT 1..N in
// list order and closes with 1; "ALL(&A)" marks every line of the tab first. BUSAI_SEL is empty from each
// showing until a taking; a taking that fails leaves it empty and does not close with 1.
class TForm_mitu_sel : public ui::Form {
  public:
    TForm_mitu_sel();
    ~TForm_mitu_sel() override;

    ui::ToolBar* ToolBar1 = nullptr;  // the tab keys
    ui::ToolBar* ToolBar2 = nullptr;  // hidden at every showing
    ui::SpeedButton *SBS_05 = nullptr, *SBS_06 = nullptr, *SBS_07 = nullptr, *SBS_08 = nullptr;
    ui::Panel* Panel1 = nullptr;  // the filters
    ui::Edit *SaNumEdit1 = nullptr, *SaNumEdit2 = nullptr;
    ui::Edit *Edit50 = nullptr, *Edit51 = nullptr, *Edit52 = nullptr;
    ui::Button* Button1 = nullptr;     // 検索絞込み
    ui::BitButton* BitBtn1 = nullptr;  // OK
    ui::BitButton* BitBtn2 = nullptr;  // cancel
    ui::BitButton* BitBtn3 = nullptr;  // ALL(&A)
    ui::PageControl* PageControl1 = nullptr;
    ui::TabSheet *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr;

    db::Transaction* IBTransaction1 = nullptr;  // the dialog's own, on the editor's shared connection
    db::Query *IBQ_itiran = nullptr, *IBQ_syuukei = nullptr, *IBQ_utiwake = nullptr, *IBQ_meisai = nullptr;
    db::DataSource *DS_itiran = nullptr, *DS_syuukei = nullptr, *DS_utiwake = nullptr, *DS_meisai = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender);
    void Button1Click(ui::Component* sender);
    void DBGrid1TitleClick(ui::Component* sender, ui::GridColumn& column);
    void TabSheet1Show(ui::Component* sender);
    void TabSheet2Show(ui::Component* sender);
    void TabSheet3Show(ui::Component* sender);
    void TabSheet4Show(ui::Component* sender);
    void DBGrid1DblClick(ui::Component* sender);
    void DBGrid2DblClick(ui::Component* sender);
    void DBGrid3DblClick(ui::Component* sender);
    void DBGrid4DblClick(ui::Component* sender);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void LinesKeyPress(ui::Component* sender, QChar& key);
    void Edit52KeyPress(ui::Component* sender, QChar& key);
    void DBGrid1Enter(ui::Component* sender);
    void BitBtn1Click(ui::Component* sender);
    void BitBtn3Click(ui::Component* sender);

  private:
    // The header statement from the filters' current texts, every value bound, with its order line.
    void buildHeaderSearch(const QString& order);
    void openHeaders();
    // A line list of the estimate at the cursor: its level's condition, the values bound, opened.
    void openLines(db::Query& lines, const QString& levelCondition, const QString& order, int large, int middle);
    // The list and grid of the line tab shown; null on the list tab.
    ui::DbGrid* shownLineGrid() const;
    // The taking: BUSAI_SEL emptied and given the cursor's line or the marked ones, in one atomic step.
    void take(ui::DbGrid& grid);
    void fitColumns();
};

inline TForm_mitu_sel* Form_mitu_sel = nullptr;

// The direction of the next re-sort by a column title of the header list: 1 descending. Flips at every
// title click, never reset.
inline int gEstRefSortDescending = 0;
