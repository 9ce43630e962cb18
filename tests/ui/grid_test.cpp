#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QWidget>

#include "db/field.h"
#include "db/table.h"
#include "qt_print.h"
#include "support/temp_database.h"
#include "ui/canvas.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/page_control.h"
#include "ui/testing/dataset_trace.h"
#include "ui/testing/harness.h"
#include "ui/trace.h"

namespace {

using ui::Key;
using ui::Shift;
using ui::testing::Harness;

class GridForm : public ui::Form {
  public:
    GridForm() {
        setBounds(0, 0, 600, 400);
        X = new ui::Edit(this, "X");
        Grid = new ui::DbGrid(this, "Grid");
        Grid->setBounds(0, 30, 500, 300);
        Grid->onColEnter = [](ui::Component*) {};
        Grid->onColExit = [](ui::Component*) {};
        Grid->onCellClick = [](ui::Component*, ui::GridColumn&) {};
    }
    ui::Edit* X;
    ui::DbGrid* Grid;
};

// A table of three lines shown in a grid with the columns NAME, QTY and D.
class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec("CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), QTY INTEGER, D DATE)");
        t.exec({"INSERT INTO L VALUES (1, 'a', 10, '2019-10-01')", "INSERT INTO L VALUES (2, 'b', 20, NULL)",
                "INSERT INTO L VALUES (3, 'c', 30, '2014-04-01')"});
        table.setTableName("L");
        table.beforeScroll = [](db::Dataset&) {};
        ui::testing::traceDataset(table, "L");
        table.open();
        form = h.createForm<GridForm>("G");
        grid = form->Grid;
        for (const char* name : {"NAME", "QTY", "D"}) grid->columns().add().setFieldName(name);
        grid->setDataSource(&source);
        form->show();
        grid->setFocus();
        h.trace().clear();
    }
    QString field(const char* name) { return table.fieldByName(name).asString(); }

    testsupport::TempDatabase t;
    db::Table table{&t.db(), &t.tx()};
    db::DataSource source{&table};
    Harness h;
    GridForm* form = nullptr;
    ui::DbGrid* grid = nullptr;
};

struct GridRow {
    const char* name;
    std::function<void(GridTest&, Harness&, ui::DbGrid&, db::Table&)> act;
    const char* trace;
    int recNo;
    int records;
    int selectedIndex;
    db::DatasetState state = db::DatasetState::Browse;
};

void PrintTo(const GridRow& r, std::ostream* os) { *os << r.name; }

class GridActions : public GridTest, public ::testing::WithParamInterface<GridRow> {};

TEST_P(GridActions, RunTheirEventsInOrder) {
    const GridRow& row = GetParam();
    row.act(*this, h, *grid, table);
    EXPECT_EQ(h.trace().joined(), row.trace);
    EXPECT_EQ(table.recNo(), row.recNo);
    EXPECT_EQ(table.recordCount(), row.records);
    EXPECT_EQ(grid->selectedIndex(), row.selectedIndex);
    EXPECT_EQ(table.state(), row.state);
}

