#include "db/table.h"
#include "lookups/lookup_globals.h"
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

namespace editingtest {
namespace {

struct EnterRow {
    const char* name;
    int lines;           // detail lines of the sheet, the cursor on the last one unless on the first
    bool onFirst;        // the cursor on the first line
    const char* update;  // applied to the cursor's line in M_2W3 first
    const char* column;  // where Enter is pressed
    int linesAfter;
    int recNoAfter;
    const char* lastCntAfter;  // CNT of the last line after
};
void PrintTo(const EnterRow& r, std::ostream* os) { *os << r.name; }

class EnterAtTheEnd : public EditingFixture, public ::testing::WithParamInterface<EnterRow> {};

TEST_P(EnterAtTheEnd, AddsALineOnlyWhereTheLineAdvanceDoes) {
    const EnterRow& r = GetParam();
    addSubtree(1, 1, "A", 1, r.lines, 100);
    showSheet(3);
    const int cnt = r.onFirst ? 1 : r.lines;
    if (*r.update) {
        exec(QStringLiteral("UPDATE M_2W3 set %1 where CNT=%2").arg(r.update).arg(cnt));
        DM2->IBT_03->close();
        DM2->IBT_03->open();
    }
    placeCursor(3, cnt, r.column);
    harness().pressKey(ui::Key::Return);
    EXPECT_EQ(DM2->IBT_03->recordCount(), r.linesAfter);
    EXPECT_EQ(DM2->IBT_03->recNo(), r.recNoAfter);
    EXPECT_EQ(sheetColumn(3, "CNT").last(), r.lastCntAfter);
    EXPECT_EQ(grid(3).columns()[grid(3).selectedIndex()].fieldName(), "NAME01");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EnterAtTheEnd,
    ::testing::Values(
        EnterRow{"last_column_of_a_filled_last_line_adds_a_line_one_above", 2, false, "", "E_DATE03", 3, 3,
                 "4"},
        EnterRow{"last_column_of_a_blank_last_line_adds_none", 2, false,
                 "NAME01=null,NAME02=null,M_KAZU=null,KIN_02=null", "E_DATE03", 2, 2, "2"},
        EnterRow{"remark_of_a_blank_last_line_adds_one", 2, false,
                 "NAME01=null,NAME02=null,M_KAZU=null,KIN_02=null", "NAME03", 3, 3, "3"},
        EnterRow{"remark_of_a_filled_last_line_adds_one_renumbered", 2, false, "", "NAME03", 3, 3, "4"},
        EnterRow{"last_column_of_a_dated_last_line_adds_one_as_stored", 2, false, "E_DATE03='2024-05-01'",
                 "E_DATE03", 3, 3, "3"},
        EnterRow{"last_column_of_a_line_above_moves_to_the_next", 2, true, "", "E_DATE03", 2, 2, "2"}));

TEST_F(GridTyping, AnEmptyNameWithoutSpecificationOpensTheMaterialPickerAndItsCancelAddsNothing) {
    db::Table& t = *DM2->IBT_03;
    placeCursor(3, t.fieldByName("CNT").wholeNumber(), "NAME01");
    bool shown = false;
    harness().script().expectForm("Form_bu_sel", [&](ui::Form& f) {
        shown = true;
        EXPECT_EQ(f.left(), form->left() + 20);
        EXPECT_EQ(f.top(), form->top() + 100);
        f.userClose();
    });
    harness().pressKey(ui::Key::Return);
    EXPECT_TRUE(shown);
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(gActiveSheet, 3);
}

}  // namespace
}  // namespace editingtest

namespace editingtest {
namespace {

// Enter in an empty account-item or unit cell opens its picker; OK writes the picked value into the line,
// any other end leaves the cell empty.
struct PickerCell {
    const char* name;
    const char* field;
    const char* picker;
    int result;
    const char* expected;
};
void PrintTo(const PickerCell& r, std::ostream* os) { *os << r.name; }

class PickerCells : public EditingFixture, public ::testing::WithParamInterface<PickerCell> {};

TEST_P(PickerCells, TakeThePickOnOkOnly) {
    const PickerCell& r = GetParam();
    addSubtree(1, 1, "S", 1, 1, 100);
    showSheet(3);
    exec("UPDATE M_2W3 set TAN=null, KAMOKU=null");
    DM2->IBT_03->close();
    DM2->IBT_03->open();
    ui::DbGrid& g = grid(3);
    // A layout showing the account code in the marked account-item column.
    for (int i = 0; i < g.columns().count(); ++i)
        if (g.columns()[i].fieldName() == QStringLiteral(u"科目")) {
            g.columns()[i].setFieldName("KAMOKU");
            g.columns()[i].setColor(ui::Color(0x2FFFFF));
        }
    placeCursor(3, 1, r.field);
    gAccountCode = 301;
    gUnitName = "m2";
    harness().script().expectForm(r.picker, [&](ui::Form& f) { f.setModalResult(r.result); });
    harness().pressKey(ui::Key::Return);
    EXPECT_EQ(DM2->IBT_03->fieldByName(r.field).displayText(), r.expected);
}

INSTANTIATE_TEST_SUITE_P(Cells, PickerCells,
                         ::testing::Values(PickerCell{"account_ok", "KAMOKU", "kamoku_sen", 1, "301"},
                                           PickerCell{"account_cancel", "KAMOKU", "kamoku_sen", 2, ""},
                                           PickerCell{"unit_ok", "TAN", "Form_tani_sel", 1, "m2"},
                                           PickerCell{"unit_cancel", "TAN", "Form_tani_sel", 2, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editingtest
