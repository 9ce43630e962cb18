#include "sheets/sheet_calc.h"

#include <ostream>

#include "db/query.h"
#include "db/table.h"
#include "sheet_fixture.h"
#include "sheets/sheet_globals.h"

namespace {

using sheettest::Line;
using sheettest::SheetFixture;

const QString kEstimate = QStringLiteral("見積金額");
const QString kCost = QStringLiteral("実行金額");
const QString kProfit = QStringLiteral("粗利益");
const QString kRate = QStringLiteral("利益率");
const QString kAccount = QStringLiteral("科目");
const QString kNo = QStringLiteral("№");

// The line the estimate is checked with: 1500.7 × 2.345 and 1000 × 2.345 in metres.
Line sampleLine(int cnt) {
    return {{"CNT", int64_t(cnt)}, {"KIN_02", 1500.7}, {"M_KAZU", 2.345},
            {"KIN_01", 1000.0},    {"J_KAZU", 2.345},  {"TAN", QString("m")}};
}

TEST_F(SheetFixture, DetailRowShowsItsAmountsProfitAndRate) {
    addLine("M_2W3", sampleLine(1));
    screen.sheet = 3;
    db::Table& t = *dm.IBT_03;
    t.open();
    EXPECT_EQ(t.fieldByName(kEstimate).asFloat(), 3510);
    EXPECT_EQ(t.fieldByName(kCost).asFloat(), 2340);
    EXPECT_EQ(t.fieldByName(kProfit).asFloat(), 1170);
    EXPECT_EQ(t.fieldByName(kEstimate).displayText(), "3,510");
    EXPECT_EQ(t.fieldByName(kCost).displayText(), "2,340");
    EXPECT_EQ(t.fieldByName(kProfit).displayText(), "1,170");
    EXPECT_EQ(t.fieldByName(kRate).displayText(), "33.33%");
    EXPECT_EQ(t.fieldByName(kNo).displayText(), "1");
}

// A sheet table whose rows cannot be calculated (a field missing): the rows are fetched with what was
// computed before the failure, and the failure is shown once, after the fetch, however many rows met it.
TEST_F(SheetFixture, ARowThatCannotBeCalculatedIsReportedOnceAfterTheFetch) {
    for (int cnt = 1; cnt <= 3; ++cnt) addLine("M_2W3", sampleLine(cnt));
    db::Query q(&tdb.db(), &tdb.tx());
    q.sql().setText("select CNT, KIN_02, M_KAZU, KIN_01, J_KAZU, TAN from M_2W3 order by CNT");
    for (const QString& name : {kNo, kEstimate, kCost, kProfit, kRate})
        q.addCalculatedField(name, db::FieldType::Float);
    q.addCalculatedField(kAccount, db::FieldType::String, 10);
    q.onCalcFields = [this](db::Dataset& ds) { sheets::calcSheetRow(ds, 3, 3, screen); };
    q.open();
    q.last();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName(kNo).asInteger(), 3);
    EXPECT_TRUE(screen.failures.isEmpty()) << "no box while the rows are fetched";
    screen.runQueued();
    ASSERT_EQ(screen.failures.size(), 1);
    EXPECT_TRUE(screen.failures[0].contains("KU_S_KETA")) << screen.failures[0].toStdString();
    // Met again later, it is shown again.
    q.close();
    q.open();
    screen.runQueued();
    EXPECT_EQ(screen.failures.size(), 2);
}

TEST_F(SheetFixture, TypedQuantityShowsNewAmountsBeforeTheRowIsSaved) {
    addLine("M_2W3", sampleLine(1));
    db::Table& t = *dm.IBT_03;
    t.open();
    t.edit();
    t.fieldByName("M_KAZU").setText("10");
    EXPECT_EQ(t.fieldByName(kEstimate).displayText(), "15,000");
}

struct CalcRow {
    const char* name;
    int level;
    Line line;
    QString estimate, cost, profit, rate, account;
};

void PrintTo(const CalcRow& r, std::ostream* os) { *os << r.name; }

class SheetCalcTest : public SheetFixture, public ::testing::WithParamInterface<CalcRow> {};

