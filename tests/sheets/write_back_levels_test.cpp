#include "db/table.h"
#include "sheet_fixture.h"
#include "sheets/sheet_globals.h"
#include "sheets/take_in.h"
#include "sheets/write_back.h"

namespace {

using sheettest::Line;
using sheettest::Row;
using sheettest::SheetFixture;

Line at(int cnt, int l, int m, int s, const QString& name, const Line& more = {}) {
    return sheettest::lineAt(cnt, l, m, s, name, more);
}

Line prices(double price, double qty, double cost, double costQty) {
    return {{"KIN_02", price}, {"M_KAZU", qty}, {"KIN_01", cost}, {"J_KAZU", costQty}};
}

Line subtotal(int cnt, int l, int m, double group) { return sheettest::subtotalAt(cnt, l, m, 0, group); }

void reopen(db::Table& t) {
    t.close();
    t.open();
}

TEST_F(SheetFixture, SummaryWriteBackReplacesTheSummaryLines) {
    addLine("M_2W", at(1, 1, 0, 0, "old summary"));
    addLine("M_2W", at(2, 1, 1, 0, "breakdown", prices(10, 1, 5, 1)));
    screen.sheet = 1;
    sheets::takeInSummary(dm);
    exec("delete from M_2W1");
    addLine("M_2W1", at(1, 1, 0, 0, "O'Neil", prices(1234.5, 3, 1000, 2)));
    addLine("M_2W1", at(2, 2, 0, 0, "rate", {{"KIN_02", 1000.0}, {"M_KAZU", 5.0}, {"TAN", QString("%")}}));
    addLine("M_2W1", at(3, 3, 0, 0, "checked",
                        {{"E_DATE02", text::DateTime::fromYmd(2021, 3, 4)},
                         {"KEISAN_1", QString("2*3")},
                         {"KU_TAX_K", int64_t(2)},
                         {"M_NO", int64_t(15)},
                         {"NAME02", QString("")}}));
    addLine("M_2W1", at(4, 4, 0, 0, ""));
    reopen(*dm.IBT_01);
    dm.IBT_01->setRecNo(4);

    sheets::writeBackSummary(dm);

    const auto r = rows("select * from M_2W where M_KUBUN=0 order by CNT");
    ASSERT_EQ(r.size(), 3u);                 // the empty line is purged from M_2W ...
    EXPECT_EQ(dm.IBT_01->recordCount(), 4);  // ... and stays on the sheet
    EXPECT_EQ(r[0].at("NAME01"), "O'Neil");
    EXPECT_EQ(r[0].at("KIN_04"), "3702");  // the amount the sheet shows: 1234 × 3
    EXPECT_EQ(r[0].at("KIN_03"), "2000");
    EXPECT_EQ(r[1].at("KIN_04"), "50");  // a percent line is divided by 100 here too
    EXPECT_EQ(r[2].at("E_DATE02"), "2021/03/04");
    EXPECT_EQ(r[2].at("KEISAN_1"), "2*3");
    EXPECT_EQ(r[2].at("KU_TAX_K"), "2");
    EXPECT_EQ(r[2].at("M_NO"), "15");
    EXPECT_EQ(r[2].at("NAME02"), "");
    EXPECT_EQ(r[2].at("CNT"), "3");
    EXPECT_EQ(scalar("select count(*) from M_2W where M_KUBUN=1"), "1");
    EXPECT_EQ(screen.coverEstimate, screen.estimate[1]);
    EXPECT_EQ(screen.coverCalcs, 1);
    EXPECT_EQ(dm.IBT_01->recNo(), 4);
    EXPECT_EQ(gNoRecalc, 0);
}

TEST_F(SheetFixture, SummaryWriteBackSumsItsSubtotalGroups) {
    screen.sheet = 1;
    sheets::takeInSummary(dm);
    exec("delete from M_2W1");
    addLine("M_2W1", at(1, 1, 0, 0, "A", prices(100, 1, 0, 0)));
    addLine("M_2W1", at(2, 2, 0, 0, "B", prices(200, 1, 0, 0)));
    addLine("M_2W1", subtotal(3, 3, 0, 1));
    addLine("M_2W1", at(4, 4, 0, 0, "C", prices(400, 1, 0, 0)));
    addLine("M_2W1", subtotal(5, 5, 0, 2));
    addLine("M_2W1", at(6, 6, 0, 0, "D", prices(800, 1, 0, 0)));
    reopen(*dm.IBT_01);
    sheets::writeBackSummary(dm);
    QStringList groups;
    for (const Row& r : rows("select G_MODE from M_2W1 order by CNT")) groups << r.at("G_MODE");
    EXPECT_EQ(groups, QStringList({"1", "1", "1", "2", "2", "0"}));
    EXPECT_EQ(scalar("select KIN_04 from M_2W where CNT=3"), "300");
    EXPECT_EQ(scalar("select KIN_04 from M_2W where CNT=5"), "400");
}

// Summary line 1 with breakdown lines on the breakdown sheet.
class BreakdownWriteBack : public SheetFixture {
  protected:
    void SetUp() override {
        addLine("M_2W",
                at(1, 1, 0, 0, "summary", {{"M_KAZU", 2.0}, {"J_KAZU", 2.0}, {"KAMOKU", int64_t(3)}}));
        addLine("M_2W", at(2, 2, 0, 0, "other summary"));
        addLine("M_2W", at(3, 1, 1, 0, "first", prices(1000, 1, 800, 1)));
        addLine("M_2W", at(4, 1, 1, 1, "its detail", prices(10, 1, 10, 1)));
        addLine("M_2W", at(5, 1, 5, 1, "detail of a line that is gone", prices(10, 1, 10, 1)));
        showPage(1);
        showPage(2);
    }

