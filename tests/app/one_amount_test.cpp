// One amount for every line, whatever command last computed it: an estimate with group lines (one of them
// without quantities), "%" units, subtotal rows and negative amounts, taken through the sheets, the totals
// roll-up, the register, a call-up, a rate change and a transfer file. After each, every line holds the
// amount its sheet shows for it (its quantity times its unit price, a line priced from the lines below it
// counting an empty quantity as 1), every group line is priced at the sum of its children, every subtotal
// row holds the sum of its group, and the cover's totals are the sums of the summary lines.
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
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
#include "store/register_choice.h"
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

// A summary or breakdown line marked 9998 or 9999 is priced from the lines below it and reads as one set: its
// empty or 0 quantity counts as 1.
double countedQuantity(const Line& x, double quantity) {
    return quantity == 0 && x.level < 3 && (x.kamoku == 9998 || x.kamoku == 9999) ? 1 : quantity;
}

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
            expect(x, "amount", x.k4, shownAmount(x.k2, countedQuantity(x, x.mq), x.unit));
            expect(x, "cost amount", x.k3, shownAmount(x.k1, countedQuantity(x, x.jq), x.unit));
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

// The program with an estimate of the given lines in M_2W, and the commands the tests take it through.
class OneAmountBase : public ProgramFixture {
  protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(userDir_.isValid());
    }
    // Rows of CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,M_KAZU,J_KAZU,KIN_02,KIN_01,KIN_04,KIN_03,KAMOKU,
    // KU_S_KETA,G_MODE.
    void insertLines(std::initializer_list<const char*> rows) {
        for (const char* r : rows)
            runLocal({QStringLiteral(
                          "insert into M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,M_KAZU,J_KAZU,KIN_02,"
                          "KIN_01,KIN_04,KIN_03,KAMOKU,KU_S_KETA,G_MODE) values (%1)")
                          .arg(QString::fromUtf8(r))});
    }

    std::vector<Line> workingLines() {
        return readLines(local(), "select * from M_2W order by L_KUBUN,M_KUBUN,S_KUBUN,CNT");
    }
    Line workingLine(const QString& name) {
        for (const Line& x : workingLines())
            if (x.name == name) return x;
        ADD_FAILURE() << "no line " << name.toStdString();
        return {};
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

    // F3 as a new estimate (on a numbered cover through 新規登録); its number.
    QString registerNew() {
        form().E_KOUJI_NAME->setText(u"本社改修"_s);
        if (!form().E_MITU_NO->text().isEmpty())
            harness().script().expectForm<TForm_kakunin>(
                QStringLiteral("Form_kakunin"), [](TForm_kakunin& k) { k.SpeedButton2->userClick(); });
        common::testing::expectMessage(harness().script(), u"本日日付をセットしますか？"_s, 2);
        common::testing::expectMessage(harness().script(), u"登録しました。"_s, 1);
        harness().pressKey(ui::Key::f(3));
        EXPECT_EQ(gRegisterFailed, 0);
        return form().E_MITU_NO->text();
    }
    // The stored estimate's header totals and faults, with those totals.
    QStringList storedFaults(const QString& number, QString* estimate = nullptr) {
        db::Query& shared = this->shared();
        shared.transaction()->setActive(false);
        shared.sql().setText("select KIN_01,KIN_05 from DAT_MITUMORI_H where E_DATE04 is null and M_NO=" +
                             number);
        shared.open();
        const QString storedEstimate = shared.fieldByName("KIN_01").asString();
        const QString storedCost = shared.fieldByName("KIN_05").asString();
        shared.close();
        if (estimate) *estimate = storedEstimate;
        return faults(readLines(shared, "select * from DAT_MITUMORI_M where E_DATE04 is null and M_NO=" +
                                            number + " order by CNT"),
                      &storedEstimate, &storedCost);
    }
    // F2 and the take of the first listed estimate.
    void callUpFirst() {
        common::testing::expectMessage(harness().script(), u"見積を登録しますか？"_s, 2);
        harness().script().expectForm<TForm_MITU_IN>(QStringLiteral("Form_MITU_IN"),
                                                     [](TForm_MITU_IN& list) { list.SpeedButton8->click(); });
        harness().pressKey(ui::Key::f(2));
    }
    // A rate change of the estimate prices at 80 on the cover.
    void rateChangeAt80() {
        harness().script().expectForm<TForm_kakeritu>(QStringLiteral("Form_kakeritu"),
                                                      [&](TForm_kakeritu& d) {
                                                          d.E_RITU_1->setText("80");
                                                          harness().click(*d.SB_1);
                                                      });
        common::testing::expectMessage(harness().script(), u"見積から掛け率で見積金額を再計算しますか？"_s,
                                       1);
        pressShiftF9();
    }
    // The transfer file written with the cover and M_2W as they are.
    void writeTransferFile(const QString& file) {
        harness().script().expectFileDialog(ui::FileDialogKind::Save, file);
        common::testing::expectMessage(harness().script(), u"転送が終了しました。"_s, 1);
        form().N32->click();
    }
    // M_2W emptied and the transfer file read in its place.
    void readTransferFile(const QString& file) {
        runLocal({"delete from M_2W"});
        harness().script().expectFileDialog(ui::FileDialogKind::Open, file);
        common::testing::expectMessage(harness().script(), u"取込が終了しました。"_s, 1);
        form().N31->click();
    }

    // What the register, a call-up, a rate change and a transfer file leave.
    struct Passage {
        QStringList faults;                // each led by the command after which it was seen
        QString stored;                    // the stored header's estimate total
        QString afterRate, afterTransfer;  // the cover's estimate total
    };
    // F3 as a new estimate, a call-up of it, a rate change at 80 on the cover, a transfer file written and
    // read back.
    Passage throughCommands() {
        Passage p;
        auto note = [&](const char* after, const QStringList& faults) {
            for (const QString& f : faults) p.faults << QString::fromUtf8(after) + ": " + f;
        };
        const QString number = registerNew();
        note("as stored", storedFaults(number, &p.stored));
        callUpFirst();
        if (form().E_MITU_NO->text() != number) p.faults << "the call-up took " + form().E_MITU_NO->text();
        note("after the call-up", working());
        rateChangeAt80();
        note("after the rate change", working());
        p.afterRate = form().E_KIN_01->text();
        const QString file = userPath("ESTIMATE.MIT");
        writeTransferFile(file);
        readTransferFile(file);
        note("after the transfer file", working());
        p.afterTransfer = form().E_KIN_01->text();
        return p;
    }

    QTemporaryDir userDir_;
};

