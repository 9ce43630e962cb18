// One amount for every line, whatever command last computed it: an estimate with group lines (one of them
// without quantities), "%" units, subtotal rows and negative amounts, taken through the sheets, the totals
// roll-up, the register, a call-up, a rate change and a transfer file. After each, every line holds the
// amount its sheet shows for it (its quantity times its unit price), every group line is priced at the sum
// of its children, every subtotal row holds the sum of its group, and the cover's totals are the sums of the
// summary lines.
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "common/number_text.h"
#include "common/testing/message_script.h"
#include "db/field.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/globals.h"
#include "program_fixture.h"
#include "rates/rate_dialog.h"
#include "sheets/dm2.h"
#include "store/call_up_list.h"
#include "store/store_globals.h"
#include "ui/key.h"

namespace {

using namespace Qt::StringLiterals;

struct Line {
    int level = 0, l = 0, m = 0, kamoku = 0, mode = 0;
    bool subtotal = false, counted = true;
    QString name, unit;
    double mq = 0, jq = 0, k1 = 0, k2 = 0, k3 = 0, k4 = 0;
};

// The amount the sheets show for a line: whole-yen price times quantity, a hundredth of it for "%", cut
// toward zero.
double shownAmount(double price, double quantity, const QString& unit) {
    const double x = price * quantity / (unit == "%" || unit == u"％"_s ? 100 : 1);
    return std::trunc(x + (x < 0 ? -1e-6 : 1e-6));
}

std::vector<Line> readLines(db::Query& q, const QString& select) {
    q.close();
    q.sql().setText(select);
    q.open();
    std::vector<Line> out;
    for (; !q.eof(); q.next()) {
        auto num = [&](const char* f) {
            return TextToNumber(q.fieldByName(QString::fromLatin1(f)).asString());
        };
        Line x;
        x.l = int(num("L_KUBUN"));
        x.m = int(num("M_KUBUN"));
        x.level = num("S_KUBUN") > 0 ? 3 : x.m > 0 ? 2 : 1;
        x.kamoku = int(num("KAMOKU"));
        x.mode = int(num("G_MODE"));
        const QString keta = q.fieldByName("KU_S_KETA").asString();
        x.subtotal = keta == "-999";
        x.counted = keta.isEmpty() || num("KU_S_KETA") >= 0;
        x.name = q.fieldByName("NAME01").asString();
        x.unit = q.fieldByName("TAN").asString();
        x.mq = num("M_KAZU");
        x.jq = num("J_KAZU");
        x.k1 = num("KIN_01");
        x.k2 = num("KIN_02");
        x.k3 = num("KIN_03");
        x.k4 = num("KIN_04");
        out.push_back(x);
    }
    q.close();
    return out;
}

bool sameParent(const Line& a, const Line& b) {
    return a.level == b.level && (a.level == 1 || a.l == b.l) && (a.level != 3 || a.m == b.m);
}

bool childOf(const Line& child, const Line& parent) {
    return child.level == parent.level + 1 && child.l == parent.l &&
           (parent.level == 1 || child.m == parent.m);
}

QString money(double v) { return QString::number(v, 'f', 0); }

// What does not hold, one text per fault; the cover's totals are left out when estimate is null.
QStringList faults(const std::vector<Line>& lines, const QString* estimate = nullptr,
                   const QString* cost = nullptr) {
    QStringList out;
    auto expect = [&](const Line& x, const char* what, double got, double want) {
        if (std::abs(got - want) > 0.5)
            out << QStringLiteral("%1 %2 %3: %4, not %5")
                       .arg(x.name)
                       .arg(x.level)
                       .arg(what, money(got), money(want));
    };
    double coverEstimate = 0, coverCost = 0;
    for (const Line& x : lines) {
        if (x.counted) {
            expect(x, "amount", x.k4, shownAmount(x.k2, x.mq, x.unit));
            expect(x, "cost amount", x.k3, shownAmount(x.k1, x.jq, x.unit));
        }
        if (x.level == 1 && x.counted) {
            coverEstimate += x.k4;
            coverCost += x.k3;
        }
        double s4 = 0, s3 = 0;
        bool any = false;
        for (const Line& y : lines) {
            const bool member = x.subtotal ? sameParent(y, x) && y.mode == x.mode && !y.subtotal
                                           : x.kamoku > 997 && x.level < 3 && childOf(y, x) && !y.subtotal;
            if (!member || !y.counted) continue;
            any = true;
            s4 += y.k4;
            s3 += y.k3;
        }
        if (!any) continue;
        if (x.subtotal) {
            expect(x, "subtotal", x.k4, s4);
            expect(x, "cost subtotal", x.k3, s3);
        } else {
            expect(x, "price", x.k2, s4);
            expect(x, "cost price", x.k1, s3);
        }
    }
    if (estimate) {
        if (std::abs(TextToNumber(*estimate) - coverEstimate) > 0.5)
            out << QStringLiteral("cover %1, summary lines %2").arg(*estimate, money(coverEstimate));
        if (std::abs(TextToNumber(*cost) - coverCost) > 0.5)
            out << QStringLiteral("cover budget %1, summary lines %2").arg(*cost, money(coverCost));
    }
    return out;
}

class OneAmount : public ProgramFixture {
  protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(userDir_.isValid());
        // Summary: a group line without quantities, a "%" line, a subtotal row closing both, a discount and
        // a group line of two sets. Breakdown and detail lines under them, a detail subtotal row among them.
        const char* const rows[] = {
            "1,1,0,0,'建築工事','式',null,null,29000,22900,0,0,9999,null,1",
            "2,2,0,0,'諸経費','%',10,10,100000,80000,10000,8000,0,null,1",
            "3,3,0,0,'小計',null,null,null,null,null,10000,8000,0,-999,1",
            "4,4,0,0,'値引','式',1,1,-5000,0,-5000,0,0,null,0",
            "5,5,0,0,'設備工事','式',2,2,10000,7000,20000,14000,9999,null,0",
            "1,1,1,0,'躯体','式',1,1,23000,18400,23000,18400,9998,null,0",
            "2,1,2,0,'仮設','式',3,3,2000,1500,6000,4500,0,null,0",
            "1,5,1,0,'配管','式',1,1,10000,7000,10000,7000,9998,null,0",
            "1,1,1,1,'鉄筋','t',10,10,1500,1200,15000,12000,0,null,1",
            "2,1,1,2,'養生','%',5,5,200000,160000,10000,8000,0,null,1",
            "3,1,1,3,'返却','t',-1,-1,3000,2400,-3000,-2400,0,null,1",
            "4,1,1,4,'小計',null,null,null,null,null,22000,17600,0,-999,1",
            "5,1,1,5,'清掃','m2',2,2,500,400,1000,800,0,null,0",
            "1,5,1,1,'管材','m',4,4,2500,1750,10000,7000,0,null,0",
        };
        for (const char* r : rows)
            runLocal({QStringLiteral(
                          "insert into M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,M_KAZU,J_KAZU,KIN_02,"
                          "KIN_01,KIN_04,KIN_03,KAMOKU,KU_S_KETA,G_MODE) values (%1)")
                          .arg(QString::fromUtf8(r))});
        ASSERT_EQ(working(false), QStringList());
    }

