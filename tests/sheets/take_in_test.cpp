#include "sheets/take_in.h"

#include "db/table.h"
#include "sheet_fixture.h"
#include "sheets/sheet_globals.h"

namespace {

using sheettest::Line;
using sheettest::SheetFixture;

Line summaryLine(int cnt, int l, const QString& name, double price, double qty) {
    return {{"CNT", int64_t(cnt)},   {"L_KUBUN", int64_t(l)}, {"M_KUBUN", int64_t(0)},
            {"S_KUBUN", int64_t(0)}, {"NAME01", name},        {"KIN_02", price},
            {"M_KAZU", qty},         {"KIN_01", price / 2},   {"J_KAZU", qty}};
}

Line childLine(int cnt, int l, int m, int s, const QString& name) {
    return {{"CNT", int64_t(cnt)}, {"L_KUBUN", int64_t(l)}, {"M_KUBUN", int64_t(m)}, {"S_KUBUN", int64_t(s)},
            {"NAME01", name},      {"KIN_02", 100.0},       {"M_KAZU", 1.0},         {"KIN_04", 100.0}};
}

TEST_F(SheetFixture, SummaryTakeInGroupsNumbersAndPricesTheSummaryLines) {
    addLine("M_2W", summaryLine(30, 2, "B", 1234.9, 3));
    addLine("M_2W", summaryLine(10, 1, "A", 1000, 1));
    Line second = summaryLine(5, 2, "", 0, 0);
    second.push_back({"E_DATE02", text::DateTime::fromYmd(2020, 1, 2)});
    second.push_back({"M_NO", int64_t(77)});
    addLine("M_2W", second);  // same L_KUBUN as "B": one sheet row, placed by the smaller CNT
    Line subtotal = {{"CNT", int64_t(40)},    {"L_KUBUN", int64_t(3)},      {"M_KUBUN", int64_t(0)},
                     {"S_KUBUN", int64_t(0)}, {"KU_S_KETA", int64_t(-999)}, {"KIN_04", 999.0},
                     {"KIN_03", 500.0}};
    addLine("M_2W", subtotal);
    addLine("M_2W", childLine(11, 1, 1, 0, "child"));
    screen.sheet = 1;

    sheets::takeInSummary(dm);

    const auto r = rows("select CNT,L_KUBUN,NAME01,KIN_04,KIN_03,E_DATE02,M_NO from M_2W1 order by CNT");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].at("L_KUBUN"), "2");
    EXPECT_EQ(r[0].at("NAME01"), "B");
    EXPECT_EQ(r[0].at("KIN_04"), "3702");  // 1234 × 3
    EXPECT_EQ(r[0].at("E_DATE02"), "2020/01/02");
    EXPECT_EQ(r[0].at("M_NO"), "77");
    EXPECT_EQ(r[1].at("L_KUBUN"), "1");
    EXPECT_EQ(r[1].at("CNT"), "2");
    EXPECT_EQ(r[2].at("KIN_04"), "999");  // a subtotal row keeps its amounts
    EXPECT_EQ(screen.estimate[1], "4,702");
    EXPECT_EQ(screen.coverEstimate, "4,702");
    EXPECT_EQ(gTakeInCount, 1);
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(gForceSheetCalc, 0);
    EXPECT_EQ(dm.IBT_01->recNo(), 1);
}

TEST_F(SheetFixture, SummaryTakeInOfAnEmptyEstimateStartsAFirstLine) {
    screen.sheet = 1;
    sheets::takeInSummary(dm);
    EXPECT_EQ(scalar("select count(*) from M_2W1"), "1");
    EXPECT_EQ(scalar("select L_KUBUN from M_2W1"), "1");
    EXPECT_EQ(dm.IBT_01->recordCount(), 1);
    EXPECT_EQ(screen.estimate[1], "");
    EXPECT_EQ(screen.cost[1], "");
}

TEST_F(SheetFixture, SummaryTakeInReturnsToTheRowLeftOnALowerSheet) {
    for (int l = 1; l <= 3; ++l) addLine("M_2W", summaryLine(l, l, QString::number(l), 10, 1));
    sheets::takeInSummary(dm);
    dm.IBT_01->setRecNo(3);
    gActiveSheet = 2;
    sheets::takeInSummary(dm);
    EXPECT_EQ(dm.IBT_01->recNo(), 3);
    gActiveSheet = 0;
    sheets::takeInSummary(dm);
    EXPECT_EQ(dm.IBT_01->recNo(), 1);
}

