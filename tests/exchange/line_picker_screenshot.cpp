// Starts the program on a new work area, stores an estimate with summary and breakdown lines in its shared
// database, opens the estimate-line picker as Shift+F6 does, goes down to the breakdown lines of the first
// summary line, marks three of them and saves a picture of the picker. Run under a display (xvfb-run, see
// line_picker_screenshot.sh):
//     line_picker_screenshot <picture.png> [work area folder]
#include <QWidget>

#include "db/query.h"
#include "exchange/estimate_line_picker.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "support/program_screenshot.h"

namespace {

void storeEstimate() {
    db::Query& q = *DM2->IBQ_touroku;
    sheets::runSql(q, {"insert into DAT_MITUMORI_H (M_NO,NAME01,NAME02,NAME07,NAME08,KIN_04,E_DATE03)",
                       "values (:NO,:N1,:N2,:N7,:N8,:KIN,CURRENT_DATE)"},
                   {{"NO", int64_t(120)}, {"N1", QStringLiteral(u"株式会社 山田建設")},
                    {"N2", QStringLiteral(u"山田邸 外壁改修工事")}, {"N7", QStringLiteral(u"佐藤")},
                    {"N8", QStringLiteral(u"田中")}, {"KIN", 1386000.0}});
    struct StoredLine {
        int cnt, l, m;
        const char16_t *name, *spec, *unit;
        double quantity, price;
        int account;
    };
    const StoredLine lines[] = {
        {1, 1, 0, u"仮設工事", u"", u"式", 1, 280000, 9999},
        {2, 2, 0, u"外壁塗装工事", u"", u"式", 1, 980000, 9999},
        {1, 1, 1, u"枠組足場", u"W900 H1700", u"m2", 320, 650, 101},
        {2, 1, 2, u"養生シート", u"1.8×5.4m", u"枚", 40, 1200, 101},
        {3, 1, 3, u"足場運搬費", u"", u"式", 1, 24000, 101},
        {4, 1, 4, u"高圧洗浄", u"", u"m2", 280, 120, 9998},
        {5, 1, 5, u"諸経費", u"", u"式", 1, 2400, 501},
    };
    for (const StoredLine& s : lines)
        sheets::runSql(q,
                       {"insert into DAT_MITUMORI_M (M_NO,CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,TAN,M_KAZU,"
                        "J_KAZU,KIN_02,KIN_04,KAMOKU)",
                        "values (120,:CNT,:L,:M,0,:N1,:N2,:TAN,:Q,:Q,:P,:A,:K)"},
                       {{"CNT", int64_t(s.cnt)}, {"L", int64_t(s.l)}, {"M", int64_t(s.m)},
                        {"N1", QString::fromUtf16(s.name)},
                        {"N2", *s.spec ? db::Value(QString::fromUtf16(s.spec)) : db::Value()},
                        {"TAN", QString::fromUtf16(s.unit)}, {"Q", s.quantity}, {"P", s.price},
                        {"A", s.quantity * s.price}, {"K", int64_t(s.account)}});
    sheets::commitOn(q);
}

}  // namespace

int main(int argc, char** argv) {
    return runProgramScreenshot(argc, argv, "takumo-line-picker-screenshot", [] {
        storeEstimate();
        TForm_mitu_sel& p = *Form_mitu_sel;
        p.show();
        p.BitBtn1->click();                // the summary of the estimate at the cursor
        p.DBGrid2->onDblClick(p.DBGrid2);  // its first line's breakdown
        db::Dataset& lines = *p.IBQ_utiwake;
        for (int row : {1, 2, 4}) {
            lines.setRecNo(row);
            p.DBGrid3->selectedRows().setCurrentRowSelected(true);
        }
        p.DBGrid3->setFocus();
        return p.widget();
    });
}
