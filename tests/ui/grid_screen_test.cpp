// What the screen shows of a grid after the changes it paints only in part (a row inserted at the cursor, the
// cursor moved, the current row posted) is what painting the whole grid afresh shows.
#include <functional>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

#include "db/field.h"
#include "db/query.h"
#include "db/table.h"
#include "qt_print.h"
#include "support/temp_database.h"
#include "ui/db_grid.h"
#include "ui/form.h"
#include "ui/testing/harness.h"

namespace {

class GridForm : public ui::Form {
  public:
    GridForm() {
        setBounds(0, 0, 420, 320);
        Grid = new ui::DbGrid(this, "Grid");
        Grid->setBounds(10, 10, 380, 280);
    }
    ui::DbGrid* Grid;
};

// Sixty lines ordered by ID; the grid shows the row's place (a number that changes for every line below an
// inserted one), the ID and the name, and the cursor's row selected.
class GridScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QStringList rows;
        for (int i = 1; i <= 60; ++i)
            rows << QStringLiteral("INSERT INTO L VALUES (%1, 'line %1')").arg(i * 10);
        t.exec("CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30))");
        t.exec(rows);
        table.setTableName("L");
        table.addField("ID", db::FieldType::Integer);
        table.addField("NAME", db::FieldType::String, 30);
        table.addCalculatedField("PLACE", db::FieldType::Integer);
        table.onCalcFields = [](db::Dataset& d) { d.fieldByName("PLACE").setInteger(d.recNo()); };
        table.open();
        form = h.createForm<GridForm>("G");
        grid = form->Grid;
        for (const char* name : {"PLACE", "ID", "NAME"}) grid->columns().add().setFieldName(name);
        // The cursor's whole row drawn selected, whether the grid has the focus or not.
        grid->setOption(ui::GridOption::RowSelect, true);
        grid->setOption(ui::GridOption::AlwaysShowSelection, true);
        grid->setDataSource(&source);
        form->show();
        grid->setFocus();
        settle();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) h.app().processMessages();
    }
    QTableView* view() const { return static_cast<QTableView*>(grid->widget()); }
    // The window as the screen holds it, and as painting it all again gives it.
    QImage onScreen() const {
        QWidget* w = form->widget();
        return QGuiApplication::primaryScreen()
            ->grabWindow(w->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage paintedAfresh() const {
        return form->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A new line at the cursor, as the sheets insert one: the lines from there on move down one, the table
    // is read again with its controls held, the cursor on the new line.
    void insertAtCursor(int count = 1) {
        const int place = table.recNo();
        const int id = table.fieldByName("ID").wholeNumber();
        grid->expectRowsInserted(place - 1, count);
        table.disableControls();
        table.close();
        t.exec(QStringLiteral("UPDATE L SET ID = ID + %1 WHERE ID >= %2 ORDER BY ID DESC")
                   .arg(count * 10)
                   .arg(id));
        for (int i = 0; i < count; ++i)
            t.exec(QStringLiteral("INSERT INTO L VALUES (%1, 'new')").arg(id + i * 10));
        table.open();
        table.setRecNo(place);
        table.enableControls();
    }

    testsupport::TempDatabase t;
    db::Table table{&t.db(), &t.tx()};
    db::DataSource source{&table};
    ui::testing::Harness h;
    GridForm* form = nullptr;
    ui::DbGrid* grid = nullptr;
};

TEST_F(GridScreenTest, TheScreenShowsWhatAFreshPaintShowsAfterEachChange) {
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"cursor down three", [&] { table.moveBy(3); }},
        {"insert in the middle of the rows in sight", [&] { insertAtCursor(); }},
        {"two rows inserted", [&] { insertAtCursor(2); }},
        {"the current row edited and posted",
         [&] {
             table.edit();
             table.fieldByName("NAME").setString("changed");
             table.post();
         }},
        {"cursor to the last row in sight",
         [&] { table.setRecNo(view()->rowAt(view()->viewport()->height() - 1) + 1); }},
        {"insert at the last row in sight", [&] { insertAtCursor(); }},
        {"cursor past the rows in sight (the view scrolls)", [&] { table.moveBy(2); }},
        {"insert at the first row in sight",
         [&] {
             table.setRecNo(view()->rowAt(0) + 1);
             insertAtCursor();
         }},
        {"insert at the first line",
         [&] {
             table.first();
             insertAtCursor();
         }},
        {"cursor to the end", [&] { table.last(); }},
        {"insert at the last line", [&] { insertAtCursor(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        settle();
        const QImage screen = onScreen();
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen == paintedAfresh());
    }
    EXPECT_EQ(table.recordCount(), 67);
}

TEST_F(GridScreenTest, AnInsertTheReopenDoesNotBringIsShownAfresh) {
    table.moveBy(4);
    settle();
    // Expected, but the table comes back with its rows as they were.
    grid->expectRowsInserted(table.recNo() - 1, 1);
    table.disableControls();
    table.close();
    table.open();
    table.setRecNo(5);
    table.enableControls();
    settle();
    EXPECT_EQ(view()->model()->rowCount(), 60);
    EXPECT_TRUE(onScreen() == paintedAfresh());
}

TEST_F(GridScreenTest, RowsReadAsTheGridAsksAreShown) {
    // The lines in a query, which reads them a screen at a time.
    db::Query query(&t.db(), &t.tx());
    query.sql().setText("SELECT ID, NAME FROM L ORDER BY ID");
    query.open();
    db::DataSource querySource(&query);
    grid->setDataSource(&querySource);
    settle();
    ASSERT_FALSE(query.fetchedAll());
    const int before = query.recordCount();
    view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->maximum());
    settle();
    ASSERT_GT(query.recordCount(), before);
    EXPECT_TRUE(onScreen() == paintedAfresh());
    query.last();
    settle();
    EXPECT_TRUE(onScreen() == paintedAfresh());
    grid->setDataSource(&source);
}

}  // namespace
