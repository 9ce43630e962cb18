#include "sheets/line_amount.h"

#include <optional>
#include <ostream>

#include "db/query.h"
#include "sheet_fixture.h"
#include "sheets/sheet_globals.h"

namespace {

using sheettest::SheetFixture;

struct AmountRow {
    const char* name;
    int level;
    double price;
    double quantity;
    QString unit;
    int keta;
    int priceUnit;  // gCalcOptA
    double amount;
};

void PrintTo(const AmountRow& r, std::ostream* os) { *os << r.name; }

class LineAmountTest : public SheetFixture, public ::testing::WithParamInterface<AmountRow> {};

// The code's rule and its SQL mirror give the same amount, and it is the expected one.
TEST_P(LineAmountTest, CodeAndDatabaseAgree) {
    const AmountRow& r = GetParam();
    gCalcOptA = r.priceUnit;
    EXPECT_EQ(sheets::estimateAmount(r.level, r.price, r.quantity, r.unit, r.keta, 0), r.amount);

    addLine("M_2W3", {{"CNT", int64_t(1)},
                      {"KIN_02", r.price},
                      {"M_KAZU", r.quantity},
                      {"TAN", r.unit.isNull() ? db::Value() : db::Value(r.unit)},
                      {"KU_S_KETA", int64_t(r.keta)}});
    const QString sql = "select " + sheets::estimateAmountSql(r.level) + " as A from M_2W3";
    EXPECT_EQ(scalar(sql).toDouble(), r.amount) << sql.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LineAmountTest,
    ::testing::Values(
        AmountRow{"price_cut_and_hundredths", 3, 1500.7, 2.345, "m", 0, -1, 3510},
        AmountRow{"product_a_hair_below_whole", 3, 100, 2.3, "m", 0, -1, 230},
        AmountRow{"hundred_times_0_29", 3, 100, 0.29, "m", 0, -1, 29},
        AmountRow{"percent_unit", 3, 1000, 5, "%", 0, -1, 50},
        AmountRow{"full_width_percent_unit", 3, 1000, 15.5, "％", 0, -1, 155},
        AmountRow{"percent_keeps_hundredths_under_four_digits", 2, 1000, 15.555, "％", 4, -1, 155},
        AmountRow{"percent_with_blank_is_no_percent", 3, 1000, 5, "% ", 0, -1, 5000},
        AmountRow{"two_percent_signs_are_no_percent", 3, 1000, 5, "%%", 0, -1, 5000},
        AmountRow{"negative_product_toward_zero", 3, 333, -1.5, "m", 0, -1, -499},
        AmountRow{"four_decimals_on_the_detail_sheet", 3, 1000, 1.23456, "m", 4, -1, 1234},
        AmountRow{"four_decimals_ignored_on_the_summary_sheet", 1, 1000, 1.23456, "m", 4, -1, 1230},
        AmountRow{"unit_price_cut_before_the_product", 1, 1234.5, 3, "式", 0, -1, 3702},
        AmountRow{"empty_unit", 3, 1200, 3, QString(), 0, -1, 3600},
        AmountRow{"four_decimals_without_a_unit", 3, 1000, 1.23456, QString(), 4, -1, 1234},
        AmountRow{"unit_of_twelve_wide_letters", 3, 100, 2, "１２３４５６７８９０１２", 0, -1, 200},
        AmountRow{"price_unit_of_ten", 3, 1234, 1, "m", 0, 10, 1230},
        AmountRow{"price_in_hundredths", 3, 12.345, 100, "m", 0, -100, 1234}));

// The cost amount takes the supplier's rounding of the cost price.
TEST_F(SheetFixture, CostAmountFollowsSupplierRounding) {
    gSupplierRounding = -100;
    EXPECT_EQ(sheets::costAmount(3, 12.345, 100, u"m", 0, 0), 1234);
    addLine("M_2W3", {{"CNT", int64_t(1)}, {"KIN_01", 12.345}, {"J_KAZU", 100.0}, {"TAN", QString("m")}});
    EXPECT_EQ(scalar("select " + sheets::costAmountSql(3) + " from M_2W3"), "1234");
}

// A line priced from the lines below it (a summary or breakdown line marked 9998 or 9999) reads as one set
// where its quantity is empty or 0; every other line without a quantity has no amount. The same for the
// estimate (KIN_02 by M_KAZU) and the cost (KIN_01 by J_KAZU), in the code and in the database.
struct OneSetRow {
    const char* name;
    int level;
    int kamoku;  // -1: none
    std::optional<double> quantity;
    QString unit;
    int keta;
    double amount;  // of the price 101037
};

void PrintTo(const OneSetRow& r, std::ostream* os) { *os << r.name; }

class OneSetTest : public SheetFixture, public ::testing::WithParamInterface<OneSetRow> {};

TEST_P(OneSetTest, EstimateAndCostCountAnEmptyQuantityOfALinePricedFromItsLinesAsOne) {
    const OneSetRow& r = GetParam();
    const double price = 101037;
    const int kamoku = r.kamoku < 0 ? 0 : r.kamoku;
    const double quantity = r.quantity.value_or(0);
    EXPECT_EQ(sheets::estimateAmount(r.level, price, quantity, r.unit, r.keta, kamoku), r.amount);
    EXPECT_EQ(sheets::costAmount(r.level, price, quantity, r.unit, r.keta, kamoku), r.amount);

    const db::Value q = r.quantity ? db::Value(*r.quantity) : db::Value();
    addLine("M_2W3", {{"CNT", int64_t(1)},
                      {"KIN_01", price},
                      {"KIN_02", price},
                      {"M_KAZU", q},
                      {"J_KAZU", q},
                      {"TAN", r.unit.isNull() ? db::Value() : db::Value(r.unit)},
                      {"KU_S_KETA", int64_t(r.keta)},
                      {"KAMOKU", r.kamoku < 0 ? db::Value() : db::Value(int64_t(r.kamoku))}});
    for (const QString& amount : {sheets::estimateAmountSql(r.level), sheets::costAmountSql(r.level)})
        EXPECT_EQ(scalar("select " + amount + " from M_2W3").toDouble(), r.amount) << amount.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OneSetTest,
    ::testing::Values(
        OneSetRow{"summary_line_from_its_breakdown_without_quantity", 1, 9999, {}, "式", 0, 101037},
        OneSetRow{"summary_line_from_its_breakdown_at_quantity_0", 1, 9999, 0.0, "式", 0, 101037},
        OneSetRow{"summary_line_from_its_breakdown_at_quantity_2", 1, 9999, 2.0, "式", 0, 202074},
        OneSetRow{"breakdown_line_from_its_details_without_quantity", 2, 9998, {}, QString(), 0, 101037},
        OneSetRow{"breakdown_line_at_four_decimals", 2, 9998, 0.0, "式", 4, 101037},
        OneSetRow{"summary_line_marked_9998", 1, 9998, {}, "式", 0, 101037},
        OneSetRow{"percent_unit_of_one_set", 1, 9999, {}, "%", 0, 1010},
        OneSetRow{"ordinary_summary_line_without_quantity", 1, 0, {}, "式", 0, 0},
        OneSetRow{"summary_line_without_mark", 1, -1, {}, "式", 0, 0},
        OneSetRow{"group_mark_below_9998", 1, 998, {}, "式", 0, 0},
        OneSetRow{"compound_item_without_quantity", 2, 777, 0.0, "式", 0, 0},
        OneSetRow{"detail_line_is_never_priced_from_lines", 3, 9998, {}, "式", 0, 0}));

}  // namespace
