#pragma once

#include "db/data_source.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/panel.h"

// The stock phrases "メモ": the caller writes the list id into Edit2 (101..206) and shows it. Each showing
// copies the shared list of LOOK_MEMO into the local LOOK_MEMO, numbered 1..n with ten blank rows after
// them, where the user types, changes and renumbers phrases; OK leaves the current phrase in gMemoText.
// Every close, OK or Cancel, replaces the shared list by the non-empty local phrases in number order, as
// one write. Shift shows "削　　除", which removes the current phrase from the shared list at once.
class TForm_memo : public ui::Form {
  public:
    TForm_memo();
    ~TForm_memo() override;

    ui::Panel* Panel1 = nullptr;
    ui::SpeedButton* SpeedButton1 = nullptr;  // "削　　除", shown by Shift
    ui::BitButton* BitBtn1 = nullptr;         // Cancel, on the same spot
    ui::BitButton* BitBtn2 = nullptr;         // OK
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Edit* Edit2 = nullptr;    // the list id, hidden
    ui::Button* Button1 = nullptr;  // the rebuild of the local copy, hidden
    ui::DbGrid* DBGrid1 = nullptr;
    db::Transaction* IBTransaction1 = nullptr;  // the dialog's own, on the working database
    db::Table* IBTable1 = nullptr;              // the local LOOK_MEMO
    db::Query* IBQuery2 = nullptr;              // statements on the working database
    db::Query* IBQ_memo = nullptr;              // the shared LOOK_MEMO, on the editor's shared transaction
    db::DataSource* DataSource1 = nullptr;

    void FormCreate();
    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void Button1Click(ui::Component* sender);
    void BitBtn2Click(ui::Component* sender);
    void DBGrid1KeyPress(ui::Component* sender, QChar& key);
    void DBGrid1DblClick(ui::Component* sender);
    void DBGrid1Enter(ui::Component* sender);
    void DBGrid1ColEnter(ui::Component* sender);
    void FormKeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void SpeedButton1Click(ui::Component* sender);

  private:
    int listId() const;
    void postCurrent();
    void writeBack();
    void selectName();
};

inline TForm_memo* Form_memo = nullptr;
