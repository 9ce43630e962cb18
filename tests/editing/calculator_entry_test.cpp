#include <optional>

#include "common/calculator_form.h"
#include "db/table.h"
#include "editing/editing_globals.h"
#include "editing_fixture.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace editingtest {
namespace {

struct CalcRow {
    const char* name;
    const char* column;
    const char* mKazu;  // M_KAZU and J_KAZU of the line before; "" empty
    const char* jKazu;
    std::optional<const char*> expression;  // nothing: cancelled
    const char* start;                      // the start text the calculator got
    const char* mAfter;
    const char* jAfter;
    const char* cellAfter;  // the served cell after
    const char* nextColumn;
};
void PrintTo(const CalcRow& r, std::ostream* os) { *os << r.name; }

// A detail line of quantity and price 100 on the detail page; space on a number cell runs the calculator.
class CalculatorEntry : public EditingFixture, public ::testing::WithParamInterface<CalcRow> {
  protected:
    void SetUp() override {
        EditingFixture::SetUp();
        addSubtree(1, 1, "A", 1, 1, 100);
    }
    db::Table& detail() { return *DM2->IBT_03; }
    QString selectedField() { return grid(3).columns()[grid(3).selectedIndex()].fieldName(); }
    // Space on the cell; the calculator answers the expression (or is cancelled); returns its start text.
    QString spaceWith(std::optional<QString> expression) {
        QString start;
        harness().script().expectForm<Tkeisan_in>("keisan_in", [&, expression](Tkeisan_in& k) {
            start = k.Edit1->text();
            if (expression) {
                k.Edit1->setText(*expression);
                harness().click(*k.BitBtn2);
            } else {
                k.userClose();
            }
        });
        harness().pressKey(ui::Key::Space);
        return start;
    }
};

TEST_P(CalculatorEntry, WritesTheAnswerCutTowardZeroAndMovesRight) {
    const CalcRow& r = GetParam();
    auto value = [](const char* v) { return *v ? QStringLiteral("'%1'").arg(v) : QStringLiteral("null"); };
    exec(QStringLiteral("UPDATE M_2W set M_KAZU=%1, J_KAZU=%2 where S_KUBUN>0")
             .arg(value(r.mKazu), value(r.jKazu)));
    showSheet(3);
    placeCursor(3, 1, r.column);
    EXPECT_EQ(spaceWith(r.expression ? std::optional<QString>(*r.expression) : std::nullopt), r.start);
    EXPECT_EQ(detail().fieldByName("M_KAZU").asString(), r.mAfter);
    EXPECT_EQ(detail().fieldByName("J_KAZU").asString(), r.jAfter);
    EXPECT_EQ(detail().fieldByName(r.column).asString(), r.cellAfter);
    EXPECT_EQ(selectedField(), r.nextColumn);
}

INSTANTIATE_TEST_SUITE_P(Cells, CalculatorEntry,
                         ::testing::Values(CalcRow{"quantity_to_hundredths_into_both", "M_KAZU", "12.5",
                                                   "12.5", "3.14159", "12.5", "3.14", "3.14", "3.14", "TAN"},
                                           CalcRow{"negative_quantity_toward_zero", "M_KAZU", "1", "1",
                                                   "-2.999", "1", "-2.99", "-2.99", "-2.99", "TAN"},
                                           CalcRow{"answer_zero_is_written_as_zero", "M_KAZU", "1", "1",
                                                   "5-5", "1", "0", "0", "0", "TAN"},
                                           CalcRow{"unit_price_to_whole_yen", "KIN_02", "1", "1", "1234.9",
                                                   "100", "1", "1", "1234", "見積金額"},
                                           CalcRow{"cost_quantity_alone_beside_an_estimate_quantity",
                                                   "J_KAZU", "2", "", "7.5", "", "2", "7.5", "7.5", "KIN_01"},
                                           CalcRow{"cost_quantity_fills_an_empty_estimate_quantity", "J_KAZU",
                                                   "", "", "7.5", "", "7.5", "7.5", "7.5", "KIN_01"},
                                           CalcRow{"cancel_writes_nothing_and_still_moves", "M_KAZU", "1",
                                                   "1", std::nullopt, "1", "1", "1", "1", "TAN"}));

TEST_F(CalculatorEntry, AnEmptyCellOffersTheLastExpressionOfItsOwnColumn) {
    exec("UPDATE M_2W set KIN_02=null, KIN_01=null where S_KUBUN>0");
    showSheet(3);
    placeCursor(3, 1, "KIN_02");
    EXPECT_EQ(spaceWith(QStringLiteral("12*3")), "");
    exec("UPDATE M_2W3 set KIN_02=null");
    detail().close();
    detail().open();
    placeCursor(3, 1, "KIN_02");
    EXPECT_EQ(spaceWith(QStringLiteral("2*3")), "12*3");
    placeCursor(3, 1, "KIN_01");
    EXPECT_EQ(spaceWith(std::nullopt), "");
    EXPECT_EQ(gLastCalcExpression[2], "2*3");
}

TEST_F(CalculatorEntry, TheAnswerIsRecomputedIntoTheAmountAndTheTotal) {
    showSheet(3);
    placeCursor(3, 1, "M_KAZU");
    spaceWith(QStringLiteral("2.5"));
    EXPECT_EQ(scalar("select KIN_04 from M_2W3 where CNT=1"), "250");
    EXPECT_EQ(form->E_KIN_MITU3->text(), "250");
}

TEST_F(CalculatorEntry, ADatedLineOpensNoCalculator) {
    exec("UPDATE M_2W set E_DATE03='2024-05-01' where S_KUBUN>0");
    showSheet(3);
    placeCursor(3, 1, "KIN_01");
    harness().pressKey(ui::Key::Space);
    EXPECT_EQ(detail().fieldByName("KIN_01").asString(), "");
    EXPECT_EQ(selectedField(), "KIN_01");
}

TEST_F(CalculatorEntry, AnOldSubtotalRowOnlyTakesTheQuantityOver) {
    exec(QStringLiteral(u"UPDATE M_2W set NAME02='***　小　　計　***', M_KAZU=4, J_KAZU=1 where S_KUBUN>0"));
    showSheet(3);
    placeCursor(3, 1, "M_KAZU");
    harness().pressKey(ui::Key::Space);
    EXPECT_EQ(selectedField(), "M_KAZU");
    EXPECT_EQ(detail().fieldByName("J_KAZU").asString(), "4");
}

}  // namespace
}  // namespace editingtest
