#include "editor/form1.h"
#include "sheet_editor.h"
#include "sheets/dm2.h"
#include "ui/key.h"

namespace {

using namespace Qt::StringLiterals;
using sheettest::SheetEditor;

class TypicalUse : public SheetEditor {
  protected:
    // Types into the cell of the column as a user does: the arrows to it, the text, Enter.
    void typeInto(ui::DbGrid* grid, int column, const QString& text) {
        ASSERT_TRUE(grid->focused()) << grid->name().toStdString();
        for (int i = 0; i < 20 && grid->selectedIndex() != column; ++i)
            press(grid->selectedIndex() < column ? ui::Key::Right : ui::Key::Left);
        ASSERT_EQ(grid->selectedIndex(), column);
        // An input method's text goes into an open cell editor; F2 opens it.
        if (text.front().unicode() > 126) press(ui::Key::f(2));
        harness().typeText(text);
        press(ui::Key::Return);
    }
};

TEST_F(TypicalUse, ALineTypedIntoTheDetailSheetReachesTheCover) {
    const int F6 = ui::Key::f(6);
    press(F6);  // an empty estimate: the summary sheet starts with a line
    typeInto(form->DBGrid1, 1, u"外構工事"_s);
    press(F6);
    typeInto(form->DBGrid2, 1, u"土工事"_s);
    press(F6);
    ASSERT_EQ(form->PageControl1->activePage(), form->TabSheet4);
    typeInto(form->DBGrid3, 1, u"掘削"_s);
    typeInto(form->DBGrid3, 3, u"12.5"_s);
    typeInto(form->DBGrid3, 5, u"1500"_s);

    clickTab(form->TabSheet3);
    EXPECT_EQ(form->E_KIN_MITU2->text(), "18,750");
    clickTab(form->TabSheet2);
    EXPECT_EQ(form->E_KIN_MITU1->text(), "18,750");
    clickTab(form->TabSheet1);
    EXPECT_EQ(form->E_KIN_01->text(), "18,750");

    EXPECT_EQ(scalar("select KIN_04 from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=1"), "18750");
    EXPECT_EQ(scalar("select J_KAZU from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=1"), "12.5");
    EXPECT_EQ(scalar("select KIN_04 from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=0"), "18750");
    EXPECT_EQ(scalar("select KIN_04 from M_2W where L_KUBUN=1 and M_KUBUN=0"), "18750");
    EXPECT_EQ(scalar("select NAME01 from M_2W where L_KUBUN=1 and M_KUBUN=0"), u"外構工事"_s);
    EXPECT_EQ(scalar("select count(*) from M_2W"), "3");
}

}  // namespace
