#pragma once

#include <QString>

#include "db/query.h"
#include "ui/buttons.h"
#include "ui/check_box.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"

// The material transfer "部材転送": every line handed over in BUSAI_SEL stored as a material of one work type in
// the shared MAS_BUZAI, replacing the work type's materials or adding to them (a material of the work type
// with a line's name, specification and unit is replaced by the line), and the 歩掛 lines of MAS_SIAGE02 with
// a material number and the same texts given the line's prices, account item and work type. The caller
// writes the work type's codes into E_name1 and E_name2 and fills BUSAI_SEL; OK empties BUSAI_SEL. Each
// line is stored whole or not at all; a line that fails is reported with its position and the others go on.
class Tbu_tensou : public ui::Form {
  public:
    Tbu_tensou();
    ~Tbu_tensou() override;

    ui::Label* Label1 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Edit* E_KOUSYU = nullptr;       // the work-type code, BL_KUBUN * 100 + BM_KUBUN
    ui::Edit* E_KOUSYU_NAME = nullptr;  // its name
    ui::Edit* E_name1 = nullptr;        // BL_KUBUN, hidden
    ui::Edit* E_name2 = nullptr;        // BM_KUBUN, hidden
    ui::RadioGroup* RadioGroup1 = nullptr;  // 0 replace, 1 add
    ui::BitButton* BitBtn1 = nullptr;       // OK
    ui::BitButton* BitBtn2 = nullptr;       // Cancel
    db::Query* IBQuery1 = nullptr;      // the work type, on the shared database
    db::Query* IBQ_touroku2 = nullptr;  // BUSAI_SEL, on the local database in IBTransaction3

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender);
    void E_KOUSYU_NAMEDblClick(ui::Component* sender);
    void BitBtn1Click(ui::Component* sender);

  private:
    // The work-type picker; true when it chose one.
    bool pickWorkType();
    void emptyHandOver();
};

inline Tbu_tensou* bu_tensou = nullptr;
