// Starts the program on a new work area, puts a few summary lines of the work type 仮設工事 / 足場 into the
// working estimate, shows the summary sheet, hands its lines over as Shift+F8 "部材ALL" does and saves a
// picture of the screen with the material transfer over the sheet. Run under a display (xvfb-run, see
// material_transfer_screenshot.sh):
//     material_transfer_screenshot <picture.png> [work area folder]
#include <QWidget>

#include "db/query.h"
#include "editor/form1.h"
#include "materials/material_transfer.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_sql.h"
#include "support/program_screenshot.h"

namespace {

void workingLines() {
    db::Query& q = *DM2->IBQ_touroku2;
    struct WorkingLine {
        const char16_t *name, *spec, *unit;
        double quantity, price;
        int subtotal;
    };
    const WorkingLine lines[] = {{u"枠組足場", u"W900 H1700", u"m2", 320, 650, 0},
                                 {u"養生シート", u"1.8×5.4m", u"枚", 40, 1200, 0},
                                 {u"小計", u"", u"", 0, 0, -999},
                                 {u"足場運搬費", u"", u"式", 1, 24000, 0}};
    int cnt = 0;
    for (const WorkingLine& l : lines) {
        sheets::Bindings values{{"CNT", int64_t(++cnt)}, {"N1", QString::fromUtf16(l.name)}, {"Q", l.quantity},
                                {"P", l.price}, {"A", l.quantity * l.price}};
        // An empty text and a line without a subtotal mark stay null.
        values.emplace_back("N2", db::Value());
        values.emplace_back("TAN", db::Value());
        values.emplace_back("K", db::Value());
        if (*l.spec) values[5].second = QString::fromUtf16(l.spec);
        if (*l.unit) values[6].second = QString::fromUtf16(l.unit);
        if (l.subtotal) values[7].second = int64_t(l.subtotal);
        sheets::runSql(q,
                       {"insert into M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,BL_KUBUN,BM_KUBUN,NAME01,NAME02,TAN,M_KAZU,"
                        "J_KAZU,KIN_02,KIN_04,KU_S_KETA)",
                        "values (:CNT,:CNT,0,0,1,1,:N1,:N2,:TAN,:Q,:Q,:P,:A,:K)"},
                       values);
    }
    sheets::commitOn(q);
}

}  // namespace

int main(int argc, char** argv) {
    return runProgramScreenshot(argc, argv, "takumo-transfer-screenshot", []() -> QWidget* {
        Form1->setWindowState(ui::WindowState::Normal);
        Form1->setBounds(0, 0, 1200, 800);
        workingLines();
        Form1->PageControl1->setActivePage(Form1->TabSheet2);
        // What Shift+F8 does before its modal showing.
        sheets::copySheetToHandOver(*DM2, 1);
        bu_tensou->E_name1->setText(QStringLiteral("1"));
        bu_tensou->E_name2->setText(QStringLiteral("1"));
        bu_tensou->show();
        return nullptr;  // the whole screen: the dialog over the sheet
    });
}
