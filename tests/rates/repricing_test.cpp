// The six repricing commands of the rate dialog: prices by rate or at a margin, rounded by mode and unit,
// amounts by the sheets' rule, the scope of the page shown, the group rows rolled up; all or nothing.
#include <gtest/gtest.h>

#include "common/testing/message_script.h"
#include "db/table.h"
#include "rate_change_fixture.h"
#include "rates/repricing.h"
#include "sheets/dm2.h"

namespace {

using namespace Qt::StringLiterals;

enum Mode { Down = 0, Up = 1, Nearest = 2 };
enum Unit { Yen1 = 0, Yen10 = 1, Yen100 = 2, Yen1000 = 3 };

class Repricing : public RateChangeFixture {
  protected:
    TForm_kakeritu& d() { return *Form_kakeritu; }
    // Sets the row's rate and the choices and clicks the row's button, answering its question yes.
    void run(int row, Mode mode, Unit unit, const QString& rate) {
        common::testing::expectMessage(harness().script(), rates::repricingQuestion(row), 1);
        click(row, mode, unit, rate);
    }
    void click(int row, Mode mode, Unit unit, const QString& rate) {
        d().rows[size_t(row - 1)].rate->setText(rate);
        d().RadioGroup2->setItemIndex(mode);
        d().RadioGroup1->setItemIndex(unit);
        harness().click(*d().rows[size_t(row - 1)].button);
    }
    // The dialog shown on its own, as the command shows it from the cover.
    void runShown(int row, Mode mode, Unit unit, const QString& rate) {
        d().show();
        run(row, mode, unit, rate);
        EXPECT_FALSE(d().visible()) << "a completed command closes the dialog";
    }
    // A detail line under L1 M1 (no group rows above it).
    void detail(int s, const QString& k2, const QString& k1, const QString& qty = "1", const QString& tan = "'式'",
                const QString& keta = "null") {
        line(s, 1, 1, s, "'d'", qty, k2, "0", k1, "0", "null", keta, tan);
    }
};

TEST_F(Repricing, EstimateFromEstimateRoundsByModeAndUnit) {
    struct Case {
        Mode mode;
        Unit unit;
        const char* price;
    };
    const Case cases[] = {{Down, Yen1, "987"},     {Up, Yen1, "988"},      {Nearest, Yen1, "987"},
                          {Down, Yen10, "980"},    {Up, Yen10, "990"},     {Nearest, Yen10, "990"},
                          {Down, Yen100, "900"},   {Up, Yen100, "1000"},   {Nearest, Yen100, "1000"},
                          {Down, Yen1000, "0"},    {Up, Yen1000, "1000"},  {Nearest, Yen1000, "1000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " unit " << c.unit);
        runLocal({"delete from M_2W"});
        detail(1, "1234", "0", "2");
        runShown(1, c.mode, c.unit, "80");
        const QString p = QString::fromLatin1(c.price);
        EXPECT_EQ(figures(1, 1, 1), p + "/" + QString::number(p.toInt() * 2) + " 0/0");
        EXPECT_EQ(gRateRounding, c.mode == Down ? -1 : c.mode == Up ? 1 : 2);
    }
}

// Real figures per command: halves, negative prices, thresholds, "%" lines and quantities the double
// arithmetic would cut one yen low.
TEST_F(Repricing, EachCommandPricesAndAmountsToTheYen) {
    struct Line {
        const char* k2;
        const char* k1;
        const char* qty;
        const char* tan;
        const char* expected;  // "KIN_02/KIN_04 KIN_01/KIN_03"
    };
    struct Case {
        const char* name;
        int row;
        Mode mode;
        Unit unit;
        const char* rate;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"sb1_halves_away_from_zero", 1, Nearest, Yen1, "50",
         {{"25", "0", "1", "式", "13/13 0/0"}, {"-25", "0", "1", "式", "-13/-13 0/0"}}},
        {"sb1_thresholds_at_10_yen", 1, Down, Yen10, "50",
         {{"10", "0", "1", "式", "10/10 0/0"},
          {"5", "0", "1", "式", "5/5 0/0"},
          {"-300", "0", "1", "式", "-300/-300 0/0"},
          {"11", "0", "1", "式", "0/0 0/0"},
          {"0", "0", "1", "式", "0/0 0/0"}}},
        {"sb1_negative_at_1_yen", 1, Down, Yen1, "50", {{"-300", "0", "1.5", "式", "-150/-225 0/0"}}},
        {"sb1_amount_rule", 1, Down, Yen1, "100",
         {{"100", "0", "0.29", "式", "100/29 0/0"},
          {"1000000", "0", "5", "%", "1000000/50000 0/0"},
          {"-1000", "0", "0.333", "式", "-1000/-330 0/0"},
          {"100", "0", "null", "式", "100/ 0/0"}}},
        {"sb1_triangle_rate", 1, Down, Yen1, "▲10", {{"1000", "0", "1", "式", "-100/-100 0/0"}}},
        {"sb2_cost_from_price", 2, Down, Yen1, "75",
         {{"1999", "0", "3", "式", "1999/0 1499/4497"}, {"0", "500", "2", "式", "0/0 500/1000"}}},
        {"sb3_cuts_costs_to_10_yen", 3, Down, Yen10, "100",
         {{"0", "1234", "1", "式", "0/0 1230/1230"}, {"0", "10", "2", "式", "0/0 10/0"}}},
        {"sb3_up_at_100_yen", 3, Up, Yen100, "80", {{"0", "1234", "1", "式", "0/0 1000/1000"}}},
        {"sb3_nearest_at_1000_yen", 3, Nearest, Yen1000, "110", {{"0", "12500", "1", "式", "0/0 14000/14000"}}},
        {"sb4_price_from_cost", 4, Down, Yen1, "120",
         {{"50", "1000", "2", "式", "1200/2400 1000/0"}, {"50", "0", "2", "式", "50/100 0/0"}}},
        {"sb5_whole_price_not_cut_below", 5, Down, Yen1, "20", {{"0", "92", "1", "式", "115/115 92/0"}}},
        {"sb5_whole_price_not_raised_above", 5, Up, Yen1, "10", {{"0", "9", "1", "式", "10/10 9/0"}}},
        {"sb5_inexact_half_to_the_nearest", 5, Nearest, Yen10, "40", {{"0", "21", "1", "式", "40/40 21/0"}}},
        {"sb5_no_threshold", 5, Down, Yen100, "25", {{"0", "5", "1", "式", "0/0 5/0"}}},
        {"sb5_negative_cost", 5, Down, Yen1, "25", {{"0", "-100", "1", "式", "-134/-134 -100/0"}}},
        {"sb5_negative_margin", 5, Down, Yen1, "-25", {{"0", "100", "1", "式", "80/80 100/0"}}},
        {"sb5_decimal_margin", 5, Down, Yen1, "25.5", {{"0", "745", "1", "式", "1000/1000 745/0"}}},
        {"sb6_margin_on_price", 6, Down, Yen10, "25",
         {{"99", "1", "1", "式", "99/0 70/70"}, {"10", "1", "1", "式", "10/0 0/0"}, {"9", "1", "1", "式", "9/0 1/1"}}},
        {"sb6_up", 6, Up, Yen10, "25", {{"99", "1", "1", "式", "99/0 80/80"}}},
        {"sb6_nearest_at_1000_yen", 6, Nearest, Yen1000, "25",
         {{"9999", "1", "1", "式", "9999/0 7000/7000"}, {"999", "1", "3", "式", "999/0 1/3"}}},
        {"sb6_negative_price", 6, Down, Yen1, "25", {{"-99", "1", "1", "式", "-99/0 -75/-75"}}},
        {"sb6_negative_margin", 6, Down, Yen1, "-10", {{"100", "1", "1", "式", "100/0 110/110"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runLocal({"delete from M_2W"});
        int s = 0;
        for (const Line& l : c.lines)
            detail(++s, QString::fromLatin1(l.k2), QString::fromLatin1(l.k1), QString::fromLatin1(l.qty),
                   "'" + QString::fromUtf8(l.tan) + "'");
        runShown(c.row, c.mode, c.unit, QString::fromUtf8(c.rate));
        s = 0;
        for (const Line& l : c.lines) EXPECT_EQ(figures(1, 1, ++s), QString::fromUtf8(l.expected)) << "line " << s;
    }
}

TEST_F(Repricing, AMarginOf100IsRefusedBeforeTheQuestion) {
    detail(1, "500", "100");
    const QStringList before = whole();
    d().show();
    for (const QString& rate : {u"100"_s, u"100.0"_s, u"1,00"_s}) {
        SCOPED_TRACE(rate.toStdString());
        gRateRounding = 2;
        common::testing::expectMessage(harness().script(), u"指定掛け率が不正です。"_s, 1);
        click(5, Down, Yen1, rate);
        EXPECT_EQ(whole(), before);
        EXPECT_EQ(gRateRounding, 2);
        EXPECT_TRUE(d().visible());
    }
    // いいえ changes nothing, keeps the dialog open, and the mode is already the one chosen.
    common::testing::expectMessage(harness().script(), rates::repricingQuestion(1), 2);
    click(1, Up, Yen1, "80");
    EXPECT_EQ(whole(), before);
    EXPECT_EQ(gRateRounding, 1);
    EXPECT_TRUE(d().visible());
    d().close();
}

class RepricingScope : public Repricing {
  protected:
    void SetUp() override {
        Repricing::SetUp();
        // L1 and L2 priced from their breakdown lines, which are priced from their details.
        line(1, 1, 0, 0, "'L1'", "1", "0", "0", "0", "0", "9999");
        line(2, 1, 1, 0, "'L1M1'", "1", "0", "0", "0", "0", "9998");
        line(3, 1, 1, 1, "'a'", "2", "100", "200", "60", "120");
        line(4, 2, 0, 0, "'L2'", "1", "0", "0", "0", "0", "9999");
        line(5, 2, 1, 0, "'L2M1'", "1", "0", "0", "0", "0", "9998");
        line(6, 2, 1, 1, "'b'", "1", "300", "300", "200", "200");
        line(7, 2, 2, 0, "'L2M2'", "1", "0", "0", "0", "0", "9998");
        line(8, 2, 2, 1, "'c'", "3", "50", "150", "0", "0");
        runLocal({"UPDATE M_2W set TAN='式'"});
    }
    // The estimate amounts of the lines, in level order.
    QString estimates() {
        QStringList out;
        for (const Row& r : localRows("select NAME01,KIN_04 from M_2W order by L_KUBUN,M_KUBUN,S_KUBUN"))
            out << r.at("NAME01") + "=" + r.at("KIN_04");
        return out.join(' ');
    }
    void doubleEstimates() {
        inDialog([&](TForm_kakeritu& dialog) {
            run(1, Down, Yen1, "200");
            EXPECT_EQ(dialog.modalResult(), 2) << "a completed command closes the dialog";
        });
        pressShiftF9();
    }
};

TEST_F(RepricingScope, TheCoverRepricesTheWholeEstimate) {
    doubleEstimates();
    EXPECT_EQ(estimates(), "L1=400 L1M1=400 a=400 L2=900 L2M1=600 b=600 L2M2=300 c=300");
    EXPECT_EQ(form().E_KIN_01->text(), "1,300");
}

TEST_F(RepricingScope, TheSummaryPageRepricesTheCurrentSummaryLine) {
    form().PageControl1->setActivePage(form().TabSheet2);
    DM2->IBT_01->setRecNo(2);
    doubleEstimates();
    EXPECT_EQ(estimates(), "L1=200 L1M1=200 a=200 L2=900 L2M1=600 b=600 L2M2=300 c=300");
    EXPECT_EQ(form().PageControl1->activePage(), form().TabSheet2);
    EXPECT_EQ(DM2->IBT_01->recNo(), 2);
    EXPECT_EQ(DM2->IBT_01->fieldByName("見積金額").displayText(), "900");
    EXPECT_EQ(form().E_KIN_01->text(), "1,100");
}

TEST_F(RepricingScope, TheBreakdownPageRepricesTheCurrentBreakdownLine) {
    form().PageControl1->setActivePage(form().TabSheet2);
    DM2->IBT_01->setRecNo(2);
    form().PageControl1->setActivePage(form().TabSheet3);
    ASSERT_EQ(DM2->IBT_02->fieldByName("NAME01").asString(), "L2M1");
    doubleEstimates();
    EXPECT_EQ(estimates(), "L1=200 L1M1=200 a=200 L2=750 L2M1=600 b=600 L2M2=150 c=150");
    EXPECT_EQ(form().PageControl1->activePage(), form().TabSheet3);
    EXPECT_EQ(DM2->IBT_02->fieldByName("NAME01").asString(), "L2M1");
    EXPECT_EQ(DM2->IBT_02->fieldByName("見積金額").displayText(), "600");
    EXPECT_EQ(form().E_KIN_01->text(), "950");
}

TEST_F(RepricingScope, CostsFromPricesGiveTheCoversExecutionBudget) {
    runLocal({"UPDATE M_2W set KIN_02=0,KIN_04=0 where NAME01='c'", "UPDATE M_2W set KIN_01=40 where NAME01='c'"});
    inDialog([&](TForm_kakeritu&) { run(2, Down, Yen1, "70"); });
    pressShiftF9();
    // a 70 x 2, b 210, c keeps its cost 40 x 3 for an estimate price of 0.
    EXPECT_EQ(figures(1, 1, 1), "100/200 70/140");
    EXPECT_EQ(figures(2, 2, 1), "0/0 40/120");
    EXPECT_EQ(figures(2, 0, 0), "300/300 330/330");
    EXPECT_EQ(form().E_KIN_05->text(), "470");
}

TEST_F(RepricingScope, AFailingGroupRowStepLeavesEveryLineAsItWas) {
    runLocal({"CREATE EXCEPTION NO_GROUP_ROW 'no group row'",
              "CREATE TRIGGER M_2W_NO_GROUP_ROW FOR M_2W BEFORE UPDATE AS BEGIN "
              "IF (NEW.KAMOKU>9000) THEN EXCEPTION NO_GROUP_ROW; END"});
    const QStringList before = whole();
    inDialog([&](TForm_kakeritu& dialog) {
        common::testing::expectMessage(harness().script(), rates::repricingQuestion(1), 1);
        harness().script().expectError(u"掛け率で再計算できませんでした。見積の明細は元のままです。"_s);
        click(1, Down, Yen1, "200");
        EXPECT_TRUE(dialog.visible());
        EXPECT_EQ(whole(), before);
        harness().click(*dialog.BitBtn1);
    });
    pressShiftF9();
    EXPECT_EQ(whole(), before);
}

// A price the repricing would put past the largest number of a line refuses it, naming the line and the
// value; a line past it already (an older database's) does not stand in the way of a repricing.
TEST_F(RepricingScope, APricePastTheLargestNumberIsRefusedAndOneHeldAlreadyIsNot) {
    runLocal({"UPDATE M_2W set KIN_02=400000000000000,KIN_04=400000000000000 where NAME01='b'",
              "UPDATE M_2W set KIN_01=2E15 where NAME01='c'"});
    const QStringList before = whole();
    inDialog([&](TForm_kakeritu& dialog) {
        common::testing::expectMessage(harness().script(), rates::repricingQuestion(1), 1);
        harness().script().expectError(
            u"掛け率で再計算できませんでした。見積の明細は元のままです。\n明細書の「b」の行の「単価」"
            u"（1,200,000,000,000,000）が999,999,999,999,999を超えます。"_s);
        click(1, Down, Yen1, "300");
        EXPECT_TRUE(dialog.visible());
        EXPECT_EQ(whole(), before);
        harness().click(*dialog.BitBtn1);
    });
    pressShiftF9();
    EXPECT_EQ(whole(), before);
    doubleEstimates();
    EXPECT_EQ(figures(2, 1, 1), "800000000000000/800000000000000 200/200");
    EXPECT_EQ(figures(2, 2, 1), "100/300 2E15/0");
}

// A rate that does not read as a number is refused by name before the question, the dialog stays open with
// the rate as typed, and no price changes.
TEST_F(Repricing, ARateOfLettersIsRefusedByNameBeforeAnythingChanges) {
    detail(1, "1234", "0", "2");
    const QString before = figures(1, 1, 1);
    d().show();
    struct Row {
        int row;
        const char16_t* label;
    };
    for (const Row& r : {Row{1, u"見積→見積の掛け率"}, Row{5, u"原価→見積の利益率"}}) {
        SCOPED_TRACE(r.row);
        harness().script().expectError(
            u"「%1」に入力された文字は数値として読めません。数値を入力してください。"_s.arg(QString::fromUtf16(r.label)));
        click(r.row, Down, Yen1, "8o");
        harness().script().verifyDone();
        EXPECT_TRUE(d().visible());
        EXPECT_EQ(d().rows[size_t(r.row - 1)].rate->text(), "8o");
        EXPECT_EQ(figures(1, 1, 1), before);
    }
    d().close();
}

}  // namespace
