// The grid's scroll bars: the pixels of Qt's own bars in every state, also in one they come back to, and the
// grid still moved and its rows fetched by them.
#include <gtest/gtest.h>
#include <functional>
#include <list>
#include <memory>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QWidget>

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
        setBounds(0, 0, 400, 300);
        Grid = new ui::DbGrid(this, "Grid");
        Grid->setBounds(10, 10, 260, 200);
    }
    ui::DbGrid* Grid;
};

// A table of 200 lines; each grid shown on it is a form of its own.
class GridScrollBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QStringList rows;
        for (int i = 1; i <= 200; ++i)
            rows << QStringLiteral("INSERT INTO L VALUES (%1, 'line %1 with a long name')").arg(i);
        t.exec("CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))");
        t.exec(rows);
    }
    struct Shown {
        std::unique_ptr<db::Dataset> table;
        std::unique_ptr<db::DataSource> source;
        GridForm* form = nullptr;
        ui::DbGrid* grid = nullptr;
        QScrollBar* bar(Qt::Orientation o) const {
            auto* view = static_cast<QAbstractItemView*>(grid->widget());
            return o == Qt::Vertical ? view->verticalScrollBar() : view->horizontalScrollBar();
        }
    };
    // The lines in a table, which reads them all at its open, or in a query, which reads them as the grid asks.
    // With qtBars the view keeps scroll bars of Qt's own, set in place of the grid's.
    Shown& show(const QString& formName, bool query = false, bool qtBars = false) {
        Shown& s = shown_.emplace_back();
        if (query) {
            auto q = std::make_unique<db::Query>(&t.db(), &t.tx());
            q->sql().setText("SELECT ID, NAME FROM L ORDER BY ID");
            s.table = std::move(q);
        } else {
            auto table = std::make_unique<db::Table>(&t.db(), &t.tx());
            table->setTableName("L");
            s.table = std::move(table);
        }
        s.table->open();
        s.source = std::make_unique<db::DataSource>(s.table.get());
        s.form = h.createForm<GridForm>(formName);
        s.grid = s.form->Grid;
        for (const char* name : {"ID", "NAME"}) s.grid->columns().add().setFieldName(name);
        s.grid->columns().at(1).setWidth(300);
        s.grid->setDataSource(s.source.get());
        if (qtBars) {
            auto* view = static_cast<QAbstractScrollArea*>(s.grid->widget());
            view->setVerticalScrollBar(new QScrollBar(Qt::Vertical));
            view->setHorizontalScrollBar(new QScrollBar(Qt::Horizontal));
        }
        s.form->show();
        h.app().processMessages();
        return s;
    }
    // The grid's bars as its form paints them now, in their places on the form (its cells show the focus, which
    // the form shown last takes).
    static QImage picture(const Shown& s) {
        QWidget* window = s.form->widget();
        QImage image(window->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        window->render(&image);
        return bars(s, image);
    }
    // The bars as the screen shows them.
    static QImage onScreen(const Shown& s) {
        const QImage image = QGuiApplication::primaryScreen()
                                 ->grabWindow(s.form->widget()->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        return bars(s, image);
    }
    // The bars' pixels of a picture of the form, on white.
    static QImage bars(const Shown& s, const QImage& image) {
        QWidget* window = s.form->widget();
        QImage bars(window->size(), QImage::Format_RGB32);
        bars.fill(Qt::white);
        for (const QScrollBar* bar : {s.bar(Qt::Vertical), s.bar(Qt::Horizontal)}) {
            const QRect r(bar->mapTo(window, QPoint()), bar->size());
            if (bar->isVisible())
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) bars.setPixel(x, y, image.pixel(x, y));
        }
        return bars;
    }

    testsupport::TempDatabase t;
    std::list<Shown> shown_;  // outlives the forms, which the harness ends
    ui::testing::Harness h;
};

TEST_F(GridScrollBarTest, BarsPaintAsQtsOwnBarsInEveryStateTheyComeBackTo) {
    Shown& grid = show("Grid");
    Shown& plain = show("Plain", false, true);
    struct Step {
        const char* name;
        std::function<void(Shown&)> set;
    };
    const Step steps[] = {
        {"first shown", [](Shown&) {}},
        {"scrolled down", [](Shown& s) { s.bar(Qt::Vertical)->setValue(40); }},
        {"scrolled right", [](Shown& s) { s.bar(Qt::Horizontal)->setValue(30); }},
        {"back at the start",
         [](Shown& s) {
             s.bar(Qt::Vertical)->setValue(0);
             s.bar(Qt::Horizontal)->setValue(0);
         }},
        {"coloured", [](Shown& s) { s.grid->setColor(ui::colors::SkyBlue); }},
        {"disabled", [](Shown& s) { s.grid->setEnabled(false); }},
        {"enabled at the end",
         [](Shown& s) {
             s.grid->setEnabled(true);
             s.bar(Qt::Vertical)->setValue(s.bar(Qt::Vertical)->maximum());
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.set(grid);
        step.set(plain);
        h.app().processMessages();
        const QImage shown = picture(grid);
        EXPECT_TRUE(shown == picture(plain));
        // Painted again, as a page change repaints it.
        EXPECT_TRUE(picture(grid) == shown);
    }
}

// A bar whose numbers change (lines added or deleted) paints over a picture of its groove kept on the screen.
TEST_F(GridScrollBarTest, BarsOnTheScreenPaintAsQtsOwnBarsAsTheirNumbersChange) {
    Shown& grid = show("Grid");
    Shown& plain = show("Plain", false, true);
    struct Step {
        const char* name;
        std::function<void(QScrollBar*)> set;
    };
    const Step steps[] = {
        {"first shown", [](QScrollBar*) {}},
        {"a line more", [](QScrollBar* b) { b->setMaximum(b->maximum() + 1); }},
        {"two lines more", [](QScrollBar* b) { b->setMaximum(b->maximum() + 2); }},
        {"scrolled down", [](QScrollBar* b) { b->setValue(40); }},
        {"a line fewer", [](QScrollBar* b) { b->setMaximum(b->maximum() - 1); }},
        {"many lines more", [](QScrollBar* b) { b->setMaximum(b->maximum() * 3); }},
        {"at the end", [](QScrollBar* b) { b->setValue(b->maximum()); }},
        {"back at the start", [](QScrollBar* b) { b->setValue(0); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (const Shown* s : {&grid, &plain}) {
            step.set(s->bar(Qt::Vertical));
            step.set(s->bar(Qt::Horizontal));
        }
        h.app().processMessages();
        const QImage shown = onScreen(grid);
        EXPECT_TRUE(shown == onScreen(plain));
        EXPECT_TRUE(shown == picture(plain));
    }
}

TEST_F(GridScrollBarTest, TheBarDraggedToTheBottomFetchesMoreRows) {
    Shown& grid = show("G", true);
    // The view asks for the rows of its first screen after its layout.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const int before = grid.table->recordCount();
    ASSERT_GT(before, 1);
    ASSERT_FALSE(grid.table->fetchedAll());
    QScrollBar* bar = grid.bar(Qt::Vertical);
    bar->setValue(bar->maximum());
    EXPECT_GT(grid.table->recordCount(), before);
    EXPECT_EQ(grid.table->recNo(), 1);
}

TEST_F(GridScrollBarTest, AnArrowOfTheBarScrollsTheRows) {
    Shown& grid = show("G");
    auto* view = static_cast<QTableView*>(grid.grid->widget());
    const int top = view->rowAt(0);
    grid.bar(Qt::Vertical)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view->rowAt(0), top + 1);
}

}  // namespace
