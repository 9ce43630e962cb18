#include "sheets/row_recalc.h"

#include <ostream>

#include "db/table.h"
#include "sheet_fixture.h"
#include "sheets/sheet_globals.h"

namespace {

using sheettest::Line;
using sheettest::Row;
using sheettest::SheetFixture;

struct RecalcRow {
    const char* name;
    int level;
    Line line;
    QString selected;
    Row stored;  // columns of the line in its sheet table afterwards
};

void PrintTo(const RecalcRow& r, std::ostream* os) { *os << r.name; }

class RowRecalcTest : public SheetFixture, public ::testing::WithParamInterface<RecalcRow> {};

TEST_P(RowRecalcTest, StoresTheComputedLine) {
    const RecalcRow& r = GetParam();
    Line line = r.line;
    line.push_back({"CNT", int64_t(1)});
    line.push_back({"L_KUBUN", int64_t(1)});
    const QString table = QStringLiteral("M_2W%1").arg(r.level);
    addLine(table, line);
    if (r.level > 1) {
        addLine("M_2W1", {{"CNT", int64_t(1)}, {"L_KUBUN", int64_t(1)}});
        dm.IBT_01->open();
    }
    screen.sheet = r.level;
    screen.field = r.selected;
    dm.sheetTable(r.level)->open();

    sheets::recalcRow(dm);

    const Row stored = rows("select * from " + table).at(0);
    for (const auto& [column, value] : r.stored) EXPECT_EQ(stored.at(column), value) << column.toStdString();
    EXPECT_EQ(gNoRecalc, 1);
}

const QString k40 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");

INSTANTIATE_TEST_SUITE_P(
    Rows, RowRecalcTest,
    ::testing::Values(
        RecalcRow{"prices_and_quantities_cut",
                  3,
                  {{"KIN_02", 1234.9}, {"M_KAZU", 2.567}},
                  "NAME01",
                  {{"KIN_02", "1234"}, {"M_KAZU", "2.56"}, {"KIN_04", "3159"}}},
        RecalcRow{"four_decimals",
                  3,
                  {{"KIN_02", 1234.9}, {"M_KAZU", 2.567}, {"KU_S_KETA", int64_t(4)}},
                  "NAME01",
                  {{"M_KAZU", "2.567"}, {"KIN_04", "3167"}}},
        RecalcRow{"percent_unit",
                  2,
                  {{"KIN_02", 1000.0}, {"M_KAZU", 5.0}, {"TAN", QString("%")}},
                  "",
                  {{"KIN_04", "50"}}},
        RecalcRow{"percent_with_a_blank",
                  2,
                  {{"KIN_02", 1000.0}, {"M_KAZU", 5.0}, {"TAN", QString("% ")}},
                  "",
                  {{"KIN_04", "5000"}}},
        RecalcRow{"negative_product", 3, {{"KIN_02", 333.0}, {"M_KAZU", -1.5}}, "", {{"KIN_04", "-499"}}},
        RecalcRow{"subtotal_line_keeps_its_amounts",
                  3,
                  {{"KU_S_KETA", int64_t(-999)}, {"KIN_04", 777.0}, {"KIN_03", 555.0}},
                  "",
                  {{"KIN_04", "777"}, {"KIN_03", "555"}, {"KIN_02", "0"}, {"M_KAZU", "0"}}},
        RecalcRow{"cost_quantity_follows_the_edited_quantity",
                  3,
                  {{"M_KAZU", 3.0}, {"J_KAZU", 2.0}, {"KIN_01", 1000.0}},
                  "M_KAZU",
                  {{"J_KAZU", "3"}, {"KIN_03", "3000"}}},
        RecalcRow{"changed_line_keeps_its_cost_quantity",
                  3,
                  {{"M_KAZU", 3.0},
                   {"J_KAZU", 2.0055},
                   {"KIN_01", 1000.0},
                   {"E_DATE03", text::DateTime::fromYmd(2021, 1, 1)}},
                  "M_KAZU",
                  {{"J_KAZU", "2"}, {"KIN_03", "2000"}}},
        RecalcRow{"own_supplier_kept", 3, {{"S_CD", int64_t(-1)}}, "", {{"S_CD", "-1"}}},
        RecalcRow{"long_name_continues_in_the_second_name",
                  3,
                  {{"NAME01", k40 + "0123456789"}},
                  "",
                  {{"NAME01", k40}, {"NAME02", "0123456789"}}},
        RecalcRow{"long_name_cut_when_the_second_name_is_taken",
                  3,
                  {{"NAME01", k40 + "0123456789"}, {"NAME02", QString("spec")}},
                  "",
                  {{"NAME01", k40}, {"NAME02", "spec"}}},
        RecalcRow{
            "codes_and_units_fit_their_width",
            3,
            {{"B_CD", QString("ABCDEFGH")}, {"TAN", QString("立方米米")}, {"NAME03", QString("a\r\nb")}},
            "",
            {{"B_CD", "ABCDEF"}, {"TAN", "立方米"}, {"NAME03", "ab"}}},
        RecalcRow{
            "three_full_width_unit_stays_whole", 3, {{"TAN", QString("立方米")}}, "", {{"TAN", "立方米"}}},
        RecalcRow{"summary_level_codes",
                  1,
                  {{"M_KUBUN", int64_t(4)}, {"KIN_02", 10.0}, {"M_KAZU", 1.0}},
                  "",
                  {{"S_KUBUN", "0"}, {"KIN_04", "10"}}}));

TEST_F(SheetFixture, RecalculationShowsThePageTotals) {
    addLine("M_2W3",
            {{"CNT", int64_t(1)}, {"KIN_02", 1500.0}, {"M_KAZU", 2.0}, {"KIN_01", 1000.0}, {"J_KAZU", 2.0}});
    addLine("M_2W3", {{"CNT", int64_t(2)}, {"KU_S_KETA", int64_t(-999)}, {"KIN_04", 99999.0}});
    screen.sheet = 3;
    dm.IBT_03->open();
    sheets::recalcRow(dm);
    EXPECT_EQ(screen.estimate[3], "3,000");
    EXPECT_EQ(screen.cost[3], "2,000");
}

TEST_F(SheetFixture, NewSummaryLineIsNumberedAboveEveryUsedNumber) {
    addLine("M_2W1", {{"CNT", int64_t(1)}, {"L_KUBUN", int64_t(7)}});
    addLine("M_2W1", {{"CNT", int64_t(2)}, {"L_KUBUN", int64_t(0)}});
    screen.sheet = 1;
    dm.IBT_01->open();
    dm.IBT_01->setRecNo(2);  // leaving line 1 recomputes it
    gNoRecalc = 0;
    sheets::recalcRow(dm);
    EXPECT_EQ(scalar("select L_KUBUN from M_2W1 where CNT=2"), "8");
    EXPECT_EQ(dm.IBT_01->fieldByName("L_KUBUN").asString(), "8");

    // Lines of a summary line that is gone still hold number 9 in M_2W: a new line must not adopt them.
    addLine("M_2W", {{"CNT", int64_t(1)}, {"L_KUBUN", int64_t(9)}, {"M_KUBUN", int64_t(1)}});
    addLine("M_2W1", {{"CNT", int64_t(3)}});
    dm.IBT_01->close();
    dm.IBT_01->open();
    dm.IBT_01->setRecNo(3);
    gNoRecalc = 0;
    sheets::recalcRow(dm);
    EXPECT_EQ(scalar("select L_KUBUN from M_2W1 where CNT=3"), "10");
}

TEST_F(SheetFixture, RecalculationStopsAtItsEntryTests) {
    addLine("M_2W3", {{"CNT", int64_t(1)},
                      {"KIN_02", 10.0},
                      {"M_KAZU", 1.0},
                      {"E_DATE02", text::DateTime::fromYmd(2021, 1, 1)}});
    screen.sheet = 3;
    dm.IBT_03->open();
    gNoRecalc = 1;
    sheets::recalcRow(dm);
    EXPECT_EQ(gNoRecalc, 1);
    gNoRecalc = 0;
    sheets::recalcRow(dm);  // a checked line is not recomputed
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(scalar("select KIN_04 from M_2W3"), "");
    screen.sheet = 0;
    sheets::recalcRow(dm);
    EXPECT_EQ(gNoRecalc, 0);
}

}  // namespace