    std::vector<Line> workingLines() {
        return readLines(local(), "select * from M_2W order by L_KUBUN,M_KUBUN,S_KUBUN,CNT");
    }
    // The faults of the working estimate, with the cover's totals unless only the lines are asked for.
    QStringList working(bool withCover = true) {
        const QString estimate = form().E_KIN_01->text(), cost = form().E_KIN_05->text();
        return withCover ? faults(workingLines(), &estimate, &cost) : faults(workingLines());
    }
    void show(ui::TabSheet* page) { form().PageControl1->setActivePage(page); }
    void pressShiftF9() {
        harness().keyDown(ui::Key::ShiftKey, ui::Shift::ShiftKey);
        harness().pressKey(ui::Key::f(9), ui::Shift::ShiftKey);
        harness().keyUp(ui::Key::ShiftKey, {});
    }
    QString userPath(const QString& name) const { return userDir_.filePath(name); }

    // F3 as a new estimate; its number.
    QString registerNew() {
        form().E_KOUJI_NAME->setText(u"本社改修"_s);
        common::testing::expectMessage(harness().script(), u"本日日付をセットしますか？"_s, 2);
        common::testing::expectMessage(harness().script(), u"登録しました。"_s, 1);
        harness().pressKey(ui::Key::f(3));
        EXPECT_EQ(gRegisterFailed, 0);
        return form().E_MITU_NO->text();
    }
    // F2 and the take of the first listed estimate.
    void callUpFirst() {
        common::testing::expectMessage(harness().script(), u"見積を登録しますか？"_s, 2);
        harness().script().expectForm<TForm_MITU_IN>(QStringLiteral("Form_MITU_IN"),
                                                     [](TForm_MITU_IN& list) { list.SpeedButton8->click(); });
        harness().pressKey(ui::Key::f(2));
    }

    QTemporaryDir userDir_;
};