TEST_P(SheetCalcTest, ComputedFieldsAsShown) {
    const CalcRow& r = GetParam();
    Line line = r.line;
    line.push_back({"CNT", int64_t(1)});
    addLine(QStringLiteral("M_2W%1").arg(r.level), line);
    screen.sheet = r.level;
    db::Table& t = *dm.sheetTable(r.level);
    t.open();
    EXPECT_EQ(t.fieldByName(kEstimate).displayText(), r.estimate);
    EXPECT_EQ(t.fieldByName(kCost).displayText(), r.cost);
    EXPECT_EQ(t.fieldByName(kProfit).displayText(), r.profit);
    EXPECT_EQ(t.fieldByName(kRate).displayText(), r.rate);
    EXPECT_EQ(t.fieldByName(kAccount).displayText(), r.account);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SheetCalcTest,
    ::testing::Values(
        CalcRow{"subtotal_row_cut_on_the_summary_sheet",
                1,
                {{"KU_S_KETA", int64_t(-999)}, {"KIN_04", 1234.6}},
                "1,234",
                "",
                "1,234",
                "",
                ""},
        CalcRow{"subtotal_row_as_stored_on_the_breakdown_sheet",
                2,
                {{"KU_S_KETA", int64_t(-999)}, {"KIN_04", 1234.6}},
                "1,235",
                "",
                "1,235",
                "",
                ""},
        CalcRow{"no_cost_gives_profit_and_no_rate",
                3,
                {{"KIN_02", 100.0}, {"M_KAZU", 3.0}},
                "300",
                "",
                "300",
                "",
                ""},
        CalcRow{"cost_above_estimate",
                3,
                {{"KIN_02", 100.0}, {"M_KAZU", 1.0}, {"KIN_01", 150.0}, {"J_KAZU", 1.0}},
                "100",
                "150",
                "-50",
                "-50.00%",
                ""},
        CalcRow{"negative_estimate_has_no_rate",
                3,
                {{"KIN_02", -100.0}, {"M_KAZU", 1.0}, {"KIN_01", 50.0}, {"J_KAZU", 1.0}},
                "-100",
                "50",
                "-150",
                "",
                ""},
        CalcRow{"estimate_beyond_32_bits_has_no_rate",
                3,
                {{"KIN_02", 3000000000.0}, {"M_KAZU", 1.0}, {"KIN_01", 1000.0}, {"J_KAZU", 1.0}},
                "3,000,000,000",
                "1,000",
                "2,999,999,000",
                "",
                ""},
        CalcRow{"breakdown_priced_from_details", 1, {{"KAMOKU", int64_t(9998)}}, "", "", "", "", "集計"},
        CalcRow{
            "breakdown_mark_on_the_breakdown_sheet", 2, {{"KAMOKU", int64_t(9998)}}, "", "", "", "", "内訳"},
        CalcRow{"mark_not_shown_on_the_detail_sheet", 3, {{"KAMOKU", int64_t(9999)}}, "", "", "", "", ""},
        CalcRow{"compound_item_on_the_summary_sheet", 1, {{"KAMOKU", int64_t(777)}}, "", "", "", "", "複合"},
        CalcRow{"compound_item_on_the_detail_sheet", 3, {{"KAMOKU", int64_t(777)}}, "", "", "", "", "777"},
        CalcRow{"plain_account_code", 2, {{"KAMOKU", int64_t(12)}}, "", "", "", "", "12"}));

TEST_F(SheetFixture, SummaryRowsShowOnlyTheirNumberOffTheirPage) {
    addLine("M_2W1", sampleLine(1));
    screen.sheet = 2;
    dm.IBT_01->open();
    EXPECT_EQ(dm.IBT_01->fieldByName(kNo).displayText(), "1");
    EXPECT_TRUE(dm.IBT_01->fieldByName(kEstimate).isNull());
    dm.IBT_01->close();
    gForceSheetCalc = 1;
    dm.IBT_01->open();
    EXPECT_EQ(dm.IBT_01->fieldByName(kEstimate).asFloat(), 3510);
}

TEST_F(SheetFixture, StoredFieldsShowTheirFormats) {
    addLine("M_2W3", {{"CNT", int64_t(1)},
                      {"S_CD", int64_t(-3)},
                      {"KU_TAX", int64_t(1)},
                      {"M_KAZU", 1234.5},
                      {"KIN_02", 1234567.0},
                      {"E_DATE02", text::DateTime::fromYmd(2019, 10, 1)}});
    db::Table& t = *dm.IBT_03;
    t.open();
    EXPECT_EQ(t.fieldByName("S_CD").displayText(), "自社");
    EXPECT_EQ(t.fieldByName("KU_TAX").displayText(), "非課税");
    EXPECT_EQ(t.fieldByName("M_KAZU").displayText(), "1,234.50");
    EXPECT_EQ(t.fieldByName("KIN_02").displayText(), "1,234,567");
    EXPECT_EQ(t.fieldByName("E_DATE02").displayText(), "10/01");
}

}  // namespace