    void sheetLines(const std::vector<Line>& lines) {
        exec("delete from M_2W2");
        for (const Line& l : lines) addLine("M_2W2", l);
        reopen(*dm.IBT_02);
    }

    Row summaryLine(int l = 1) {
        return rows(QString("select * from M_2W where L_KUBUN=%1 and M_KUBUN=0 and S_KUBUN=0").arg(l)).at(0);
    }
};

TEST_F(BreakdownWriteBack, PricesTheSummaryLineFromItsBreakdownLines) {
    sheetLines({at(1, 1, 1, 0, "first", prices(1000, 1, 800, 1)),
                at(2, 1, 2, 0, "second", prices(2500, 1, 2000, 1))});
    sheets::writeBackBreakdown(dm);
    const Row s = summaryLine();
    EXPECT_EQ(s.at("KIN_02"), "3500");
    EXPECT_EQ(s.at("KIN_04"), "7000");
    EXPECT_EQ(s.at("KIN_01"), "2800");
    EXPECT_EQ(s.at("KIN_03"), "5600");
    EXPECT_EQ(s.at("KAMOKU"), "9999");
    EXPECT_EQ(s.at("TAN"), "式");
    EXPECT_EQ(scalar("select NAME01 from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=1"), "its detail");
    EXPECT_EQ(dm.IBT_02->recNo(), 1);
    EXPECT_EQ(gNoRecalc, 0);
}

TEST_F(BreakdownWriteBack, NewLinesTakeNumbersNoLineUsesAndNoStaleChildren) {
    sheetLines({at(1, 1, 1, 0, "first", prices(1000, 1, 800, 1)),
                at(2, 1, 0, 0, "new one", prices(10, 1, 0, 0)),
                at(3, 1, 0, 0, "new two", prices(20, 1, 0, 0))});
    sheets::writeBackBreakdown(dm);
    QStringList numbers;
    for (const Row& r :
         rows("select M_KUBUN from M_2W where L_KUBUN=1 and M_KUBUN>0 and S_KUBUN=0 order by CNT"))
        numbers << r.at("M_KUBUN");
    EXPECT_EQ(numbers, QStringList({"1", "6", "7"}));  // above the 5 that stale details still carry
    EXPECT_EQ(scalar("select list(M_KUBUN) from (select M_KUBUN from M_2W2 order by CNT)"), "1,6,7");
}

TEST_F(BreakdownWriteBack, StoresQuantitiesPricesAndAmountsByTheirRules) {
    sheetLines(
        {at(1, 1, 1, 0, "a", prices(1500.7, 2.345, 0, 0)),
         at(2, 1, 2, 0, "b", {{"M_KAZU", 2.34567}, {"KU_S_KETA", int64_t(4)}, {"KIN_02", 0.4}}),
         at(3, 1, 3, 0, "c", {{"M_KAZU", 0.004}}), at(4, 1, 4, 0, "d", {{"M_KAZU", 0.00004}}),
         at(5, 1, 5, 0, "e", prices(0, 3, 1000, 2)),
         at(6, 1, 6, 0, "f",
            Line{{"M_KAZU", 3.0},
                 {"J_KAZU", 2.0},
                 {"KIN_01", 1000.0},
                 {"E_DATE02", text::DateTime::fromYmd(2020, 1, 1)}}),
         at(7, 1, 7, 0, "g", {{"KAMOKU", int64_t(9998)}, {"BS_KUBUN", int64_t(42)}, {"M_KAZU", 1.0}})});
    sheets::writeBackBreakdown(dm);
    const auto r = rows("select * from M_2W where L_KUBUN=1 and M_KUBUN>0 and S_KUBUN=0 order by CNT");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].at("M_KAZU"), "2.34");
    EXPECT_EQ(r[0].at("KIN_02"), "1500");
    EXPECT_EQ(r[0].at("KIN_04"), "3510");
    EXPECT_EQ(r[1].at("M_KAZU"), "2.3456");
    EXPECT_EQ(r[1].at("KIN_02"), "");
    EXPECT_EQ(r[2].at("M_KAZU"), "0");
    EXPECT_EQ(r[3].at("M_KAZU"), "");
    EXPECT_EQ(r[4].at("J_KAZU"), "3");     // the cost quantity follows the estimate quantity ...
    EXPECT_EQ(r[4].at("KIN_03"), "3000");  // ... and so does the cost amount stored with it
    EXPECT_EQ(r[5].at("J_KAZU"), "2");     // a checked line keeps its own
    EXPECT_EQ(r[5].at("KIN_03"), "2000");
    EXPECT_EQ(r[0].at("BS_KUBUN"), "1");
    EXPECT_EQ(r[6].at("BS_KUBUN"), "42");
    EXPECT_EQ(r[6].at("KIN_04"), "");
}