class OneAmount : public OneAmountBase {
  protected:
    void SetUp() override {
        OneAmountBase::SetUp();
        // Summary: a group line without quantities, a "%" line, a subtotal row closing both, a discount and
        // a group line of two sets. Breakdown and detail lines under them, a detail subtotal row among them.
        insertLines({
            "1,1,0,0,'建築工事','式',null,null,29000,22900,29000,22900,9999,null,1",
            "2,2,0,0,'諸経費','%',10,10,100000,80000,10000,8000,0,null,1",
            "3,3,0,0,'小計',null,null,null,null,null,39000,30900,0,-999,1",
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
        });
        ASSERT_EQ(working(false), QStringList());
    }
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
    EXPECT_EQ(form().E_KIN_01->text(), "54,000");

    // The totals roll-up, as the past-price import runs it: then the summary page and the cover.
    Form_kakeritu->Button1->click();
    EXPECT_EQ(working(false), QStringList()) << "after the roll-up";
    show(form().TabSheet2);
    show(form().TabSheet1);
    EXPECT_EQ(working(), QStringList()) << "after the roll-up and the pages";

    // F3: the stored header's totals are the sums of the stored summary lines; then the call-up, the rate
    // change and the transfer file.
    const Passage p = throughCommands();
    EXPECT_EQ(p.faults, QStringList());
    EXPECT_EQ(p.stored, "54000");
    EXPECT_EQ(p.afterRate, "43,200");
    EXPECT_EQ(workingLines().size(), 14u);
    EXPECT_EQ(p.afterTransfer, "43,200");
}

// An estimate stored elsewhere with another amount for a line (the group line without quantities without the
// sum of its children): called up, it comes as stored, the cover with it; its summary sheet shows that line
// at the sum, and once the sheet is left the lines and the cover hold the one amount.
TEST_F(OneAmount, AGroupLineStoredWithAnotherAmountTakesTheSheetsOnceItsSheetIsLeft) {
    const QString number = registerNew();
    ASSERT_EQ(gRegisterFailed, 0);
    runShared(
        {"update DAT_MITUMORI_M set KIN_04=0,KIN_03=0 where CNT=1 and L_KUBUN=1 and M_KUBUN=0 "
         "and M_NO=" +
             number,
         "update DAT_MITUMORI_H set KIN_01=25000,KIN_05=22000 where M_NO=" + number});
    callUpFirst();
    ASSERT_EQ(form().E_MITU_NO->text(), number);
    EXPECT_EQ(form().E_KIN_01->text(), "25,000");

    show(form().TabSheet2);
    EXPECT_EQ(form().E_KIN_MITU1->text(), "54,000");
    show(form().TabSheet1);
    EXPECT_EQ(working(), QStringList()) << "after leaving the summary sheet";
    EXPECT_EQ(form().E_KIN_01->text(), "54,000");
}

// A summary line without quantities priced at the sum of its breakdown, as stored estimates, transfer files
// and lines files can hold it, counts that sum in every total once it has arrived, though the user visits
// only another line's breakdown: after the sheets, the register, a call-up, a rate change and a transfer
// file.
enum class Arrival { CallUp, TransferFile, LinesFile };