const GridRow kGridRows[] = {
    {"SelectTheSameColumn", [](GridTest&, Harness&, ui::DbGrid& g, db::Table&) { g.setSelectedIndex(0); }, "",
     1, 3, 0},
    {"SelectAnotherColumn", [](GridTest&, Harness&, ui::DbGrid& g, db::Table&) { g.setSelectedIndex(2); },
     "G.Grid.onColExit, G.Grid.onColEnter", 1, 3, 2},
    {"SelectAColumnOutOfRange", [](GridTest&, Harness&, ui::DbGrid& g, db::Table&) { g.setSelectedIndex(3); },
     "", 1, 3, 0},
    {"DownOnTheLastRowAppends",
     [](GridTest&, Harness& h, ui::DbGrid&, db::Table& t) {
         t.last();
         ui::Trace* tr = ui::Trace::current();
         tr->clear();
         h.pressKey(Key::Down);
     },
     "L.beforeScroll, L.afterScroll, L.beforeInsert, L.beforeScroll, L.onNewRecord, L.afterInsert, "
     "L.afterScroll",
     4, 4, 0, db::DatasetState::Insert},
    {"DownOnTheLastRowOfAReadOnlyGridOnlySetsEof",
     [](GridTest&, Harness& h, ui::DbGrid& g, db::Table& t) {
         g.setReadOnly(true);
         t.last();
         ui::Trace::current()->clear();
         h.pressKey(Key::Down);
         EXPECT_TRUE(t.eof());
     },
     "L.beforeScroll, L.afterScroll", 3, 3, 0},
    {"DownOnTheLastRowWithAReadOnlyColumnOnlySetsEof",
     [](GridTest&, Harness& h, ui::DbGrid& g, db::Table& t) {
         g.columns()[0].setReadOnly(true);
         t.last();
         ui::Trace::current()->clear();
         h.pressKey(Key::Down);
     },
     "L.beforeScroll, L.afterScroll", 3, 3, 0},
    {"ReadOnlySetByTheKeyDownHandlerOfThatKey",
     [](GridTest&, Harness& h, ui::DbGrid& g, db::Table& t) {
         g.onKeyDown = [&g](ui::Component*, int& key, Shift) { g.setReadOnly(key == Key::Down); };
         t.last();
         ui::Trace::current()->clear();
         h.pressKey(Key::Down);
     },
     "G.Grid.onKeyDown, L.beforeScroll, L.afterScroll", 3, 3, 0},
    {"UpFromAnUntouchedAppendedRowCancelsIt",
     [](GridTest&, Harness& h, ui::DbGrid&, db::Table& t) {
         t.last();
         h.pressKey(Key::Down);
         ui::Trace::current()->clear();
         h.pressKey(Key::Up);
     },
     "L.beforeCancel, L.afterCancel", 3, 3, 0},
    {"TabPastTheLastColumnGoesToTheNextRow",
     [](GridTest&, Harness& h, ui::DbGrid& g, db::Table&) {
         g.setOption(ui::GridOption::Tabs, true);
         g.setSelectedIndex(2);
         ui::Trace::current()->clear();
         h.pressKey(Key::Tab);
     },
     "L.beforeScroll, L.afterScroll, G.Grid.onColExit, G.Grid.onColEnter", 2, 3, 0},
    {"TabWithoutTheTabsOptionLeavesTheGrid",
     [](GridTest&, Harness& h, ui::DbGrid&, db::Table&) {
         h.pressKey(Key::Tab);
         EXPECT_EQ(ui::Screen::instance().activeControl()->name(), "X");
     },
     "", 1, 3, 0},
    {"ClickOnAnotherRowAndColumn",
     [](GridTest&, Harness& h, ui::DbGrid& g, db::Table&) { h.clickCell(g, 2, 1); },
     "L.beforeScroll, L.afterScroll, G.Grid.onColExit, G.Grid.onColEnter, G.Grid.onCellClick", 3, 3, 1},
    {"LeftAndRightMoveTheColumn",
     [](GridTest&, Harness& h, ui::DbGrid&, db::Table&) {
         h.pressKey(Key::Right);
         h.pressKey(Key::Right);
         h.pressKey(Key::Right);
         h.pressKey(Key::Left);
     },
     "G.Grid.onColExit, G.Grid.onColEnter, G.Grid.onColExit, G.Grid.onColEnter, G.Grid.onColExit, "
     "G.Grid.onColEnter",
     1, 3, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, GridActions, ::testing::ValuesIn(kGridRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, PendingEditorTextIsStoredByAColumnMoveWithoutAPost) {
    h.typeText("z");
    EXPECT_TRUE(grid->editorMode());
    EXPECT_EQ(grid->editorText(), "z");
    h.pressKey(Key::Right);
    EXPECT_EQ(field("NAME"), "z");
    EXPECT_EQ(table.state(), db::DatasetState::Edit);
    EXPECT_EQ(grid->selectedIndex(), 1);
    EXPECT_EQ(t.scalar("SELECT NAME FROM L WHERE ID = 1"), "a");
}

TEST_F(GridTest, EnterStoresTheEditorTextAndARowMovePostsIt) {
    grid->setSelectedIndex(1);
    h.pressKey(Key::f(2));
    EXPECT_EQ(grid->editorText(), "10");
    h.typeText("5");
    h.pressKey(Key::Return);
    EXPECT_FALSE(grid->editorMode());
    EXPECT_EQ(field("QTY"), "105");
    h.pressKey(Key::Down);
    EXPECT_EQ(table.state(), db::DatasetState::Browse);
    EXPECT_EQ(t.scalar("SELECT QTY FROM L WHERE ID = 1"), "105");
}

TEST_F(GridTest, AnEnterConsumedByAKeyPressHandlerLeavesTheEditorClosed) {
    grid->setSelectedIndex(1);
    grid->onKeyPress = [](ui::Component*, QChar& ch) {
        if (ch == QLatin1Char('\r')) ch = QChar();
    };
    h.pressKey(Key::Return);
    EXPECT_FALSE(grid->editorMode());
    h.typeText("3");
    EXPECT_EQ(grid->editorText(), "3");
}

TEST_F(GridTest, InputMethodTextInAClosedCellOpensTheEditorWithIt) {
    ASSERT_FALSE(grid->editorMode());
    h.typeText(QStringLiteral(u"掘削"));
    EXPECT_TRUE(grid->editorMode());
    EXPECT_EQ(grid->editorText(), QStringLiteral(u"掘削"));
    h.pressKey(Key::Return);
    EXPECT_EQ(field("NAME"), QStringLiteral(u"掘削"));
}

TEST_F(GridTest, EscapeRestoresTheFieldsTextInTheEditor) {
    h.pressKey(Key::f(2));
    h.typeText("xyz");
    h.pressKey(Key::Escape);
    EXPECT_FALSE(grid->editorMode());
    EXPECT_EQ(field("NAME"), "a");
}

TEST_F(GridTest, AnInvalidNumberInTheEditorIsShownAndTheColumnStays) {
    grid->setSelectedIndex(1);
    h.typeText("x");
    h.script().expectError("not a valid");
    h.pressKey(Key::Right);
    EXPECT_EQ(grid->selectedIndex(), 1);
    EXPECT_TRUE(grid->editorMode());
}

TEST_F(GridTest, AKeyWhoseCommandFailsIsShownOnceAndSpent) {
    grid->setOption(ui::GridOption::Tabs, true);
    int exits = 0;
    grid->onColExit = [&exits](ui::Component*) {
        ++exits;
        throw std::runtime_error("refused");
    };
    h.typeText("z");
    h.script().expectError("refused");
    h.pressKey(Key::Tab);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(h.driver().errorsShown().size(), 1);
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(grid->editorText(), "z");
}

// The open editor puts the dataset into edit at the first change typed into it, from the editor's own
// handling of the key: an edit that fails there is shown once and the cell keeps the field's text.
TEST_F(GridTest, AnEditRefusedWhileTypingInTheOpenEditorIsShownOnceAndTheCellKeepsTheField) {
    h.pressKey(Key::f(2));
    ASSERT_TRUE(grid->editorMode());
    table.beforeEdit = [](db::Dataset&) { throw std::runtime_error("held by another workstation"); };
    h.script().expectError("held by another workstation");
    h.typeText("x");
    EXPECT_EQ(h.driver().errorsShown().size(), 1);
    EXPECT_EQ(table.state(), db::DatasetState::Browse);
    EXPECT_TRUE(grid->editorMode());
    EXPECT_EQ(grid->editorText(), "a");
    table.beforeEdit = nullptr;
    h.typeText("y");
    h.pressKey(Key::Return);
    EXPECT_EQ(field("NAME"), "ay");
}

TEST_F(GridTest, MultiSelectKeepsBookmarksInRowOrderAndAPlainClickStartsAgain) {
    grid->setOption(ui::GridOption::MultiSelect, true);
    h.clickCell(*grid, 1, 0);
    h.clickCell(*grid, 2, 0, Shift::Ctrl);
    h.clickCell(*grid, 0, 0, Shift::Ctrl);
    ui::BookmarkList& marks = grid->selectedRows();
    ASSERT_EQ(marks.count(), 3);
    QList<int> rows;
    for (int i = 0; i < marks.count(); ++i) rows << table.bookmarkRecNo(marks.at(i));
    EXPECT_EQ(rows, QList<int>({1, 2, 3}));
    h.clickCell(*grid, 2, 0, Shift::Ctrl);
    EXPECT_EQ(marks.count(), 2);
    h.clickCell(*grid, 1, 0);
    ASSERT_EQ(marks.count(), 1);
    EXPECT_EQ(table.bookmarkRecNo(marks.at(0)), 2);
    grid->setOption(ui::GridOption::MultiSelect, false);
    EXPECT_EQ(marks.count(), 0);
}

struct ClickThenTypeRow {
    const char* name;
    bool editorAlwaysShown;
    int row, col;
    const char* stored;  // the clicked cell's text after "12", Backspace and Enter
};

void PrintTo(const ClickThenTypeRow& r, std::ostream* os) { *os << r.name; }

class ClickThenType : public GridTest, public ::testing::WithParamInterface<ClickThenTypeRow> {};

// An editor open in the first cell; a click into another cell, then typing: the keys edit the clicked cell.
TEST_P(ClickThenType, TheKeysGoToTheClickedCell) {
    const ClickThenTypeRow& row = GetParam();
    if (row.editorAlwaysShown)
        grid->setOption(ui::GridOption::AlwaysShowEditor, true);
    else
        h.pressKey(Key::f(2));
    ASSERT_TRUE(grid->editorMode());
    h.clickCell(*grid, row.row, row.col);
    h.typeText("12");
    h.pressKey(Key::Back);
    h.pressKey(Key::Return);
    EXPECT_EQ(table.recNo(), row.row + 1);
    EXPECT_EQ(grid->selectedIndex(), row.col);
    EXPECT_EQ(table.fieldByName(row.col == 0 ? "NAME" : "QTY").asString(), row.stored);
    table.setRecNo(1);
    EXPECT_EQ(field("NAME"), "a");
}

const ClickThenTypeRow kClickThenTypeRows[] = {
    // The editor follows the click into the row and keeps the keys: the typing goes after its text.
    {"ShownEditorAnotherRow", true, 2, 0, "c1"},
    {"ShownEditorAnotherRowAndColumn", true, 1, 1, "201"},
    // The editor closes; the first character opens it with itself.
    {"OpenedEditorAnotherRow", false, 2, 0, "1"},
};

INSTANTIATE_TEST_SUITE_P(Cells, ClickThenType, ::testing::ValuesIn(kClickThenTypeRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A grid of three 300-pixel columns on a page whose view is 400 pixels wide.
class PagedGridForm : public ui::Form {
  public:
    PagedGridForm() {
        setBounds(0, 0, 600, 400);
        PC = new ui::PageControl(this, "PC");
        PC->setBounds(0, 0, 408, 330);
        Page = new ui::TabSheet(PC, "Page", "page");
        Grid = new ui::DbGrid(Page, "Grid");
        Grid->setBounds(0, 0, 920, 200);
    }
    ui::PageControl* PC;
    ui::TabSheet* Page;
    ui::DbGrid* Grid;
};

TEST_F(GridTest, ThePageOfAWideGridShowsTheCurrentCell) {
    auto* f = h.createForm<PagedGridForm>("P");
    for (const char* name : {"NAME", "QTY", "D"}) f->Grid->columns().add().setFieldName(name);
    for (int i = 0; i < 3; ++i) f->Grid->columns()[i].setWidth(300);
    f->Grid->setDataSource(&source);
    f->show();
    f->Grid->setFocus();
    auto* view = static_cast<QTableView*>(f->Grid->widget());
    // The current cell, in the page's client area, shows whole in the page's view.
    auto shown = [&] {
        const QModelIndex i = view->currentIndex();
        const QRect r(view->viewport()->mapTo(f->Page->containerWidget(), view->visualRect(i).topLeft()),
                      view->visualRect(i).size());
        return f->Page->visibleClientRect().contains(r);
    };
    ASSERT_LT(f->Page->visibleClientRect().width(), f->Grid->width());
    ASSERT_TRUE(shown());
    h.pressKey(Key::Right);
    h.pressKey(Key::Right);
    ASSERT_EQ(f->Grid->selectedIndex(), 2);
    EXPECT_TRUE(shown());
    f->Grid->setSelectedIndex(0);
    EXPECT_TRUE(shown());
    h.clickCell(*f->Grid, 1, 1);
    EXPECT_TRUE(shown());
}

TEST_F(GridTest, ClosingTheDatasetClearsTheSelectionAndEmptiesTheGrid) {
    grid->setOption(ui::GridOption::MultiSelect, true);
    h.clickCell(*grid, 1, 0);
    table.close();
    EXPECT_EQ(grid->selectedRows().count(), 0);
    EXPECT_EQ(static_cast<QAbstractItemView*>(grid->widget())->model()->rowCount(), 0);
}

TEST_F(GridTest, AReopenWithTheControlsHeldClearsTheSelectionAndShowsTheRowsOnce) {
    grid->setOption(ui::GridOption::MultiSelect, true);
    h.clickCell(*grid, 1, 0);
    h.clickCell(*grid, 2, 0, Shift::Ctrl);
    ASSERT_EQ(grid->selectedRows().count(), 2);
    t.exec("INSERT INTO L VALUES (4, 'd', 40, NULL)");
    table.disableControls();
    table.close();
    table.open();
    table.setRecNo(4);
    table.enableControls();
    // The marks named rows of the earlier open: none of them is marked in the new one.
    EXPECT_EQ(grid->selectedRows().count(), 0);
    const auto* view = static_cast<QAbstractItemView*>(grid->widget());
    EXPECT_EQ(view->model()->rowCount(), 4);
    EXPECT_EQ(view->currentIndex().row(), 3);
}

TEST_F(GridTest, TheTitlesHeightFollowsTheFontAndTheTitles) {
    auto* view = static_cast<QTableView*>(grid->widget());
    const int plain = view->horizontalHeader()->sizeHint().height();
    ui::Font large = grid->font();
    large.setPixelHeight(40);
    grid->setFont(large);
    const int tall = view->horizontalHeader()->sizeHint().height();
    EXPECT_GT(tall, plain + 20);
    // A reset with the same titles and font keeps the height; a title of two lines makes it taller.
    table.close();
    table.open();
    EXPECT_EQ(view->horizontalHeader()->sizeHint().height(), tall);
    grid->columns().at(0).setTitleCaption(QStringLiteral("上\n下"));
    EXPECT_GT(view->horizontalHeader()->sizeHint().height(), tall);
}

// Columns added and changed under an update, nested or not, reach the view in one reset when the outer one
// ends: the titles and widths as set, the current row kept.
TEST_F(GridTest, ColumnChangesUnderAnUpdateReachTheViewOnceWhenTheLastUpdateEnds) {
    auto* view = static_cast<QTableView*>(grid->widget());
    table.setRecNo(2);
    int resets = 0;
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    {
        const ui::ColumnsUpdate outer(*grid);
        {
            const ui::ColumnsUpdate inner(*grid);
            ui::GridColumn& id = grid->columns().add();
            id.setFieldName("ID");
            id.setTitleCaption(QStringLiteral(u"番号"));
            id.setWidth(40);
        }
        grid->columns().at(0).setWidth(90);
        grid->columns().at(1).setTitleCaption(QStringLiteral(u"数量"));
        EXPECT_EQ(resets, 0);
        EXPECT_EQ(view->horizontalHeader()->count(), 3);
        EXPECT_EQ(view->model()->columnCount(), 3);
    }
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(view->horizontalHeader()->count(), 4);
    EXPECT_EQ(view->columnWidth(0), 90);
    EXPECT_EQ(view->columnWidth(3), 40);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral(u"数量"));
    EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral(u"番号"));
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(table.recNo(), 2);
}

// Narrow columns in a large font keep their widths (Qt's minimum for a 16 px font is 52 px): the columns of a
// grid designed to fit its width still fit, and the last title shows.
TEST_F(GridTest, ColumnsKeepTheirWidthsInALargeFont) {
    auto* view = static_cast<QTableView*>(grid->widget());
    grid->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    const int widths[] = {24, 36, 104};
    const char16_t* titles[] = {u"CD", u"CD", u"対応コード"};
    {
        const ui::ColumnsUpdate update(*grid);
        for (int i = 0; i < 3; ++i) {
            grid->columns().at(i).setWidth(widths[i]);
            grid->columns().at(i).setTitleCaption(QString::fromUtf16(titles[i]));
        }
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(view->columnWidth(i), widths[i]) << i;
    EXPECT_EQ(view->horizontalHeader()->length(), 24 + 36 + 104);
}

// Titles and a font set while the grid's form is hidden are measured when it is shown: the header stands at
// the height of its titles in its font.
TEST(GridTitles, TitlesAndFontsChangedWhileTheFormIsHiddenAreShownAtTheirHeight) {
    Harness h;
    auto* form = h.createForm<GridForm>("H");
    ui::DbGrid* grid = form->Grid;
    for (const char* name : {"NAME", "QTY"}) grid->columns().add().setFieldName(name);
    grid->columns().at(0).setTitleCaption(QStringLiteral(u"上\n下"));
    const QHeaderView* titles = static_cast<QTableView*>(grid->widget())->horizontalHeader();
    form->show();
    const int twoLines = titles->height();
    EXPECT_EQ(twoLines, titles->sizeHint().height());
    form->hide();
    grid->columns().at(0).setTitleCaption(QStringLiteral(u"上"));
    form->show();
    EXPECT_LT(titles->height(), twoLines);
    EXPECT_EQ(titles->height(), titles->sizeHint().height());
    form->hide();
    ui::Font large = grid->font();
    large.setPixelHeight(40);
    grid->setFont(large);
    form->show();
    EXPECT_GT(titles->height(), twoLines);
    EXPECT_EQ(titles->height(), titles->sizeHint().height());
}

TEST_F(GridTest, TheDrawHandlerReadsTheRowBeingDrawnWithoutScrolling) {
    QStringList seen;
    grid->onDrawColumnCell = [&](ui::Component*, ui::Canvas& canvas, const QRect& rect, int dataCol,
                                 ui::GridColumn& column, ui::GridDrawState state) {
        if (column.fieldName() == "D") seen << table.fieldByName("NAME").asString() + "=" + field("D");
        if (!table.fieldByName("D").isNull()) canvas.brush = ui::colors::SkyBlue;
        EXPECT_THROW(table.next(), std::exception);
        grid->defaultDrawColumnCell(canvas, rect, dataCol, column, state);
    };
    grid->widget()->grab();
    seen.removeDuplicates();
    EXPECT_EQ(seen, QStringList({"a=2019/10/01", "b=", "c=2014/04/01"}));
    EXPECT_EQ(h.trace().joined(), "");
    EXPECT_EQ(table.recNo(), 1);
}

// A figure wider than its cell shows a row of "#", as many as the cell holds, never part of its digits (a
// right-aligned number cut on the left reads as a smaller one); one that fits, and a text, draw as they are.
TEST_F(GridTest, AFigureTooWideForItsCellShowsMarksInstead) {
    table.edit();
    table.fieldByName("NAME").setString("123456789012345");
    table.fieldByName("QTY").setInteger(1234567890);
    table.post();
    struct Cell {
        QImage image;
        ui::Font font;
        int alignment = 0;
    };
    auto drawn = [](const QSize& size, const ui::Font& font,
                    const std::function<void(ui::Canvas&, const QRect&)>& draw) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        ui::Canvas canvas(&p, ui::colors::Window, ui::colors::Black, font);
        draw(canvas, QRect(QPoint(), size));
        return image;
    };
    auto asText = [&](const QSize& size, const Cell& cell, const QString& text) {
        return drawn(size, cell.font, [&](ui::Canvas& c, const QRect& r) {
            c.fillRect(r);
            c.textRect(r, text, cell.alignment);
        });
    };
    for (int width : {30, 60, 200}) {
        SCOPED_TRACE(width);
        const QSize size(width, 18);
        std::map<QString, Cell> cells;
        grid->onDrawColumnCell = [&](ui::Component*, ui::Canvas&, const QRect&, int dataCol,
                                     ui::GridColumn& column, ui::GridDrawState state) {
            if (table.recNo() != 1) return;
            cells[column.fieldName()] = {drawn(size, column.font(),
                                               [&](ui::Canvas& c, const QRect& r) {
                                                   grid->defaultDrawColumnCell(c, r, dataCol, column, state);
                                               }),
                                         column.font(), column.alignment()};
        };
        grid->widget()->grab();
        ASSERT_EQ(cells.size(), 3u);
        const Cell& number = cells["QTY"];
        const QFontMetricsF metrics(number.font.toQFont());
        const QString figure = QStringLiteral("1234567890");
        if (metrics.horizontalAdvance(figure) <= width - 4) {
            EXPECT_EQ(number.image, asText(size, number, figure));
        } else {
            int marks = 1;
            while (metrics.horizontalAdvance(QString(marks + 1, u'#')) <= width - 4) ++marks;
            EXPECT_EQ(number.image, asText(size, number, QString(marks, u'#')));
            EXPECT_NE(number.image, asText(size, number, figure));
        }
        // A text is cut at the cell as before, even of digits only.
        EXPECT_EQ(cells["NAME"].image, asText(size, cells["NAME"], QStringLiteral("123456789012345")));
    }
}

TEST_F(GridTest, DetachedTheGridShowsNothingAndAttachedItFollowsTheCursor) {
    auto* model = static_cast<QAbstractItemView*>(grid->widget())->model();
    grid->setDataSource(nullptr);
    EXPECT_EQ(model->rowCount(), 0);
    table.setRecNo(3);
    grid->setDataSource(&source);
    EXPECT_EQ(model->rowCount(), 3);
    auto* view = static_cast<QAbstractItemView*>(grid->widget());
    EXPECT_EQ(view->currentIndex().row(), 2);
    h.pressKey(Key::Up);
    EXPECT_EQ(table.recNo(), 2);
}

TEST_F(GridTest, ADoubleClickFindsTheCellUnderThePointerCurrentAlsoOnTheEditor) {
    QStringList seen;
    grid->onDblClick = [&](ui::Component*) {
        seen << QStringLiteral("%1,%2,%3")
                    .arg(table.recNo())
                    .arg(grid->selectedIndex())
                    .arg(grid->editorMode());
    };
    h.doubleClickCell(*grid, 2, 1);
    h.pressKey(Key::f(2));
    h.doubleClickCell(*grid, 2, 1);
    EXPECT_EQ(seen, QStringList({"3,1,0", "3,1,1"}));
}

TEST_F(GridTest, ATitleClickNamesItsColumn) {
    QString clicked;
    grid->onTitleClick = [&](ui::Component*, ui::GridColumn& c) { clicked = c.fieldName(); };
    h.clickTitle(*grid, 1);
    EXPECT_EQ(clicked, "QTY");
}

TEST_F(GridTest, WithoutColumnsTheGridShowsEveryField) {
    grid->columns().clear();
    EXPECT_TRUE(grid->columns().defaultColumns());
    ASSERT_EQ(grid->columns().count(), 4);
    EXPECT_EQ(grid->columns()[1].fieldName(), "NAME");
    EXPECT_EQ(grid->fieldCount(), 4);
}

TEST_F(GridTest, TheWheelMovesOneRecordPerNotchUnlessTheHookTakesIt) {
    h.wheel(*grid, -2);
    EXPECT_EQ(table.recNo(), 3);
    int seen = 0;
    h.app().setMessageHook([&seen](const ui::WheelMessage& m, bool& handled) {
        seen += m.distance;
        handled = true;
    });
    h.wheel(*grid, 1);
    EXPECT_EQ(seen, 120);
    EXPECT_EQ(table.recNo(), 3);
}

}  // namespace
