// The editor on a laptop screen (a maximised window of 1366 x 749): every control of the cover and the sheets
// can be brought into view in each of the three views, and a field the keys move to comes into view.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "editor/views.h"
#include "sheets/dm2.h"
#include "shell_fixture.h"
#include "support/demo_estimate.h"
#include "support/window_size.h"
#include "ui/qt_print.h"

namespace {

struct View {
    const char* name;
    QString before;  // the key's caption whose press shows the view
};
const View kViews[] = {{"estimate", views::kCombinedShown},
                       {"execution", views::kEstimateShown},
                       {"combined", views::kExecutionShown}};

QRect rectIn(const QWidget* w, const QWidget* ancestor) {
    return QRect(w->mapTo(ancestor, QPoint()), w->size());
}

// The part [start, start + length) shows whole in the view, or fills it where it is longer.
bool reached(int start, int length, int viewStart, int viewLength) {
    const int end = start + length, viewEnd = viewStart + viewLength;
    return length <= viewLength ? start >= viewStart && end <= viewEnd : start <= viewStart && end >= viewEnd;
}

class LaptopScreen : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        start();
        addDemoEstimate(*DM2);
        setWindowSize(form(), QSize(1366, 749));
        ASSERT_EQ(windowSize(form()), QSize(1366, 749));
    }
    void showView(const View& v) {
        form().SB09->setCaption(v.before);
        form().SB09->click();
    }
    const QWidget* viewport(ui::TabSheet& page) {
        auto* area = qobject_cast<QScrollArea*>(page.widget());
        return area ? area->viewport() : page.widget();
    }
    // Whether c, in the view of its page, shows whole (or fills the view where it is larger).
    bool inView(ui::TabSheet& page, const ui::Control& c) {
        const QRect r = rectIn(c.widget(), viewport(page));
        const QRect view = viewport(page)->rect();
        return reached(r.x(), r.width(), view.x(), view.width()) &&
               reached(r.y(), r.height(), view.y(), view.height());
    }
    // The controls shown on the page (not the containers) that cannot be brought into its view; "page" when
    // the page's view does not lie inside the window above the status line.
    QStringList outOfReach(ui::TabSheet& page) {
        QStringList out;
        const QRect shown = rectIn(viewport(page), form().widget());
        if (!QRect(QPoint(), windowSize(form())).contains(shown) ||
            shown.intersects(rectIn(form().StatusBar1->widget(), form().widget())))
            out << "page";
        int controls = 0;
        for (ui::Component* component : form().components()) {
            auto* c = dynamic_cast<ui::Control*>(component);
            if (!c || c == &page || !page.contains(c) || !c->showing() || !c->children().empty() ||
                c->width() == 0 || c->height() == 0)
                continue;
            // Placed before the page's top or left edge: out of view on purpose (the sheets' notes).
            const QRect placed = rectIn(c->widget(), page.containerWidget());
            if (placed.right() < 0 || placed.bottom() < 0) continue;
            ++controls;
            page.scrollIntoView(c);
            if (!inView(page, *c)) out << c->name();
        }
        EXPECT_GT(controls, 5) << page.name().toStdString();
        return out;
    }
};

TEST_F(LaptopScreen, EveryControlOfEachPageCanBeScrolledIntoViewInEachView) {
    for (const View& v : kViews) {
        form().PageControl1->setActivePage(form().TabSheet1);
        showView(v);
        for (ui::TabSheet* page : {form().TabSheet1, form().TabSheet2, form().TabSheet3, form().TabSheet4}) {
            if (page != form().TabSheet1) form().SB06->click();  // down to the sheet, as F6
            ASSERT_EQ(form().PageControl1->activePage(), page) << v.name;
            EXPECT_EQ(outOfReach(*page), QStringList()) << v.name << " " << page->name().toStdString();
        }
    }
}

