#pragma once

#include <QString>

#include "ui/buttons.h"
#include "ui/form.h"
#include "ui/memo.h"

// The program's message box "確認": a notice with "ＯＫ" or a yes/no question, sized to its text at every
// showing. Callers set gMessageKind, write the text into LABEL, centre the box on the main form and show it
// modally; result 1 is OK or yes, 2 no, Escape in a question or the close box.
class TMASSAGE_FORM : public ui::Form {
  public:
    TMASSAGE_FORM();
    ~TMASSAGE_FORM() override;

    ui::Label* LABEL = nullptr;
    ui::BitButton* BitBtn1 = nullptr;
    ui::BitButton* BitBtn2 = nullptr;
    ui::Memo* Memo1 = nullptr;  // always hidden; counts the lines of the text as a wrapping edit shows them

    void FormShow(ui::Component* sender);
};

inline TMASSAGE_FORM* MASSAGE_FORM = nullptr;

// The contract in one call: kind 0 a notice, 1 a question; returns the modal result.
int showMessageBox(int kind, const QString& text);
