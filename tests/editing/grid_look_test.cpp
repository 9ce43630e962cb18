#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "db/table.h"
#include "editing_fixture.h"
#include "editor/globals.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/canvas.h"
#include "ui/key.h"

namespace editingtest {
namespace {

class GridLook : public EditingFixture {
  protected:
    void TearDown() override {
        gWindowsVersion = 7;
        EditingFixture::TearDown();
    }
    int column(int level, const QString& field) {
        for (int i = 0; i < grid(level).columns().count(); ++i)
            if (grid(level).columns()[i].fieldName() == field) return i;
        return -1;
    }
    // What the grid's drawing handler leaves for the cell of a row: brush and text colour.
    std::pair<ui::Color, ui::Color> paint(int level, int row, int col, bool selected) {
        ui::DbGrid& g = grid(level);
        QImage image(200, 20, QImage::Format_RGB32);
        QPainter painter(&image);
        ui::Canvas canvas(&painter, selected ? ui::colors::Highlight : ui::colors::SkyBlue,
                          selected ? ui::colors::HighlightText : ui::colors::Fuchsia,
                          g.columns()[col].font());
        ui::GridDrawState state;
        state.selected = selected;
        db::Dataset::ReadRow r(*g.dataset(), row);
        g.onDrawColumnCell(&g, canvas, QRect(0, 0, 200, 20), col, g.columns()[col], state);
        return {canvas.brush, canvas.fontColor};
    }
    void sendTo(ui::Control& c, QEvent::Type type) {
        QWidget* w = c.widget();
        // Near the top left corner, away from the usage note lying over the grid.
        const QPointF local(20, 30);
        const QPointF global = w->mapToGlobal(local);
        if (type == QEvent::Enter) {
            QEnterEvent e(local, local, global);
            QApplication::sendEvent(w, &e);
        } else {
            QMouseEvent e(type, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    }
};

TEST_F(GridLook, AChangedLineAndElseACheckedLineAreColouredWholeWithBlackText) {
    addSubtree(1, 1, "A", 1, 4, 100);
    exec("UPDATE M_2W set E_DATE02='2024-05-01' where S_KUBUN in (2,3)");
    exec("UPDATE M_2W set E_DATE03='2024-05-02' where S_KUBUN in (3,4)");
    showSheet(3);
    const ui::Color gradient = ui::colors::InactiveCaptionGradient;
    const ui::Color info = ui::colors::InfoBackground;
    for (int col = 0; col < grid(3).columns().count(); ++col) {
        for (bool selected : {false, true}) {
            SCOPED_TRACE(testing::Message() << "column " << col << " selected " << selected);
            const auto plain = paint(3, 1, col, selected);
            EXPECT_EQ(plain.first, selected ? ui::colors::Highlight : ui::colors::SkyBlue);
            EXPECT_EQ(paint(3, 2, col, selected), std::make_pair(info, ui::colors::Black));
            EXPECT_EQ(paint(3, 3, col, selected), std::make_pair(gradient, ui::colors::Black));
            EXPECT_EQ(paint(3, 4, col, selected), std::make_pair(gradient, ui::colors::Black));
        }
    }
}

struct HelpCase {
    const char* name;
    const char* field;
    const char16_t* start;  // of the help text; empty: none
    bool editorShown;
};
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class ColumnHelp : public GridLook, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(ColumnHelp, EnteringAColumnShowsItsHelpAndKeepsTheEditorOpenOnTextColumns) {
    const HelpCase& c = GetParam();
    addSubtree(1, 1, "A", 1, 2, 100);
    gWindowsVersion = 10;
    showSheet(3);
    grid(3).setSelectedIndex(0);
    grid(3).setOption(ui::GridOption::MultiSelect, true);
    const int col = column(3, QString::fromUtf8(c.field));
    ASSERT_GE(col, 0);
    form->StatusBar1->setSimpleText("before");  // a column without help clears it
    grid(3).setSelectedIndex(col);
    const QString help = form->StatusBar1->simpleText();
    const QString start = QString::fromUtf16(c.start);
    if (start.isEmpty()) {
        EXPECT_TRUE(help.isEmpty()) << help.toStdString();
    } else {
        EXPECT_TRUE(help.startsWith(start)) << help.toStdString();
    }
    EXPECT_EQ(grid(3).option(ui::GridOption::AlwaysShowEditor), c.editorShown);
    EXPECT_EQ(grid(3).option(ui::GridOption::MultiSelect), !c.editorShown);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ColumnHelp,
    ::testing::Values(HelpCase{"name", "NAME01", u"空白Enterキー又は、ダブルクリックで工種・部材", true},
                      HelpCase{"remark", "NAME03", u"備考は半角２０文字", true},
                      HelpCase{"unit", "TAN", u"空白Enterキー又は、ダブルクリックで単位", true},
                      HelpCase{"quantity", "M_KAZU", u"Spaceキー又は、ダブルクリックで電卓", false},
                      HelpCase{"supplier_name", "S_NAME", u"", false},
                      HelpCase{"computed_account_item", "科目", u"", false},
                      HelpCase{"change_date", "E_DATE03", u"ダブルクリックでカレンダー", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridLook, OnOtherSystemsAndWithoutTheFocusTheColumnLeavesTheEditorAndTheStatusBarAlone) {
    addSubtree(1, 1, "A", 1, 2, 100);
    showSheet(3);
    grid(3).setSelectedIndex(column(3, "NAME01"));
    EXPECT_FALSE(grid(3).option(ui::GridOption::AlwaysShowEditor));
    form->E_KOUJI_NAME4->setFocus();
    form->StatusBar1->setSimpleText("kept");
    grid(3).setSelectedIndex(column(3, "M_KAZU"));
    EXPECT_EQ(form->StatusBar1->simpleText(), "kept");
}

TEST_F(GridLook, ASubtotalLineMakesTheGridsBelowItReadOnly) {
    addSubtree(1, 1, "A", 2, 1, 100);
    addSubtree(2, 2, "B", 1, 1, 100);
    exec("UPDATE M_2W set KU_S_KETA=-999 where L_KUBUN=2 and M_KUBUN=0");
    exec("UPDATE M_2W set KU_S_KETA=-999 where L_KUBUN=1 and M_KUBUN=2 and S_KUBUN=0");
    showSheet(1);
    EXPECT_FALSE(form->DBGrid2->readOnly());
    DM2->IBT_01->next();
    EXPECT_TRUE(form->DBGrid2->readOnly());
    EXPECT_TRUE(form->DBGrid3->readOnly());
    DM2->IBT_01->first();
    EXPECT_FALSE(form->DBGrid2->readOnly());
    EXPECT_FALSE(form->DBGrid3->readOnly());
    showSheet(2);
    DM2->IBT_02->next();
    EXPECT_FALSE(form->DBGrid2->readOnly());
    EXPECT_TRUE(form->DBGrid3->readOnly());
}

TEST_F(GridLook, TheUsageNotesHideOnTheMouseOverAGridAndOnTheirOwnClick) {
    addSubtree(1, 1, "A", 1, 1, 100);
    gTakeInCount = 0;  // the notes stay on their pages
    showSheet(1);
    ASSERT_TRUE(form->Memo1->visible());
    form->Memo2->show();
    sendTo(grid(1), QEvent::Enter);
    EXPECT_FALSE(form->Memo1->visible());
    EXPECT_FALSE(form->Memo2->visible());

    showSheet(2);
    ASSERT_TRUE(form->Memo2->visible());
    harness().click(*form->Memo2);
    EXPECT_FALSE(form->Memo2->visible());
    EXPECT_TRUE(grid(2).focused());
}

TEST_F(GridLook, LeavingThePagesHidesTheirNotesAndTheDetailPageMovesThemAway) {
    addSubtree(1, 1, "A", 1, 1, 100);
    gTakeInCount = 0;
    showSheet(1);
    showSheet(2);
    EXPECT_FALSE(form->Memo1->visible());
    showSheet(3);
    EXPECT_FALSE(form->Memo2->visible());
    for (ui::Memo* m : {form->Memo1, form->Memo2, form->Memo3}) EXPECT_EQ(m->top(), 250);
    showSheet(0);
    for (ui::Memo* m : {form->Memo1, form->Memo2, form->Memo3}) EXPECT_EQ(m->top(), -1000);
}

TEST_F(GridLook, TheMouseOverTheSummaryGridOpensItsTableAgain) {
    addSubtree(1, 1, "A", 1, 1, 100);
    showSheet(1);
    DM2->IBT_01->close();
    sendTo(grid(1), QEvent::MouseMove);
    EXPECT_TRUE(DM2->IBT_01->active());
}

}  // namespace
}  // namespace editingtest
