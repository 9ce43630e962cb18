// F8 "過去単価" on the cover: the estimate prices of the working lines from the lines of a stored estimate
// picked in the search, the amounts and totals following them.
#include <gtest/gtest.h>

#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "exchange/estimate_search.h"
#include "stored_estimates_fixture.h"

namespace {

using namespace Qt::StringLiterals;

class PastPrices : public StoredEstimatesFixture {
  protected:
    void SetUp() override {
        StoredEstimatesFixture::SetUp();
        form().SB08->setCaption(u"過去単価"_s);
        form().E_TOKUISAKI_NAME->setText(u"K'S工務店"_s);
        addHeader(7, u"K'S工務店"_s, u"倉庫"_s);
        addHeader(8, u"山田建設"_s);
        addStoredLine(7, "CNT,NAME01,NAME02,TAN,KIN_02", u"1,'ボルト','M12','本',100"_s);
        addStoredLine(7, "CNT,NAME01,NAME02,TAN,KIN_02", u"2,'ボルト','M12','本',120"_s);
        addStoredLine(7, "CNT,NAME01,TAN,KIN_02", u"3,'ナット','個',30"_s);
        addStoredLine(7, "CNT,NAME01,NAME02,TAN,KIN_02", u"4,'5''x10''','合板','枚',900"_s);
        addStoredLine(7, "CNT,NAME01,NAME02,TAN,KIN_02,KAMOKU", u"5,'X','Y','式',5000,9999"_s);
        addStoredLine(7, "CNT,NAME01,NAME02,TAN,KIN_02,E_DATE04", u"6,'ナット','','個',55,'2024-01-01'"_s);
        addStoredLine(8, "CNT,NAME01,NAME02,TAN,KIN_02", u"1,'ボルト','M12','本',999"_s);

        // L1 工事 (9999) with its breakdown 資材 (9998) and four detail lines; L2 a 9999 line of its own.
        const QString cols = "CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,TAN,M_KAZU,J_KAZU,KIN_02,KIN_04,KAMOKU";
        addWorkingLine(cols, u"1,1,0,0,'工事',null,'式',1,1,1630,1630,9999"_s);
        addWorkingLine(cols, u"2,1,1,0,'資材',null,'式',1,1,1630,1630,9998"_s);
        addWorkingLine(cols, u"3,1,1,1,'ボルト','M12','本',3,3,90,270,null"_s);
        addWorkingLine(cols, u"4,1,1,2,'ナット',null,'個',1,1,20,20,null"_s);
        addWorkingLine(cols, u"5,1,1,3,'ナット','','個',1,1,20,20,0"_s);
        addWorkingLine(cols, u"6,1,1,4,'5''x10''','合板','枚',1.5,1.5,800,1200,null"_s);
        addWorkingLine(cols, u"7,2,0,0,'X','Y','式',1,1,7000,7000,9999"_s);
    }
    void answerQuestion(int answer) {
        common::testing::expectMessage(harness().script(), u"過去の見積単価を取り込みますか？"_s, answer);
    }
    // The search picks the first estimate listed.
    void pickFirst() {
        harness().script().expectForm("Form_mitu_kensaku", [&](ui::Form&) {
            EXPECT_EQ(Form_mitu_kensaku->E_UKE_NAME->text(), u"K'S工務店"_s);
            harness().click(*Form_mitu_kensaku->BitBtn1);
        });
    }
    QStringList prices() {
        QStringList out;
        for (const Row& r :
             localRows("select L_KUBUN,M_KUBUN,S_KUBUN,KIN_02,KIN_04 from M_2W order by L_KUBUN,M_KUBUN,S_KUBUN"))
            out << r.at("L_KUBUN") + "." + r.at("M_KUBUN") + "." + r.at("S_KUBUN") + ":" + r.at("KIN_02") + "/" +
                       r.at("KIN_04");
        return out;
    }
    // The cover's focus handler is the editor's again: entering a cover field highlights it.
    void expectEditorFocusHandler() {
        form().E_KOUJI_NAME->setFocus();
        EXPECT_EQ(form().E_KOUJI_NAME->color(), ui::colors::FocusPink);
    }
};

TEST_F(PastPrices, TakeTheLargestStoredPriceOfTheSameTextsAndRollTheAmountsUp) {
    answerQuestion(1);
    pickFirst();
    press(ui::Key::f(8));
    EXPECT_EQ(gSearchedEstimateNo, 7);
    EXPECT_EQ(prices(), QStringList({// 工事 and 資材 follow their details: 360 + 30 + 20 + 1350
                                     "1.0.0:1760/1760", "1.1.0:1760/1760",
                                     // the largest of 100 and 120, the amount by its quantity of 3
                                     "1.1.1:120/360",
                                     // null specification matched by the stored null, not by ''
                                     "1.1.2:30/30", "1.1.3:20/20",
                                     // quotes inside a name
                                     "1.1.4:900/1350",
                                     // a 9999 line neither takes nor gives a price
                                     "2.0.0:7000/7000"}));
    EXPECT_EQ(form().E_KIN_01->text(), "8,760");
    EXPECT_EQ(form().PageControl1->activePage(), form().TabSheet1);
    EXPECT_FALSE(form().ProgressBar1->visible());
    EXPECT_EQ(focusedName(), "NEN01");
    expectEditorFocusHandler();
}

// A stored group whose largest price is 0 (or null) gives no price, so the working line keeps its own; a
// largest price below 0 is a price like any other.
TEST_F(PastPrices, ALargestPriceOfZeroKeepsTheLinesPriceANegativeOneIsTaken) {
    addStoredLine(7, "CNT,NAME01,TAN,KIN_02", u"11,'値引','式',0"_s);
    addStoredLine(7, "CNT,NAME01,TAN,KIN_02", u"12,'値引','式',-300"_s);
    addStoredLine(7, "CNT,NAME01,TAN", u"13,'運搬','式'"_s);
    addStoredLine(7, "CNT,NAME01,TAN,KIN_02", u"14,'調整','式',-500"_s);
    addStoredLine(7, "CNT,NAME01,TAN,KIN_02", u"15,'調整','式',-200"_s);
    const QString cols = "CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,M_KAZU,J_KAZU,KIN_02,KIN_04";
    addWorkingLine(cols, u"8,3,0,0,'値引','式',1,1,-100,-100"_s);
    addWorkingLine(cols, u"9,4,0,0,'運搬','式',1,1,700,700"_s);
    addWorkingLine(cols, u"10,5,0,0,'調整','式',2,2,50,100"_s);
    answerQuestion(1);
    pickFirst();
    press(ui::Key::f(8));
    const QStringList all = prices();
    EXPECT_EQ(all.mid(all.size() - 3), QStringList({"3.0.0:-100/-100", "4.0.0:700/700", "5.0.0:-200/-400"}));
}

TEST_F(PastPrices, NoAnswerOrAClosedSearchChangesNoPrice) {
    const QStringList before = prices();
    answerQuestion(2);
    press(ui::Key::f(8));
    EXPECT_EQ(prices(), before);

    answerQuestion(1);
    harness().script().expectForm("Form_mitu_kensaku", [&](ui::Form& f) { harness().closeBox(f); });
    press(ui::Key::f(8));
    EXPECT_EQ(prices(), before);
    expectEditorFocusHandler();
}

TEST_F(PastPrices, NothingHappensWhileTheKeyIsDisabledOrNamedOtherwise) {
    const QStringList before = prices();
    form().SB08->setEnabled(false);
    press(ui::Key::f(8));
    form().SB08->setEnabled(true);
    form().SB08->setCaption(u"部材登録"_s);
    press(ui::Key::f(8));
    EXPECT_EQ(prices(), before);
}

TEST_F(PastPrices, AFailureIsShownOnceAndLeavesTheWorkingLinesAsTheyWere) {
    runLocal({"CREATE EXCEPTION NO_COPY 'no copy'",
              "CREATE TRIGGER M_2W_NO_COPY FOR M_2W BEFORE INSERT AS BEGIN EXCEPTION NO_COPY; END"});
    const QStringList before = prices();
    answerQuestion(1);
    pickFirst();
    harness().script().expectError(u"過去単価を取り込めませんでした。"_s);
    press(ui::Key::f(8));
    EXPECT_EQ(prices(), before);
    EXPECT_FALSE(form().ProgressBar1->visible());
    expectEditorFocusHandler();
}

}  // namespace
