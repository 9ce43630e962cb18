#pragma once

#include "lookups/list_picker.h"

// The account-item picker "科目選択" over LOOK_KAMOKU, on the editor's shared transaction: five standard
// items are written into an empty table first; any typed character picks the current row. OK leaves the
// row's code and name in gAccountCode and gAccountName, and the next showing starts on that code.
// IBQuery1 is the list; other dialogs borrow it and leave it as it was. OK is the default button.
class Tkamoku_sen : public lookups::ListPicker {
  public:
    Tkamoku_sen();
    ~Tkamoku_sen() override;

    db::Query* IBQuery2 = nullptr;  // the seed rows

    void FormShow(ui::Component* sender) override;
    void FormClose(ui::Component* sender, ui::CloseAction& action) override;
    void BitBtn1Click(ui::Component* sender) override;
    void DBGrid1KeyPress(ui::Component* sender, QChar& key) override;
};

// The unit picker "単位選択" over LOOK_TANI, on a transaction of its own: OK leaves the unit's text in
// gUnitName; every close records the current row's code in gUnitCode, where the next showing starts.
class TForm_tani_sel : public lookups::ListPicker {
  public:
    TForm_tani_sel();
    ~TForm_tani_sel() override;

    void FormShow(ui::Component* sender) override;
    void FormClose(ui::Component* sender, ui::CloseAction& action) override;
    void BitBtn1Click(ui::Component* sender) override;
};

inline Tkamoku_sen* kamoku_sen = nullptr;
inline TForm_tani_sel* Form_tani_sel = nullptr;
