#pragma once

#include <functional>
#include <vector>

#include "db/data_source.h"
#include "db/query.h"
#include "ui/buttons.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/panel.h"

// The register of the head office and branches "本支店マスター登録" over LOOK_SITEN: "F･3 登　録" replaces the
// row of the code in Edit1 by the eight edits (one write), "F･4 削　除" deletes the code's row after asking;
// a double-click on a row loads it into the edits. Enter, Up and Down walk the edits while gEnterJump is 1.
class TForm_SITEN_TOUROKU : public ui::Form {
  public:
    TForm_SITEN_TOUROKU();
    ~TForm_SITEN_TOUROKU() override;

    ui::Panel* Panel1 = nullptr;
    ui::Edit* Edit1 = nullptr;  // 支店CD
    ui::Edit* Edit2 = nullptr;  // 支店名
    ui::Edit* Edit3 = nullptr;  // 代表者名
    ui::Edit* Edit4 = nullptr;  // 〒
    ui::Edit* Edit5 = nullptr;  // 会社住所
    ui::Edit* Edit6 = nullptr;  // 住所２
    ui::Edit* E_TEL = nullptr;
    ui::Edit* E_FAX = nullptr;
    ui::SpeedButton* SpeedButton2 = nullptr;  // "F･3 登　録"
    ui::SpeedButton* SpeedButton1 = nullptr;  // "F･4 削　除"
    ui::Label* L_MOJI = nullptr;              // hidden: measures a name
    ui::DbGrid* DBGrid1 = nullptr;
    db::Query* IBQuery1 = nullptr;  // the list, on the editor's shared transaction
    db::DataSource* DataSource1 = nullptr;

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void SpeedButton2Click(ui::Component* sender);
    void SpeedButton1Click(ui::Component* sender);
    void DBGrid1DblClick(ui::Component* sender);
    void DBGrid1Enter(ui::Component* sender);
    void DBGrid1Exit(ui::Component* sender);
    void Edit2Exit(ui::Component* sender);
    void FormKeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void FormKeyPress(ui::Component* sender, QChar& key);
    void Find_jump(bool forward);

  private:
    void openList();
    void emptyEdits();
    void change(const std::function<void()>& write);
    std::vector<ui::Edit*> edits() const;
};

inline TForm_SITEN_TOUROKU* Form_SITEN_TOUROKU = nullptr;
