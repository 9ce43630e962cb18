// The rate-change dialog's hidden services: the totals roll-up of M_2W and the scratch copy into M_2X, run
// with the dialog hidden.
#include <gtest/gtest.h>

#include "rates/rate_dialog.h"
#include "rate_change_fixture.h"

namespace {

using namespace Qt::StringLiterals;

class TotalsRollUp : public RateChangeFixture {
  protected:
    // CNT, levels, KAMOKU, KU_S_KETA, G_MODE, quantities and amounts as SQL texts.
    void line(int cnt, int l, int m, int s, const QString& kamoku, const QString& keta, const QString& group,
              const QString& qty, const QString& k4, const QString& k3) {
        addWorkingLine("CNT,L_KUBUN,M_KUBUN,S_KUBUN,KAMOKU,KU_S_KETA,G_MODE,M_KAZU,J_KAZU,KIN_04,KIN_03,TAN",
                       QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%8,%9,%10,'式'")
                           .arg(cnt)
                           .arg(l)
                           .arg(m)
                           .arg(s)
                           .arg(kamoku, keta, group, qty, k4, k3));
    }
    // "price/amount estimate, price/amount cost" of the line with the CNT.
    QString figures(int cnt) {
        const Row r = localRows(QStringLiteral("select KIN_02,KIN_04,KIN_01,KIN_03 from M_2W where CNT=%1").arg(cnt))
                          .at(0);
        return r.at("KIN_02") + "/" + r.at("KIN_04") + " " + r.at("KIN_01") + "/" + r.at("KIN_03");
    }
};

TEST_F(TotalsRollUp, SettlesSubtotalsAndGroupRowsBottomUp) {
    line(1, 1, 0, 0, "9999", "null", "1", "1", "0", "0");   // R1 summary group row
    line(2, 2, 0, 0, "null", "-999", "1", "null", "0", "0");  // R2 summary subtotal
    line(3, 1, 1, 0, "9998", "null", "1", "2", "0", "0");   // R3 breakdown group row of R1
    line(4, 1, 2, 0, "null", "-999", "1", "null", "0", "0");  // R4 breakdown subtotal of R1
    line(5, 1, 1, 1, "null", "null", "1", "1", "1000", "800");  // R5, R6 details of R3
    line(6, 1, 1, 2, "null", "0", "1", "1", "500", "300");
    line(7, 1, 1, 3, "null", "-999", "1", "null", "0", "0");  // R7 their subtotal
    Form_kakeritu->Button1->click();
    EXPECT_EQ(figures(7), "/1500 /1100");
    EXPECT_EQ(figures(3), "1500/3000 1100/2200");
    EXPECT_EQ(figures(1), "3000/3000 2200/2200");
    EXPECT_EQ(figures(4), "/3000 /2200");
    EXPECT_EQ(figures(2), "/3000 /2200");
}

// Several groups at every level, with fractional amounts: each derived row takes its own group's sums.
TEST_F(TotalsRollUp, EachGroupTakesItsOwnSums) {
    line(1, 1, 0, 0, "9999", "null", "1", "1", "0", "0");      // summary 1
    line(2, 1, 1, 0, "9998", "null", "1", "1.5", "0", "0");    // its breakdown 1
    line(3, 1, 1, 1, "null", "null", "1", "1", "100.25", "80.5");
    line(4, 1, 1, 2, "null", "null", "2", "1", "50.5", "40.25");
    line(5, 1, 1, 3, "null", "-999", "1", "null", "0", "0");   // subtotals of G_MODE 1 and 2 there
    line(6, 1, 1, 4, "null", "-999", "2", "null", "0", "0");
    line(7, 1, 2, 0, "9998", "null", "1", "2", "0", "0");      // its breakdown 2
    line(8, 1, 2, 1, "null", "null", "1", "1", "10.75", "5.5");
    line(9, 1, 2, 2, "null", "-999", "1", "null", "0", "0");
    line(10, 1, 3, 0, "null", "-999", "1", "null", "0", "0");  // breakdown-level subtotal of summary 1
    line(11, 2, 0, 0, "9999", "null", "1", "1", "0", "0");     // summary 2
    line(12, 2, 1, 0, "9998", "null", "0", "1", "0", "0");
    line(13, 2, 1, 1, "null", "null", "1", "1", "7.5", "3.25");
    line(14, 3, 0, 0, "null", "-999", "1", "null", "0", "0");  // summary-level subtotal
    Form_kakeritu->Button1->click();
    EXPECT_EQ(figures(5), "/100.25 /80.5");
    EXPECT_EQ(figures(6), "/50.5 /40.25");
    EXPECT_EQ(figures(9), "/10.75 /5.5");
    EXPECT_EQ(figures(2), "150.75/225 120.75/180");
    EXPECT_EQ(figures(7), "10.75/20 5.5/10");
    EXPECT_EQ(figures(12), "7.5/7 3.25/3");
    EXPECT_EQ(figures(10), "/245 /190");
    EXPECT_EQ(figures(1), "245/245 190/190");
    EXPECT_EQ(figures(11), "7/7 3/3");
    EXPECT_EQ(figures(14), "/252 /193");
}

TEST_F(TotalsRollUp, OnlyCountedRowsEnterASumAndRowsWithoutMembersKeepTheirValues) {
    // Breakdown 1: KAMOKU 998 is a group row; its details with KU_S_KETA -1 and 4 and G_MODE 0 count.
    line(1, 1, 1, 0, "998", "null", "0", "1", "5", "5");
    line(2, 1, 1, 1, "null", "-1", "0", "1", "100", "80");
    line(3, 1, 1, 2, "null", "4", "0", "1", "50.5", "40");
    // Breakdown 2: KAMOKU 997 is no group row, whatever its children.
    line(4, 1, 2, 0, "997", "null", "0", "1", "7", "7");
    line(5, 1, 2, 1, "null", "null", "0", "1", "300", "200");
    // Breakdown 3: a group row whose only child is a subtotal row keeps its figures; so does that subtotal
    // row, whose group has no member.
    line(6, 1, 3, 0, "9998", "null", "0", "1", "9", "9");
    line(7, 1, 3, 1, "null", "-999", "2", "null", "11", "11");
    // A detail group whose amounts are all null sums to 0 in its subtotal row.
    line(8, 1, 4, 1, "null", "null", "3", "1", "null", "null");
    line(9, 1, 4, 2, "null", "-999", "3", "null", "12", "12");
    Form_kakeritu->Button1->click();
    EXPECT_EQ(figures(1), "150.5/150 120/120");
    EXPECT_EQ(figures(4), "/7 /7");
    EXPECT_EQ(figures(6), "/9 /9");
    EXPECT_EQ(figures(7), "/11 /11");
    EXPECT_EQ(figures(9), "/0 /0");
}

// A group row's amount is its quantity times the sum of its children by the amount rule of the sheets: a row
// marked as priced from its lines reads as one set without a quantity, one marked otherwise has no amount.
TEST_F(TotalsRollUp, GroupRowAmountsFollowTheAmountRule) {
    struct Case {
        const char* name;
        const char* kamoku;
        const char* qty;
        const char* unit;
        double sum;
        const char* expected;  // KIN_04 of the group row
    };
    const Case cases[] = {{"fraction_cut_toward_zero", "9998", "2.5", "式", 101, "252"},
                          {"negative_cut_toward_zero", "9998", "1", "式", -10.5, "-10"},
                          {"whole_product_is_not_cut_below", "9998", "3", "式", 0.29 * 100, "87"},
                          {"percent_unit", "9998", "5", "%", 1000000, "50000"},
                          {"no_quantity_one_set", "9998", "null", "式", 1234, "1234"},
                          {"zero_quantity_one_set", "9998", "0", "式", 1234, "1234"},
                          {"no_quantity_percent_one_set", "9998", "null", "%", 1234, "12"},
                          {"other_group_mark_no_quantity_no_amount", "998", "null", "式", 1234, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runLocal({"delete from M_2W"});
        addWorkingLine(
            "CNT,L_KUBUN,M_KUBUN,S_KUBUN,KAMOKU,M_KAZU,J_KAZU,TAN",
            QStringLiteral("1,1,1,0,%3,%1,%1,'%2'")
                .arg(QString::fromLatin1(c.qty), QString::fromUtf8(c.unit), QString::fromLatin1(c.kamoku)));
        addWorkingLine("CNT,L_KUBUN,M_KUBUN,S_KUBUN,M_KAZU,J_KAZU,KIN_04,KIN_03",
                       QStringLiteral("2,1,1,1,1,1,%1,%1").arg(c.sum, 0, 'g', 17));
        Form_kakeritu->Button1->click();
        EXPECT_EQ(localRows("select KIN_04 from M_2W where CNT=1").at(0).at("KIN_04"),
                  QString::fromLatin1(c.expected));
    }
}

TEST_F(TotalsRollUp, AFailingPassLeavesTheWorkingLinesAsTheyWere) {
    line(1, 1, 0, 0, "9999", "null", "1", "1", "0", "0");
    line(2, 2, 0, 0, "null", "-999", "1", "null", "0", "0");
    line(3, 1, 1, 0, "9998", "null", "0", "1", "0", "0");
    line(4, 1, 1, 1, "null", "null", "0", "1", "1000", "800");
    // The last pass, the summary subtotal rows, is refused.
    runLocal({"CREATE EXCEPTION NO_SUBTOTAL 'no subtotal'",
              "CREATE TRIGGER M_2W_NO_SUBTOTAL FOR M_2W BEFORE UPDATE AS BEGIN "
              "IF (NEW.KU_S_KETA=-999 AND NEW.M_KUBUN=0) THEN EXCEPTION NO_SUBTOTAL; END"});
    const QStringList before = whole();
    EXPECT_THROW(Form_kakeritu->Button1->click(), std::exception);
    EXPECT_EQ(whole(), before);
}

TEST_F(TotalsRollUp, TheScratchCopyTakesEveryRowAndColumn) {
    addWorkingLine("CNT,L_KUBUN,M_KUBUN,S_KUBUN,S_KETA,NAME01,KU_S_KETA,G_MODE", "2,1,0,0,3,'小計',-999,1");
    addWorkingLine("CNT,L_KUBUN,M_KUBUN,S_KUBUN,S_KETA,NAME01,KIN_02", "1,1,1,0,2,'a',5");
    runLocal({"insert into M_2X (CNT,NAME01) values (9,'old')"});
    Form_kakeritu->Button2->click();
    QStringList got;
    for (const Row& r : localRows("select CNT,KETA,NAME01,KU_S_KETA,KIN_02 from M_2X order by CNT"))
        got << r.at("CNT") + "," + r.at("KETA") + "," + r.at("NAME01") + "," + r.at("KU_S_KETA") + "," + r.at("KIN_02");
    EXPECT_EQ(got, QStringList({"1,2,a,,5", u"2,3,小計,-999,"_s}));
}

}  // namespace
