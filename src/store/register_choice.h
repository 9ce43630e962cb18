#pragma once

#include "ui/buttons.h"
#include "ui/form.h"
#include "ui/memo.h"

// The overwrite-or-new question "登録確認" of a registration whose estimate already has a number. Showing it
// sets gRegisterChoice to -1 (the close box leaves it so), "上書登録 &U" sets 1, "新規登録 &S" sets 2 and
// empties the cover's estimate number; both close it. The modal result carries nothing.
class TForm_kakunin : public ui::Form {
  public:
    TForm_kakunin();
    ~TForm_kakunin() override;

    ui::Label* Label1 = nullptr;
    ui::SpeedButton* SpeedButton1 = nullptr;  // overwrite
    ui::SpeedButton* SpeedButton2 = nullptr;  // new

    void FormShow(ui::Component* sender);
    void SpeedButton1Click(ui::Component* sender);
    void SpeedButton2Click(ui::Component* sender);
};

inline TForm_kakunin* Form_kakunin = nullptr;
