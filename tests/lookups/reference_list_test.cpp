// The reference list: a caller's statement shown by name, sized to its rows within the editor window, and
// the row picked by Enter or a double-click.
#include "lookups/reference_list.h"

#include <gtest/gtest.h>

#include "lookup_fixture.h"
#include "lookups/lookup_globals.h"

namespace {

class ReferenceList : public LookupFixture {
  protected:
    void SetUp() override {
        LookupFixture::SetUp();
        setShared({"delete from LOOK_SITEN"});
    }
    void branches(int n) {
        QStringList rows;
        for (int i = 1; i <= n; ++i)
            rows << QStringLiteral("insert into LOOK_SITEN (CD, NAME) values (%1, 'B%1')").arg(i);
        setShared(rows);
    }
    // What the branch callers do before the showing.
    int show(int top, const QString& statement = QStringLiteral("select * from LOOK_SITEN order by CD")) {
        TForm_kouzou_sel& list = *Form_kouzou_sel;
        list.setWidth(300);
        list.setBounds(400, top, 300, list.height());
        db::Query& q = *list.IBQuery1;
        q.close();
        q.sql().setText(statement);
        q.open();
        return list.showModal();
    }
};

TEST_F(ReferenceList, EnterPicksTheRowUnderTheCursorAfterMovingDown) {
    branches(3);
    harness().script().expectForm("Form_kouzou_sel", [&](ui::Form&) {
        EXPECT_EQ(focusedName(), "DBGrid1");
        EXPECT_EQ(Form_kouzou_sel->IBQuery1->recNo(), 1);
        press(ui::Key::Down);
        press(ui::Key::Return);
    });
    EXPECT_EQ(show(200), 1);
    EXPECT_EQ(gListPickCode, 2);
    EXPECT_EQ(gListPickName, "B2");
}

TEST_F(ReferenceList, DoubleClickPicksAndEscapeKeepsTheLastPick) {
    branches(3);
    harness().script().expectForm(
        "Form_kouzou_sel", [&](ui::Form&) { harness().doubleClickCell(*Form_kouzou_sel->DBGrid1, 2, 0); });
    EXPECT_EQ(show(200), 1);
    EXPECT_EQ(gListPickCode, 3);
    harness().script().expectForm("Form_kouzou_sel", [&](ui::Form&) { press(ui::Key::Escape); });
    EXPECT_EQ(show(200), 2);
    EXPECT_EQ(gListPickCode, 3);
    EXPECT_EQ(gListPickName, "B3");
}

TEST_F(ReferenceList, ACodeThatIsNoNumberGivesZero) {
    branches(1);
    harness().script().expectForm("Form_kouzou_sel", [&](ui::Form&) { press(ui::Key::Return); });
    EXPECT_EQ(show(200, "select 'x1' as CD, NAME from LOOK_SITEN"), 1);
    EXPECT_EQ(gListPickCode, 0);
    EXPECT_EQ(gListPickName, "B1");
}

struct PlacementRow {
    const char* name;
    int rows;
    int top;  // where the caller put it; the editor spans 50..850
    int expectedTop;
    int expectedHeight;
};
void PrintTo(const PlacementRow& r, std::ostream* os) { *os << r.name; }

class ReferencePlacement : public ReferenceList, public ::testing::WithParamInterface<PlacementRow> {};

TEST_P(ReferencePlacement, FitsItsRowsWithinTheEditorWindow) {
    const PlacementRow& r = GetParam();
    branches(r.rows);
    harness().script().expectForm("Form_kouzou_sel", [&](ui::Form& f) {
        EXPECT_EQ(f.top(), r.expectedTop);
        EXPECT_EQ(f.height(), r.expectedHeight);
        EXPECT_EQ(f.width(), 300);
        EXPECT_EQ(Form_kouzou_sel->DBGrid1->columns()[0].width(), 264);
        press(ui::Key::Escape);
    });
    show(r.top);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReferencePlacement,
    ::testing::Values(PlacementRow{"three_rows_with_room", 3, 200, 200, 3 * 24 + 42},
                      PlacementRow{"room_short_of_one_more_row_taken_whole", 3, 730, 730, 120},
                      PlacementRow{"many_rows_take_the_room_left", 30, 500, 500, 350},
                      PlacementRow{"top_zero_moves_below_the_editor_top", 3, 0, 100, 114},
                      PlacementRow{"above_the_editor_stays", 3, 20, 20, 114},
                      PlacementRow{"too_tall_after_moving_down_goes_to_ten", 40, -100, 10, 950}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
