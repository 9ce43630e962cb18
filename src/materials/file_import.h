#pragma once

#include <QString>
#include <QStringList>

#include "db/data_source.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/db_grid.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/status_bar.h"

namespace materials {
class WorkingCopy;
}

// The file import "ファイル取込": the fields of the working copy "mitu_con.txt" mapped to the targets of
// an estimate line (CMV_01 against the catalogue CMV_02), the mapping stored for every workstation (CMV_M in
// the shared database) and the records imported through the staging table BUSAI_CNV into BUSAI_SEL, whose
// lines the file-read command of the sheets then inserts. The dialog has connections of its own, made
// afresh at every showing and left connected when it closes.
class TBZAI_CMV : public ui::Form {
  public:
    TBZAI_CMV();
    ~TBZAI_CMV() override;
    QString className() const override { return QStringLiteral("TBZAI_CMV"); }

    ui::Label* Label5 = nullptr;
    ui::Label* Label6 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label1 = nullptr;              // the record of the preview
    ui::CheckBox* CheckBox1 = nullptr;        // "先頭もデーター": line 0 is a record too
    ui::SpeedButton* SpeedButton4 = nullptr;  // "←"
    ui::SpeedButton* SpeedButton5 = nullptr;  // "→"
    ui::SpeedButton* SpeedButton2 = nullptr;  // "対応CD登録"
    ui::SpeedButton* SpeedButton3 = nullptr;  // "対応CD呼出"
    ui::SpeedButton* SpeedButton1 = nullptr;  // "取込開始"
    ui::Button* Button1 = nullptr;            // hidden: the staging table and the catalogue
    ui::Button* Button2 = nullptr;            // hidden: the header reading
    ui::DbGrid* DBGrid2 = nullptr;            // the mapping, CMV_01
    ui::DbGrid* DBGrid1 = nullptr;            // the catalogue, CMV_02
    ui::DbGrid* DBGrid4 = nullptr;            // zero width, on IBQuery5
    // Hidden word-wrapping boxes whose first line is what a text field keeps: wide, narrow, middle.
    ui::Memo* Memo1 = nullptr;
    ui::Memo* Memo2 = nullptr;
    ui::Memo* Memo3 = nullptr;
    ui::ProgressBar* ProgressBar1 = nullptr;  // stays hidden

    db::Database* IBDatabase1 = nullptr;  // the shared database
    db::Transaction* IBTransaction1 = nullptr;
    db::Database* IBDatabase2 = nullptr;  // the local working database
    db::Transaction* IBTransaction2 = nullptr;
    db::Table* IBTable1 = nullptr;      // CMV_01 with the lookup 対応列名
    db::Query* IBQuery1 = nullptr;      // the mapping of a run
    db::Query* IBQuery2 = nullptr;      // the catalogue
    db::Query* IBQuery3 = nullptr;      // CMV_M read (shared)
    db::Query* IBQuery4 = nullptr;      // statements on the local work tables
    db::Query* IBQuery5 = nullptr;      // behind DBGrid4; the run hands the staged rows over in one statement
    db::Query* IBQ_touroku = nullptr;   // statements on the shared database
    db::Query* IBQ_touroku2 = nullptr;  // the staging table's schema
    db::DataSource* DataSource1 = nullptr;
    db::DataSource* DataSource2 = nullptr;
    db::DataSource* DataSource5 = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void Button1Click(ui::Component* sender);
    void Button2Click(ui::Component* sender);
    void SpeedButton4Click(ui::Component* sender);
    void SpeedButton5Click(ui::Component* sender);
    void SpeedButton2Click(ui::Component* sender);
    void SpeedButton3Click(ui::Component* sender);
    void SpeedButton1Click(ui::Component* sender);

    // Why the shared connection of this showing failed; empty while it stands.
    const QString& sharedFailure() const { return sharedFailure_; }

  private:
    void build();
    void connectDatabases();
    void prepareWorkTables();
    // Line r of the working copy as the examples of CMV_01, the label moved to it.
    void showRecord(const materials::WorkingCopy& file, int r);
    void setRecordLabel(int r, int lines);
    // A code typed into the mapping grid and not yet stored is written to CMV_01.
    void postPendingCode();
    // Throws the message for the user when the shared database is not connected.
    void requireShared() const;
    QString sharedFailure_;
};

inline TBZAI_CMV* BZAI_CMV = nullptr;