class TakeInChildren : public SheetFixture {
  protected:
    void SetUp() override {
        addLine("M_2W", summaryLine(1, 1, "summary", 0, 0));
        addLine("M_2W", childLine(50, 1, 3, 0, "third"));
        addLine("M_2W", childLine(20, 1, 2, 0, "second"));
        addLine("M_2W", childLine(21, 1, 2, 0, "second again"));
        addLine("M_2W", childLine(10, 1, 1, 0, "first"));
        addLine("M_2W", childLine(60, 2, 1, 0, "other summary"));
        Line deleted = childLine(31, 1, 2, 2, "deleted detail");
        deleted.push_back({"E_DATE04", text::DateTime::fromYmd(2020, 5, 1)});
        addLine("M_2W", deleted);
        addLine("M_2W", childLine(30, 1, 2, 1, "detail"));
        Line sub = childLine(32, 1, 2, 3, "");
        sub.push_back({"KU_S_KETA", int64_t(-999)});
        addLine("M_2W", sub);
        sheets::takeInSummary(dm);
    }
};

TEST_F(TakeInChildren, BreakdownTakeInCopiesTheChildrenInTheirOrder) {
    sheets::takeInBreakdown(dm);
    const auto r = rows("select CNT,M_KUBUN,NAME01,M_NO from M_2W2 order by CNT");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].at("NAME01"), "first");
    EXPECT_EQ(r[1].at("M_KUBUN"), "2");
    EXPECT_EQ(r[1].at("NAME01"), "second again");  // the largest value of the group
    EXPECT_EQ(r[2].at("CNT"), "3");
    EXPECT_EQ(gActiveSheet, 2);
    EXPECT_EQ(screen.estimate[2], "300");
    EXPECT_EQ(dm.IBT_02->recNo(), 1);
}

TEST_F(TakeInChildren, DetailTakeInCopiesEveryDetailLineAsStored) {
    sheets::takeInBreakdown(dm);
    dm.IBT_02->setRecNo(2);
    sheets::takeInDetail(dm);
    const auto r = rows("select CNT,S_KUBUN,NAME01,E_DATE04,KU_S_KETA from M_2W3 order by CNT");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].at("NAME01"), "detail");
    EXPECT_EQ(r[1].at("E_DATE04"), "2020/05/01");
    EXPECT_EQ(r[2].at("KU_S_KETA"), "-999");
    EXPECT_EQ(r[2].at("CNT"), "3");
    EXPECT_EQ(gActiveSheet, 3);
    EXPECT_EQ(screen.estimate[3], "200");
}

TEST_F(TakeInChildren, SubtotalParentsAreRefused) {
    exec("UPDATE M_2W1 set KU_S_KETA=-999");
    dm.IBT_01->close();
    dm.IBT_01->open();
    addLine("M_2W2", {{"CNT", int64_t(1)}, {"NAME01", QString("stale")}});
    gActiveSheet = 1;
    sheets::takeInBreakdown(dm);
    EXPECT_EQ(screen.notices, QStringList{"集計表が小計行です。"});
    EXPECT_EQ(scalar("select count(*) from M_2W2"), "0");
    EXPECT_FALSE(dm.IBT_02->active());
    EXPECT_EQ(gFocusHold, 1);
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(gActiveSheet, 1);
    EXPECT_EQ(gTakeInCount, 2);
}

TEST_F(TakeInChildren, DetailTakeInRefusesASubtotalBreakdownLine) {
    sheets::takeInBreakdown(dm);
    exec("UPDATE M_2W2 set KU_S_KETA=-999 where CNT=1");
    addLine("M_2W3", {{"CNT", int64_t(1)}, {"NAME01", QString("stale")}});
    sheets::takeInDetail(dm);
    EXPECT_EQ(screen.notices, QStringList{"内訳書が小計行です。"});
    EXPECT_EQ(scalar("select count(*) from M_2W3"), "0");
    EXPECT_FALSE(dm.IBT_03->active());
    EXPECT_EQ(gFocusHold, 1);
    EXPECT_EQ(gNoRecalc, 1);
}

}  // namespace
