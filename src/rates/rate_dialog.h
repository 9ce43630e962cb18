#pragma once

#include "db/query.h"
#include "ui/buttons.h"
#include "ui/form.h"

// The rate-change dialog "掛率計算". Its two hidden buttons are services other commands click, also while
// the dialog is not shown: Button1 rolls the totals of M_2W up, Button2 copies M_2W into the scratch table
// M_2X. IBQ_FB2 reads the working database on the editor's IBTransaction2.
class TForm_kakeritu : public ui::Form {
  public:
    TForm_kakeritu();
    ~TForm_kakeritu() override;

    ui::Button* Button1 = nullptr;
    ui::Button* Button2 = nullptr;
    db::Query* IBQ_FB2 = nullptr;

    void Button1Click(ui::Component* sender);
    void Button2Click(ui::Component* sender);
};

inline TForm_kakeritu* Form_kakeritu = nullptr;
