#include "db/table.h"
#include "editing_fixture.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace editingtest {
namespace {

// A summary line with one breakdown line and no detail lines yet; the detail page shown.
class GridTyping : public EditingFixture {
  protected:
    void SetUp() override {
        EditingFixture::SetUp();
        addSubtree(1, 1, "S", 1, 0, 0);
        showSheet(3);
    }
    QString selectedField() { return grid(3).columns()[grid(3).selectedIndex()].fieldName(); }
    void typeAndEnter(const QString& text) {
        harness().typeText(text);
        harness().pressKey(ui::Key::Return);
    }
};

TEST_F(GridTyping, EnterWalksTheEditableColumnsShowsTheAmountsAndAppendsALineAtTheEnd) {
    db::Table& t = *DM2->IBT_03;
    ASSERT_EQ(t.recordCount(), 1);
    placeCursor(3, t.fieldByName("CNT").wholeNumber(), "NAME01");
    typeAndEnter("Bolt");
    EXPECT_EQ(selectedField(), "NAME02");
    typeAndEnter("M10");
    EXPECT_EQ(selectedField(), "M_KAZU");
    typeAndEnter("3");
    EXPECT_EQ(selectedField(), "TAN");
    typeAndEnter("pc");
    EXPECT_EQ(selectedField(), "KIN_02");
    typeAndEnter("150");
    EXPECT_EQ(selectedField(), "NAME03");
    EXPECT_EQ(t.fieldByName(QStringLiteral(u"見積金額")).displayText(), "450");
    EXPECT_EQ(form->E_KIN_MITU3->text(), "450");
    EXPECT_EQ(t.fieldByName("J_KAZU").asString(), "3");
    harness().pressKey(ui::Key::Return);
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_EQ(selectedField(), "NAME01");
    const std::vector<Row> lines =
        rows("select NAME01,NAME02,M_KAZU,J_KAZU,TAN,KIN_02,KIN_04 from M_2W3 order by CNT");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Row{{"NAME01", "Bolt"},
                             {"NAME02", "M10"},
                             {"M_KAZU", "3"},
                             {"J_KAZU", "3"},
                             {"TAN", "pc"},
                             {"KIN_02", "150"},
                             {"KIN_04", "450"}}));
    EXPECT_EQ(lines[1].at("NAME01"), "");
}

}  // namespace
}  // namespace editingtest
