#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "common/testing/message_script.h"
#include "db/table.h"
#include "editing/editing_globals.h"
#include "editing_fixture.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace editingtest {
namespace {

class RowInsert : public EditingFixture {};

TEST_F(RowInsert, InsertKeyOpensALineAboveTheCursorAndRenumbersTheSheet) {
    int cnt = 0;
    for (int l : {1, 2, 5, 7, 8}) addSubtree(l, ++cnt, QStringLiteral("S%1").arg(l), 0, 0, 0);
    showSheet(1);
    placeCursor(1, 3, "KIN_02");
    harness().pressKey(ui::Key::Insert);
    EXPECT_EQ(sheetColumn(1, "CNT"), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"S1", "S2", "", "S5", "S7", "S8"}));
    EXPECT_EQ(sheetColumn(1, "L_KUBUN"), (QStringList{"1", "2", "9", "5", "7", "8"}));
    EXPECT_EQ(DM2->IBT_01->recNo(), 3);
    EXPECT_EQ(DM2->IBT_01->fieldByName("NAME01").asString(), "");
    EXPECT_EQ(grid(1).selectedIndex(), 1);
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(scalar("select count(*) from M_2W"), "5");
}

// Under the Windows-10 look a text column keeps its cell editor shown: after F4 it shows the new, empty line,
// and what is typed then is the new line's text alone, on every sheet.
class ShownEditorInsert : public EditingFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ShownEditorInsert, TheCellEditorShowsTheNewLineAfterF4) {
    const int level = GetParam();
    gWindowsVersion = 10;
    addSubtree(1, 1, "A", 3, 3, 100);
    addSubtree(2, 2, "B", 0, 0, 0);
    showSheet(level);
    // A click into 名称 of the second line, as the user puts the cursor there.
    ASSERT_EQ(grid(level).columns()[1].fieldName(), "NAME01");
    harness().clickCell(grid(level), 1, 1);
    ASSERT_TRUE(grid(level).option(ui::GridOption::AlwaysShowEditor));
    const QStringList before = sheetColumn(level, "NAME01");
    ASSERT_GE(before.size(), 2);
    ASSERT_EQ(grid(level).editorText(), before[1]);
    harness().pressKey(ui::Key::f(4));
    EXPECT_EQ(grid(level).editorText(), "");
    harness().typeText("new");
    harness().pressKey(ui::Key::Return);
    QStringList expected = before;
    expected.insert(1, "new");
    EXPECT_EQ(sheetColumn(level, "NAME01"), expected);
}

INSTANTIATE_TEST_SUITE_P(Sheets, ShownEditorInsert, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return std::string(info.param == 1   ? "summary"
                                                                   : info.param == 2 ? "breakdown"
                                                                                     : "detail"); });

// The sheet's grid as the screen holds it after F4 (the lines below moved down on the screen, not painted
// again) is what painting it afresh shows: their numbers one more, the dated line's colour moved with it.
TEST_F(RowInsert, TheGridOnTheScreenAfterF4IsWhatAFreshPaintShows) {
    for (int l = 1; l <= 12; ++l) addSubtree(l, l, QStringLiteral("S%1").arg(l), 0, 0, 0);
    exec("update M_2W set E_DATE02 = '2024-04-01' where L_KUBUN = 9 and M_KUBUN = 0");
    showSheet(1);
    QWidget* window = form->widget();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    const auto gridPixels = [&](const QImage& whole) {
        QWidget* g = grid(1).widget();
        return whole.copy(QRect(g->mapTo(window, QPoint()), g->size())).convertToFormat(QImage::Format_RGB32);
    };
    for (int cnt : {6, 1, 13}) {
        SCOPED_TRACE(cnt);
        // On the column F4 leaves the cursor on: the grid is not painted again for a change of column.
        placeCursor(1, cnt, grid(1).columns()[1].fieldName());
        settle();
        harness().pressKey(ui::Key::f(4));
        settle();
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(gridPixels(screen) == gridPixels(window->grab().toImage()));
    }
    EXPECT_EQ(DM2->IBT_01->recordCount(), 15);
}

}  // namespace
}  // namespace editingtest

namespace editingtest {
namespace {

class RowKeys : public EditingFixture {
  protected:
    void SetUp() override {
        EditingFixture::SetUp();
        for (int l = 1; l <= 3; ++l) addSubtree(l, l, QStringLiteral("S%1").arg(l), 0, 0, 0);
    }
};

TEST_F(RowKeys, F4InsertsOnASheetPageAndShiftF4AsksToDelete) {
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    harness().pressKey(ui::Key::f(4));
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"S1", "", "S2", "S3"}));
    common::testing::expectMessage(harness().script(), QStringLiteral(u"行を削除しますか？"), 1);
    harness().keyDown(ui::Key::ShiftKey);
    harness().pressKey(ui::Key::f(4), ui::Shift::ShiftKey);
    harness().keyUp(ui::Key::ShiftKey);
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"S1", "S2", "S3"}));
}

TEST_F(RowKeys, TheRowItemsStartDisabledSoTheInsertKeyDoesNothingOnTheCover) {
    for (ui::MenuItem* item :
         {form->N37, form->Cut1, form->Copy1, form->N6, form->N25, form->Delete1, form->N4, form->N13})
        EXPECT_FALSE(item->enabled()) << item->name().toStdString();
    EXPECT_TRUE(form->MenuItem1->enabled());
    form->SpeedButton9->click();
    harness().pressKey(ui::Key::Insert);
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"S1", "S2", "S3"}));
}

}  // namespace
}  // namespace editingtest
