// Starts the program on a new work area holding a few stored estimates and saves a picture of the call-up
// list, or (with the program's second name register_screenshot) of the overwrite-or-new question over the
// cover. Run under a display (xvfb-run, see screenshot.sh):
//     store_screenshot <picture.png> [work area folder]
#include <QWidget>

#include "db/query.h"
#include "editor/form1.h"
#include "os/date_time.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"
#include "store/call_up_list.h"
#include "store/register_choice.h"
#include "support/program_screenshot.h"

namespace {

struct DemoHeader {
    int number;
    const char16_t* customer;
    const char16_t* construction;
    const char16_t* place;
    const char16_t* sales;
    double amount;
    int status;
    int daysAgo;
};

const DemoHeader kHeaders[] = {
    {1001, u"デモ商事株式会社", u"デモ邸外構工事", u"横浜市青葉区", u"佐藤", 1250000, 0, 40},
    {1002, u"山田建設", u"山田邸新築工事", u"川崎市中原区", u"鈴木", 18400000, 1, 30},
    {1003, u"南町自治会", u"集会所屋根改修", u"東京都町田市", u"佐藤", 980000, 0, 12},
    {1004, u"株式会社 東洋設備", u"倉庫改修工事", u"相模原市", u"高橋", 3560000, 0, 3},
};

void addDemoHeaders(TDM2& dm) {
    db::Query& q = *dm.IBQ_touroku;
    for (const DemoHeader& h : kHeaders) {
        const double net = h.amount;
        sheets::runSql(
            q,
            {"insert into DAT_MITUMORI_H (M_NO,NAME01,NAME02,NAME03,NAME07,NAME08,KIN_01,KIN_02,KIN_03,",
             "KIN_04,KIN_05,ZEI_RITU,MITU_KU,E_DATE03,E_DATE02,CD_SITEN) values (:N,:C,:K,:P,:S,:E,:A,0,",
             ":T,:G,:B,10,:M,:D,:D,1)"},
            {{"N", int64_t(h.number)},
             {"C", QString::fromUtf16(h.customer)},
             {"K", QString::fromUtf16(h.construction)},
             {"P", QString::fromUtf16(h.place)},
             {"S", QString::fromUtf16(h.sales)},
             {"E", QStringLiteral(u"田中")},
             {"A", net},
             {"T", net * 0.1},
             {"G", net * 1.1},
             {"B", net * 0.78},
             {"M", int64_t(h.status)},
             {"D", text::DateTime(text::DateTime::today().value() - h.daysAgo)}});
    }
    sheets::commitOn(q);
}

}  // namespace

int main(int argc, char** argv) {
    const bool question = QString::fromLocal8Bit(argv[0]).endsWith(QStringLiteral("register_screenshot"));
    return runProgramScreenshot(argc, argv, "takumo-store-screenshot", [question]() -> QWidget* {
        addDemoHeaders(*DM2);
        Form1->setWindowState(ui::WindowState::Normal);
        Form1->setBounds(0, 0, 1600, 1000);
        if (!question) {
            Form_MITU_IN->show();
            return Form_MITU_IN->widget();
        }
        Form1->E_MITU_NO->setText(QStringLiteral("1002"));
        Form1->E_TOKUISAKI_NAME->setText(QStringLiteral(u"山田建設"));
        Form1->E_KOUJI_NAME->setText(QStringLiteral(u"山田邸新築工事"));
        Form_kakunin->setLeft(Form1->left() + Form1->SB03->left());
        Form_kakunin->setTop(Form1->top() + 120);
        Form_kakunin->show();
        return nullptr;
    });
}