TEST_F(BreakdownWriteBack, SumsOfAnySizeArePricedInFull) {
    sheetLines({at(1, 1, 1, 0, "big", prices(1500000000, 1, 1000, 1)),
                at(2, 1, 2, 0, "big too", prices(1500000000, 1, 1000, 1))});
    exec("UPDATE M_2W1 set M_KAZU=1 where L_KUBUN=1");
    exec("UPDATE M_2W set M_KAZU=1 where L_KUBUN=1 and M_KUBUN=0");
    reopen(*dm.IBT_01);
    sheets::writeBackBreakdown(dm);
    EXPECT_EQ(summaryLine().at("KIN_02"), "3000000000");
    EXPECT_EQ(summaryLine().at("KIN_04"), "3000000000");
}

TEST_F(BreakdownWriteBack, MissingSummaryLinesAreMadeWithoutClashing) {
    exec("delete from M_2W where M_KUBUN=0");
    sheetLines({at(1, 1, 1, 0, "first", prices(100, 1, 0, 0))});
    sheets::writeBackBreakdown(dm);
    EXPECT_EQ(summaryLine().at("NAME01"), "内訳");
    // Made without a quantity, the line reads as one set, whatever the sheet line on screen holds.
    EXPECT_EQ(summaryLine().at("M_KAZU"), "1");
    EXPECT_EQ(summaryLine().at("KIN_04"), "100");

    dm.IBT_01->setRecNo(2);
    sheets::takeInBreakdown(dm);
    sheetLines({at(1, 2, 1, 0, "second", prices(50, 1, 0, 0))});
    sheets::writeBackBreakdown(dm);
    EXPECT_EQ(summaryLine(2).at("NAME01"), "内訳");
    EXPECT_EQ(scalar("select list(CNT) from (select CNT from M_2W1 where CNT>=99999 order by CNT)"),
              "99999,100000");
    EXPECT_TRUE(screen.failures.isEmpty());
}