TEST_F(OneAmount, EveryCommandLeavesTheAmountsTheSheetsShowAndTheCoverTheirSum) {
    const Line before = workingLines().front();
    ASSERT_EQ(before.name, u"建築工事"_s);
    ASSERT_EQ(before.mq, 0);

    // The sheets: from the summary sheet straight to the detail sheet of the first breakdown line, and back
    // to the cover.
    show(form().TabSheet2);
    show(form().TabSheet4);
    show(form().TabSheet1);
    EXPECT_EQ(working(), QStringList()) << "after leaving the detail sheet";
    EXPECT_EQ(form().E_KIN_01->text(), "25,000");

    // The totals roll-up, as the past-price import runs it: then the summary page and the cover.
    Form_kakeritu->Button1->click();
    EXPECT_EQ(working(false), QStringList()) << "after the roll-up";
    show(form().TabSheet2);
    show(form().TabSheet1);
    EXPECT_EQ(working(), QStringList()) << "after the roll-up and the pages";

    // F3: the stored header's totals are the sums of the stored summary lines.
    const QString number = registerNew();
    ASSERT_EQ(gRegisterFailed, 0);
    db::Query& shared = this->shared();
    shared.transaction()->setActive(false);
    shared.sql().setText("select KIN_01,KIN_05 from DAT_MITUMORI_H where E_DATE04 is null and M_NO=" +
                         number);
    shared.open();
    const QString storedEstimate = shared.fieldByName("KIN_01").asString();
    const QString storedCost = shared.fieldByName("KIN_05").asString();
    shared.close();
    EXPECT_EQ(storedEstimate, "25000");
    EXPECT_EQ(faults(readLines(shared, "select * from DAT_MITUMORI_M where E_DATE04 is null and M_NO=" +
                                           number + " order by CNT"),
                     &storedEstimate, &storedCost),
              QStringList())
        << "as stored";

    // A call-up of the stored estimate.
    callUpFirst();
    EXPECT_EQ(form().E_MITU_NO->text(), number);
    EXPECT_EQ(working(), QStringList()) << "after the call-up";

    // A rate change of the estimate prices at 80 on the cover.
    harness().script().expectForm<TForm_kakeritu>(QStringLiteral("Form_kakeritu"), [&](TForm_kakeritu& d) {
        d.E_RITU_1->setText("80");
        harness().click(*d.SB_1);
    });
    common::testing::expectMessage(harness().script(), u"見積から掛け率で見積金額を再計算しますか？"_s, 1);
    pressShiftF9();
    EXPECT_EQ(working(), QStringList()) << "after the rate change";
    EXPECT_EQ(form().E_KIN_01->text(), "20,000");

    // A transfer file written and read back.
    const QString file = userPath("ESTIMATE.MIT");
    harness().script().expectFileDialog(ui::FileDialogKind::Save, file);
    common::testing::expectMessage(harness().script(), u"転送が終了しました。"_s, 1);
    form().N32->click();
    runLocal({"delete from M_2W"});
    harness().script().expectFileDialog(ui::FileDialogKind::Open, file);
    common::testing::expectMessage(harness().script(), u"取込が終了しました。"_s, 1);
    form().N31->click();
    EXPECT_EQ(workingLines().size(), 14u);
    EXPECT_EQ(working(), QStringList()) << "after the transfer file";
    EXPECT_EQ(form().E_KIN_01->text(), "20,000");
}

// An estimate stored elsewhere with the sum of its children as the amount of the group line without
// quantities: called up, it comes as stored, the cover with it; its summary sheet shows that line without an
// amount, and once the sheet is left the lines and the cover hold the one amount.
TEST_F(OneAmount, AGroupLineStoredWithAnotherAmountTakesTheSheetsOnceItsSheetIsLeft) {
    const QString number = registerNew();
    ASSERT_EQ(gRegisterFailed, 0);
    runShared({"update DAT_MITUMORI_M set KIN_04=29000,KIN_03=22900 where CNT=1 and L_KUBUN=1 and M_KUBUN=0 "
               "and M_NO=" + number,
               "update DAT_MITUMORI_H set KIN_01=54000,KIN_05=44900 where M_NO=" + number});
    callUpFirst();
    ASSERT_EQ(form().E_MITU_NO->text(), number);
    EXPECT_EQ(form().E_KIN_01->text(), "54,000");

    show(form().TabSheet2);
    EXPECT_EQ(form().E_KIN_MITU1->text(), "25,000");
    show(form().TabSheet1);
    EXPECT_EQ(working(), QStringList()) << "after leaving the summary sheet";
    EXPECT_EQ(form().E_KIN_01->text(), "25,000");
}

}  // namespace