struct ArrivalCase {
    const char* name;
    Arrival way;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

class OneSetArrival : public OneAmountBase, public ::testing::WithParamInterface<ArrivalCase> {
  protected:
    void SetUp() override {
        OneAmountBase::SetUp();
        // 仕上工事 without quantities at its breakdown's 101,037 (cost 79,073), one of them 塗装 without
        // quantities at its details' sum; the summary lines add up to 454,116 (cost 358,073).
        insertLines({
            "1,1,0,0,'躯体工事','式',1,1,253079,199000,253079,199000,9999,null,0",
            "2,2,0,0,'仕上工事','式',null,null,101037,79073,101037,79073,9999,null,0",
            "3,3,0,0,'諸経費','式',1,1,100000,80000,100000,80000,0,null,0",
            "1,1,1,0,'鉄筋','t',10,10,15000,12000,150000,120000,0,null,0",
            "2,1,2,0,'型枠','式',1,1,103079,79000,103079,79000,0,null,0",
            "1,2,1,0,'内装','m2',45,45,1800,1400,81000,63000,0,null,0",
            "2,2,2,0,'塗装','式',null,null,20037,16073,20037,16073,9998,null,0",
            "1,2,2,1,'壁','m2',20,20,900,700,18000,14000,0,null,0",
            "2,2,2,2,'天井','m2',3,3,679,691,2037,2073,0,null,0",
        });
        form().E_KIN_01->setText("454,116");
        form().E_KIN_05->setText("358,073");
        ASSERT_EQ(working(), QStringList());
    }

    // The estimate leaves the working tables and comes back by the case's way.
    void arrive(Arrival way) {
        switch (way) {
            case Arrival::CallUp:
                registerNew();
                callUpFirst();
                break;
            case Arrival::TransferFile: {
                const QString file = userPath("ARRIVING.MIT");
                writeTransferFile(file);
                readTransferFile(file);
                break;
            }
            case Arrival::LinesFile:
                form().E_MITU_NO->setText("77");
                writeLinesFile(QDir(gCurrentDir).filePath("../LOCAL/77.CSV"));
                runLocal({"delete from M_2W"});
                common::testing::expectMessage(harness().script(), u"取込が終了しました。"_s, 1);
                form().XT1Click(nullptr);
                break;
        }
    }

    // The working lines as another program writes them into a lines file: UTF-8 with a byte-order mark, 24
    // TAB-separated fields a line, an empty field for a null.
    void writeLinesFile(const QString& path) {
        static const char* const columns[] = {
            "M_NO",   "L_KUBUN", "M_KUBUN", "S_KUBUN", "BL_KUBUN", "BM_KUBUN", "BS_KUBUN",  "NAME01",
            "NAME02", "NAME03",  "B_CD",    "TAN",     "J_KAZU",   "M_KAZU",   "KIN_01",    "KIN_02",
            "KIN_03", "KIN_04",  "G_MODE",  "KAMOKU",  "S_CD",     "CNT",      "KU_S_KETA", "KU_TAX"};
        db::Query& q = local();
        q.close();
        q.sql().setText("select * from M_2W order by L_KUBUN,M_KUBUN,S_KUBUN,CNT");
        q.open();
        QByteArray text("\xEF\xBB\xBF");
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (const char* c : columns) fields << q.fieldByName(QString::fromLatin1(c)).asString();
            text += fields.join('\t').toUtf8() + "\r\n";
        }
        q.close();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(text), text.size());
    }
};

TEST_P(OneSetArrival, TheLineCountsItsBreakdownInEveryTotal) {
    arrive(GetParam().way);
    ASSERT_EQ(workingLines().size(), 9u);
    ASSERT_EQ(workingLine(u"仕上工事"_s).mq, 0);

    // Down to the breakdown of 躯体工事, the first summary line, and back to the cover.
    show(form().TabSheet2);
    show(form().TabSheet3);
    ASSERT_EQ(DM2->IBT_01->fieldByName("NAME01").asString(), u"躯体工事"_s);
    show(form().TabSheet1);
    EXPECT_EQ(working(), QStringList()) << "after leaving the breakdown sheet";
    EXPECT_EQ(form().E_KIN_01->text(), "454,116");
    EXPECT_EQ(workingLine(u"仕上工事"_s).k4, 101037);

    const Passage p = throughCommands();
    EXPECT_EQ(p.faults, QStringList());
    EXPECT_EQ(p.stored, "454116");
}

INSTANTIATE_TEST_SUITE_P(Ways, OneSetArrival,
                         ::testing::Values(ArrivalCase{"call_up", Arrival::CallUp},
                                           ArrivalCase{"transfer_file", Arrival::TransferFile},
                                           ArrivalCase{"lines_file", Arrival::LinesFile}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
