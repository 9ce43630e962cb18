#pragma once

#include <optional>
#include <vector>

#include "db/query.h"
#include "db/transaction.h"
#include "ui/buttons.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/panel.h"

// The simple material registration "部材簡単登録": one estimate line, handed in by the editor's F8 through the
// edits, becomes a material of the shared catalogue MAS_BUZAI under a large and a middle work type.
// "登録(&w)" updates every material with the same name, specification and unit, or inserts a new one
// (numbered by BUZAI_ID, or from 番号 + 1000), and in the housing mode carries the prices into the matching
// labour-rate lines of MAS_SIAGE02.
class TForm_bu_tou : public ui::Form {
  public:
    TForm_bu_tou();
    ~TForm_bu_tou() override;

    ui::Panel* Panel1 = nullptr;
    ui::Edit* E_name12 = nullptr;  // large work-type code, read-only
    ui::Edit* E_name01 = nullptr;  // its name
    ui::Edit* E_name13 = nullptr;  // middle work-type code, read-only
    ui::Edit* E_name02 = nullptr;  // its name
    ui::Edit* E_name03 = nullptr;  // 名称
    ui::Edit* E_name04 = nullptr;  // 摘要
    ui::Edit* E_name05 = nullptr;  // 単位
    ui::Edit* E_name14 = nullptr;  // 桁
    ui::Edit* E_name06 = nullptr;  // account-item code, read-only
    ui::Edit* E_name11 = nullptr;  // its name
    ui::Edit* E_name08 = nullptr;  // 原価
    ui::Edit* E_name07 = nullptr;  // 単価
    ui::Edit* E_name09 = nullptr;  // 定価
    ui::Edit* E_name10 = nullptr;  // 備考
    ui::Edit* E_name15 = nullptr;  // 部材CD
    ui::Edit* E_BUZAI_NO = nullptr;    // 番号 wanted for a new material
    ui::Edit* E_GYOUSYA_CD = nullptr;  // 業者CD
    ui::BitButton* BitBtn2 = nullptr;  // Cancel
    ui::Button* Button1 = nullptr;     // "登録(&w)"
    // Hidden word-wrapping rulers: a text is stored as the first line it shows in them.
    ui::Memo* Memo11 = nullptr;  // 332 px: name, specification, computer name
    ui::Memo* Memo13 = nullptr;  // 65 px: unit
    ui::Memo* Memo1 = nullptr;   // 172 px: remarks, material code of a new material

    db::Transaction* IBTransaction1 = nullptr;
    db::Query* IBQuery1 = nullptr;  // the store's statements
    db::Query* IBQuery2 = nullptr;  // the names of the codes at show

    // Empties every edit, so a showing starts from the line handed in alone; the F8 opener calls it first.
    void clearEdits();

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void FormKeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void FormKeyPress(ui::Component* sender, QChar& key);
    void Find_jump(bool forward);
    void E_name06Enter(ui::Component* sender);
    void E_name06Exit(ui::Component* sender);
    void E_name03Enter(ui::Component* sender);
    void PriceEnter(ui::Component* sender);
    void PriceExit(ui::Component* sender);
    void E_name06KeyPress(ui::Component* sender, QChar& key);
    void E_name06KeyDown(ui::Component* sender, int& key, ui::Shift shift);
    void E_name06DblClick(ui::Component* sender);
    void E_name01DblClick(ui::Component* sender);
    void E_name02DblClick(ui::Component* sender);
    void E_name05DblClick(ui::Component* sender);
    void E_GYOUSYA_CDDblClick(ui::Component* sender);
    void E_GYOUSYA_CDKeyPress(ui::Component* sender, QChar& key);
    void Button1Click(ui::Component* sender);

  private:
    void build();
    void wire();
    std::vector<ui::Edit*> edits() const;
    // 桁 and the prices: a text that does not read as a number is refused when it is entered or left.
    std::vector<ui::Edit*> numberEdits() const;
    // The name of a code through IBQuery2; empty when no row has it.
    QString nameOf(const QString& select, const std::vector<int>& codes);
    QString accountName(int code);
    // Shows the account-item picker placed; on OK fills the code and its name. True on OK.
    bool pickAccount();
    // Places a pick list at this dialog's Top + 10 and Left + 50.
    void place(ui::Form& list) const;

    // The store, in its steps.
    bool refused();
    QString cut(const ui::Memo& ruler, const QString& text) const;
    // The number of the first material with the key, read deleted ones too; nothing when none has it.
    std::optional<int> storedNumber(const std::vector<QString>& key);
    void updateMaterials(const std::vector<QString>& key);
    // False when the number wanted is refused (told to the user; nothing stored).
    bool insertMaterial(const std::vector<QString>& key);
    void followInLabourRates(const std::vector<QString>& key, int number);
};

inline TForm_bu_tou* Form_bu_tou = nullptr;

namespace materials {

// The key condition on three text columns: "is null" for an empty text, else equal to the bound :K1..:K3.
QString keyCondition(const QStringList& columns, const std::vector<QString>& key);

}  // namespace materials