TEST_F(BreakdownWriteBack, TaxExemptSummaryLineMarksItsDetails) {
    exec("UPDATE M_2W1 set KU_TAX=1 where L_KUBUN=1");
    reopen(*dm.IBT_01);
    sheetLines({at(1, 1, 1, 0, "first", prices(1000, 1, 800, 1))});
    sheets::writeBackBreakdown(dm);
    EXPECT_EQ(scalar("select KU_TAX from M_2W where S_KUBUN>0 and M_KUBUN=1"), "2");
    EXPECT_EQ(scalar("select KU_TAX from M_2W where S_KUBUN=0 and M_KUBUN=1"), "0");
}

TEST_F(BreakdownWriteBack, SheetWithoutNamesOrAmountsRemovesTheBreakdownLines) {
    sheetLines({at(1, 1, 1, 0, "", {{"M_KAZU", 1.0}})});
    sheets::writeBackBreakdown(dm);
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and M_KUBUN>0 and S_KUBUN=0"), "0");
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and S_KUBUN>0"), "2");
    EXPECT_EQ(summaryLine().at("KAMOKU"), "");
    EXPECT_FALSE(dm.IBT_02->active());
}

TEST_F(BreakdownWriteBack, UnnamedBreakdownLinesLeaveTheSummaryUnmarked) {
    sheetLines({at(1, 1, 1, 0, "", prices(100, 1, 0, 0))});
    sheets::writeBackBreakdown(dm);
    EXPECT_EQ(summaryLine().at("KAMOKU"), "0");
    EXPECT_EQ(dm.IBT_01->fieldByName("KAMOKU").asString(), "0");
}

// The purge after the roll-up removes from every level the lines without names, unit prices and quantities
// (0 counts as none, a unit alone does not count), and only those.
TEST_F(BreakdownWriteBack, RemovesTheLinesWithoutNamesPricesAndQuantitiesFromEveryLevel) {
    const struct {
        const char* kept;  // the M_KUBUN the line takes, kept or not
        Line values;
    } lines[] = {
        {"1", {{"NAME02", QString("remark")}}}, {"2", {{"NAME03", QString("note")}}},
        {"3", {{"KIN_01", 5.0}}},               {"4", {{"KIN_02", 5.0}}},
        {"5", {{"M_KAZU", 0.5}}},               {"6", {{"J_KAZU", 2.0}}},
        {"", {{"KIN_01", 0.0}, {"KIN_02", 0.0}, {"M_KAZU", 0.0}, {"J_KAZU", 0.0}}},
        {"", {{"TAN", QString("式")}}},         {"", {}},
    };
    QStringList kept;
    int n = 0;
    for (const auto& l : lines) {
        ++n;
        addLine("M_2W", at(100 + n, 2, n, 0, "", l.values));
        if (*l.kept) kept << l.kept;
    }
    sheetLines({at(1, 1, 1, 0, "first", prices(1000, 1, 800, 1))});
    sheets::writeBackBreakdown(dm);
    EXPECT_EQ(scalar("select list(M_KUBUN) from (select M_KUBUN from M_2W where L_KUBUN=2 and M_KUBUN>0 "
                     "order by M_KUBUN)"),
              kept.join(','));
    EXPECT_EQ(scalar("select NAME01 from M_2W where L_KUBUN=2 and M_KUBUN=0"), "other summary");
}

}  // namespace
