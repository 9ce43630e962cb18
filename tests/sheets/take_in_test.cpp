#include "sheets/take_in.h"

#include "db/table.h"
#include "sheet_fixture.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"

namespace {

using sheettest::Line;
using sheettest::Row;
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

// Summary lines as the summary write-back leaves them: at the places 1..3, every amount that of the amount
// rule, every column the sheet carries filled (an empty name among them), and columns it leaves out.
class StoredSummaryLines : public SheetFixture {
  protected:
    void SetUp() override {
        add(1, 3, "first", 1260, 2.5, "m");
        add(2, 1, "second", 200000, 3, "%");
        add(3, 2, "third", 980, 12, "");
        screen.sheet = 1;
    }
    void add(int cnt, int l, const QString& name, double price, double qty, const QString& unit) {
        const bool percent = unit == "%";
        const double estimate = price * qty / (percent ? 100 : 1), cost = price / 2 * qty / (percent ? 100 : 1);
        addLine("M_2W", {{"CNT", int64_t(cnt)},
                         {"M_NO", int64_t(500 + l)},
                         {"L_KUBUN", int64_t(l)},
                         {"M_KUBUN", int64_t(0)},
                         {"S_KUBUN", int64_t(0)},
                         {"BL_KUBUN", int64_t(4)},
                         {"BM_KUBUN", int64_t(5)},
                         {"BS_KUBUN", int64_t(cnt)},
                         {"S_KETA", int64_t(2)},
                         {"NAME01", name},
                         {"NAME02", QString("W300×H200")},
                         {"NAME03", QString("")},
                         {"B_CD", QString("B-%1").arg(l)},
                         {"TAN", unit.isEmpty() ? db::Value() : db::Value(unit)},
                         {"J_KAZU", qty},
                         {"M_KAZU", qty},
                         {"KIN_01", price / 2},
                         {"KIN_02", price},
                         {"KIN_03", cost},
                         {"KIN_04", estimate},
                         {"KIN_05", 7.0},
                         {"G_MODE", 0.0},
                         {"KAMOKU", int64_t(9999)},
                         {"S_CD", int64_t(12)},
                         {"KEISAN_1", QString("2.5*%1").arg(l)},
                         {"KU_S_KETA", int64_t(0)},
                         {"KU_TAX", int64_t(1)},
                         {"KU_TAX_K", int64_t(2)},
                         {"S_NAME", QString("仕入先")},
                         {"E_DATE01", text::DateTime::fromYmd(2021, 3, 1)},
                         {"E_DATE02", text::DateTime::fromYmd(2021, 3, 2)},
                         {"PC_NAME", QString("PC1")}});
    }
    // Every column of every sheet row in CNT order, null told apart from an empty text.
    QStringList sheet() {
        QStringList columns;
        for (const QString& c : sheets::lineInsertColumns())
            columns << QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' ELSE CAST(%1 AS VARCHAR(300)) END AS %1")
                           .arg(c);
        QStringList out;
        for (const Row& r : rows("select " + columns.join(',') + " from M_2W1 order by CNT")) {
            QStringList values;
            for (const QString& c : sheets::lineInsertColumns()) values << c + "=" + r.at(c.toUpper());
            out << values.join(' ');
        }
        return out;
    }
};

TEST_F(StoredSummaryLines, SheetRowsAreTheSameWhetherTheLinesHoldTheirPlacesOrNot) {
    sheets::takeInSummary(dm);
    const QStringList inPlace = sheet();
    // The same lines at other places: each sheet row is made from its line one by one.
    exec("UPDATE M_2W set CNT=CNT+10");
    sheets::takeInSummary(dm);
    EXPECT_EQ(sheet(), inPlace);

    const auto r = rows("select CNT,L_KUBUN,KIN_04,KIN_03,E_DATE02,M_NO,KEISAN_1 from M_2W1 order by CNT");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].at("L_KUBUN"), "3");
    EXPECT_EQ(r[0].at("KIN_04"), "3150");
    EXPECT_EQ(r[1].at("KIN_04"), "6000");  // a percent line
    EXPECT_EQ(r[1].at("KIN_03"), "3000");
    EXPECT_EQ(r[2].at("CNT"), "3");
    EXPECT_EQ(r[2].at("M_NO"), "502");
    EXPECT_EQ(r[2].at("KEISAN_1"), "2.5*2");
    EXPECT_EQ(r[2].at("E_DATE02"), "2021/03/02");
    // An empty name is null, and the columns the sheet leaves out are.
    EXPECT_EQ(scalar("select count(*) from M_2W1 where NAME03 is not null or S_KETA is not null or "
                     "KIN_05 is not null or E_DATE01 is not null or PC_NAME is not null or M_KUBUN<>0"),
              "0");
    EXPECT_EQ(screen.estimate[1], "20,910");
}

// Lines that differ in one point from what their sheet rows are stored with, or whose places follow another
// order than their numbers: each sheet row holds its own values and place, whatever the line holds.
TEST_F(StoredSummaryLines, SheetRowsTakeTheirOwnValuesWhereTheLinesDiffer) {
    struct Case {
        const char* what;
        QString change;
        QString columns, where;  // of the sheet rows compared
        QString expected;        // their values, a row's joined by ' ', the rows by ','
    } cases[] = {
        {"an amount off the amount rule", "UPDATE M_2W set KIN_04=3151, KIN_03=1500 where L_KUBUN=3",
         "KIN_04,KIN_03", "where L_KUBUN=3", "3150 1575"},
        {"a percent line stored undivided", "UPDATE M_2W set KIN_04=600000 where L_KUBUN=1", "KIN_04",
         "where L_KUBUN=1", "6000"},
        {"a price with fractions of a yen", "UPDATE M_2W set KIN_02=980.6, KIN_04=980.6*12 where L_KUBUN=2",
         "KIN_02,KIN_04", "where L_KUBUN=2", "980.6 11760"},
        {"a gap in the places", "UPDATE M_2W set CNT=CNT+1 where CNT>1", "CNT,L_KUBUN", "", "1 3,2 1,3 2"},
        {"the places in another order than the lines' numbers", "UPDATE M_2W set CNT=4-CNT", "CNT,L_KUBUN", "",
         "1 2,2 1,3 3"},
        {"a second line of a summary line, priced higher",
         "INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_02,M_KAZU,KIN_04) "
         "VALUES (4,2,0,0,'third again',1000,2,2000)",
         "CNT,NAME01,KIN_02,M_KAZU,KIN_04", "where L_KUBUN=2", "3 third again 1000 12 12000"},
        {"a second line of a summary line, its largest values giving the stored amounts",
         "INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_02,M_KAZU,KIN_04,KIN_01,J_KAZU,KIN_03) "
         "VALUES (4,2,0,0,'third again',500,1,500,250,1,250)",
         "CNT,NAME01,KIN_02,M_KAZU,KIN_04,KIN_03,M_NO", "where L_KUBUN=2", "3 third again 980 12 11760 5880 502"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("delete from M_2W");
        SetUp();
        exec(c.change);
        sheets::takeInSummary(dm);
        QStringList got;
        for (const Row& r : rows("select " + c.columns + " from M_2W1 " + c.where + " order by CNT")) {
            QStringList values;
            for (const QString& column : c.columns.split(',')) values << r.at(column);
            got << values.join(' ');
        }
        EXPECT_EQ(got.join(','), c.expected);
        EXPECT_EQ(scalar("select count(*) from M_2W1"), "3");
    }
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
