#pragma once

#include <array>

#include "db/query.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"

// The rate-change dialog "掛率計算": six rows, each a rate applied to the totals the editor wrote into it,
// previewed while the user points at a row's button, enters its rate or types it; the row's button reprices
// the working estimate. Its two hidden buttons are services other commands click, also while the dialog is
// not shown: Button1 rolls the totals of M_2W up, Button2 copies M_2W into the scratch table M_2X. IBQ_FB2
// reads the working database on the editor's IBTransaction2. Every control keeps its state between showings.
class TForm_kakeritu : public ui::Form {
  public:
    TForm_kakeritu();
    ~TForm_kakeritu() override;

    // The controls of one row, top to bottom 1..6.
    struct Row {
        ui::Label* caption = nullptr;   // L_n
        ui::Edit* amount = nullptr;     // KIN_MITU_n or KIN_JITU_n
        ui::Label* operation = nullptr; // L_n_2
        ui::Edit* rate = nullptr;       // E_RITU_n
        ui::Label* text = nullptr;      // L_n_3
        ui::SpeedButton* button = nullptr;  // SB_n
    };
    std::array<Row, 6> rows;

    ui::Label* Label1 = nullptr;  // what is repriced
    ui::Edit *KIN_MITU_1 = nullptr, *KIN_MITU_2 = nullptr, *KIN_MITU_3 = nullptr;
    ui::Edit *KIN_JITU_1 = nullptr, *KIN_JITU_2 = nullptr, *KIN_JITU_3 = nullptr;
    ui::Edit *E_RITU_1 = nullptr, *E_RITU_2 = nullptr, *E_RITU_3 = nullptr, *E_RITU_4 = nullptr,
             *E_RITU_5 = nullptr, *E_RITU_6 = nullptr;
    ui::SpeedButton *SB_1 = nullptr, *SB_2 = nullptr, *SB_3 = nullptr, *SB_4 = nullptr, *SB_5 = nullptr,
                    *SB_6 = nullptr;
    ui::Edit* E_KIN_01 = nullptr;  // 元見積
    ui::Edit* E_KIN_05 = nullptr;  // 元実行
    ui::Edit* E_KIN_02 = nullptr;  // 後見積
    ui::Edit* E_KIN_06 = nullptr;  // 後実行
    ui::BitButton* BitBtn1 = nullptr;
    ui::RadioGroup* RadioGroup1 = nullptr;  // 丸メ桁
    ui::RadioGroup* RadioGroup2 = nullptr;  // 丸メ処理
    ui::Button* Button1 = nullptr;
    ui::Button* Button2 = nullptr;
    db::Query* IBQ_FB2 = nullptr;

    // How a preview was asked for: the other result edit follows the event.
    enum class Trigger { MouseOver, Entering, Typing };
    // Row 1..6: the row's figure in its result edit, the other result edit by the trigger.
    void preview(int row, Trigger trigger);
    // Row 1..6 in blue, or plain again.
    void highlight(int row, bool on);

    void FormShow(ui::Component* sender);
    // The repricing command of row 1..6.
    void repriceClick(int row);
    void Button1Click(ui::Component* sender);
    void Button2Click(ui::Component* sender);

  private:
    void buildRows();
    void buildResults();
    void buildChoices();
};

inline TForm_kakeritu* Form_kakeritu = nullptr;

// The rounding mode of the rate change: -1 "切り捨て", 1 "切り上げ", 2 "四捨五入"; each repricing command
// copies it from the dialog's choice before its question.
inline int gRateRounding = 2;