// In the views with the cost figures the sheet grids and the current line's fields are wider than a laptop
// screen's page as designed: there each grid is narrowed to its page, its own scroll bars in view, and the
// line's fields close up so that the last ones (粗利益, 利益率) show; at 1600 x 1000 all keep their design.
TEST_F(LaptopScreen, TheSheetGridsAndTheLineFieldsFitThePageInTheCostViews) {
    struct Sheet {
        ui::TabSheet* page;
        ui::DbGrid* grid;
        QString line;  // the line fields' panel
    };
    const Sheet sheets[] = {{form().TabSheet2, form().DBGrid1, "Pane_05"},
                            {form().TabSheet3, form().DBGrid2, "Panel24"},
                            {form().TabSheet4, form().DBGrid3, "Panel25"}};
    auto field = [this](const QString& panel, const char* name) {
        return ui::componentAs<ui::Control>(form().findComponent(panel + QLatin1Char('_') + name));
    };
    auto place = [](const ui::Control* c) { return QRect(c->left(), c->top(), c->width(), c->height()); };
    auto across = [](ui::TabSheet& page) {
        return qobject_cast<QScrollArea*>(page.widget())->horizontalScrollBar()->isVisibleTo(page.widget());
    };
    for (const View& v : {kViews[1], kViews[2]}) {
        form().PageControl1->setActivePage(form().TabSheet1);
        showView(v);
        for (const Sheet& s : sheets) {
            form().SB06->click();
            ASSERT_EQ(form().PageControl1->activePage(), s.page) << v.name;
            const std::string where = v.name + (" " + s.page->name().toStdString());
            EXPECT_FALSE(across(*s.page)) << where;
            EXPECT_EQ(s.grid->width(), s.page->visibleClientRect().width()) << where;
            const ui::Control* shown[] = {s.grid, field(s.line, "ARARI"), field(s.line, "RITU"),
                                          field(s.line, "NAME01")};
            for (const ui::Control* c : shown)
                EXPECT_TRUE(inView(*s.page, *c)) << where << " " << c->name().toStdString();
        }
    }
    setWindowSize(form(), QSize(1600, 1000));
    for (const Sheet& s : sheets) {
        form().PageControl1->setActivePage(s.page);
        EXPECT_FALSE(across(*s.page));
        EXPECT_EQ(s.grid->width(), s.page->width());
        EXPECT_EQ(place(field(s.line, "NAME01")), QRect(64, 4, 280, 24));
        EXPECT_EQ(place(field(s.line, "NAME02")), QRect(412, 4, 220, 24));
        EXPECT_EQ(place(field(s.line, "ARARI")), QRect(1284, 4, 116, 24));
        EXPECT_EQ(place(field(s.line, "RITU")), QRect(1284, 31, 116, 24));
    }
}

TEST_F(LaptopScreen, EachFieldTheKeysMoveToOnTheCoverComesIntoView) {
    showView(kViews[2]);  // the cost figures shown
    form().NEN01->setFocus();
    QStringList passed, hidden;
    for (int i = 0; i < 100; ++i) {
        form().Find_jump(true);  // what Down and Enter do
        ui::Control* c = form().activeControl();
        ASSERT_TRUE(c);
        if (c == form().NEN01) break;
        passed << c->name();
        if (!inView(*form().TabSheet1, *c)) hidden << c->name();
    }
    EXPECT_TRUE(passed.contains("E_BIKOU26")) << passed.join(u' ').toStdString();
    EXPECT_TRUE(passed.contains("E_KIN_04")) << passed.join(u' ').toStdString();
    EXPECT_EQ(hidden, QStringList());
    // Back past the last field to the top of the page.
    form().Find_jump(false);
    form().Find_jump(true);
    EXPECT_EQ(form().activeControl(), form().NEN01);
    EXPECT_TRUE(inView(*form().TabSheet1, *form().NEN01));
    EXPECT_TRUE(inView(*form().TabSheet1, *form().E_TOKUISAKI_NAME));
}

}  // namespace
