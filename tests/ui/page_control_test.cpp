#include "ui/page_control.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "qt_print.h"
#include "ui/db_grid.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/error.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/panel.h"
#include "ui/testing/harness.h"
#include "ui/trace.h"

namespace {

using ui::testing::Harness;

// A cover page T1 with an edit E, a sheet page T2 with First and Second, a page T3 whose tab is hidden.
class PagesForm : public ui::Form {
  public:
    PagesForm() {
        setBounds(0, 0, 500, 400);
        PC = new ui::PageControl(this, "PC");
        PC->setBounds(0, 0, 480, 350);
        T1 = new ui::TabSheet(PC, "T1", "cover");
        E = new ui::Edit(T1, "E");
        T2 = new ui::TabSheet(PC, "T2", "sheet");
        First = new ui::Edit(T2, "First");
        Second = new ui::Edit(T2, "Second");
        T3 = new ui::TabSheet(PC, "T3", "hidden");
        T3->setTabVisible(false);
        G = new ui::Edit(T3, "G");
        auto note = [this](ui::Component*) { ui::Trace::note("active=" + PC->activePage()->name()); };
        E->onExit = [](ui::Component*) {};
        for (ui::TabSheet* t : {T1, T2, T3}) {
            t->onShow = note;
            t->onHide = [](ui::Component*) {};
        }
        First->onEnter = note;
        G->onEnter = note;
    }
    ui::PageControl* PC;
    ui::TabSheet *T1, *T2, *T3;
    ui::Edit *E, *First, *Second, *G;
};

class PageSwitch : public ::testing::Test {
  protected:
    void SetUp() override {
        form = h.createForm<PagesForm>("P");
        form->show();
        form->E->setFocus();
        h.trace().clear();
    }
    Harness h;
    PagesForm* form = nullptr;
};

TEST_F(PageSwitch, FromCodeShowsTheNewPageWhileTheOldIsActive) {
    form->PC->setActivePage(form->T2);
    EXPECT_EQ(h.trace().joined(),
              "P.E.onExit, P.T2.onShow, active=T1, P.T1.onHide, P.First.onEnter, active=T2");
    EXPECT_EQ(form->PC->activePage(), form->T2);
    EXPECT_FALSE(form->T1->visible());
    EXPECT_EQ(form->activeControl(), form->First);
}

TEST_F(PageSwitch, TheShownPageIsTheNewOneFromItsShowOnAndAfterACancelTheOldOne) {
    QStringList seen;
    auto note = [&](const char* when) {
        seen << QString::fromLatin1(when) + "=" + form->PC->shownPage()->name();
    };
    form->T2->onShow = [&](ui::Component*) { note("T2.onShow"); };
    form->T1->onHide = [&](ui::Component*) { note("T1.onHide"); };
    form->First->onEnter = [&](ui::Component*) { note("First.onEnter"); };
    note("before");
    form->PC->setActivePage(form->T2);
    note("after");
    EXPECT_EQ(seen,
              QStringList({"before=T1", "T2.onShow=T2", "T1.onHide=T2", "First.onEnter=T2", "after=T2"}));

    seen.clear();
    form->T3->onShow = [&](ui::Component*) {
        note("T3.onShow");
        throw ui::Abort();
    };
    EXPECT_THROW(form->PC->setActivePage(form->T3), ui::Abort);
    note("cancelled");
    // The focus goes back to the old page's control, which sees its own page shown.
    EXPECT_EQ(seen, QStringList({"T3.onShow=T3", "First.onEnter=T2", "cancelled=T2"}));
}

TEST_F(PageSwitch, ByATabClickRunsTheSameOrderAndTheChangeEvent) {
    form->PC->onChange = [](ui::Component*) {};
    h.clickTab(*form->T2);
    EXPECT_EQ(h.trace().joined(),
              "P.E.onExit, P.T2.onShow, active=T1, P.T1.onHide, P.First.onEnter, active=T2, P.PC.onChange");
    EXPECT_EQ(form->activeControl(), form->First);
}

TEST_F(PageSwitch, APageWithAHiddenTabCanBeMadeActiveByCode) {
    form->PC->setActivePage(form->T3);
    EXPECT_EQ(h.trace().joined(), "P.E.onExit, P.T3.onShow, active=T1, P.T1.onHide, P.G.onEnter, active=T3");
    EXPECT_EQ(form->PC->activePage(), form->T3);
    EXPECT_TRUE(form->G->canFocus());
}

TEST_F(PageSwitch, AShowHandlerThatRefusesDoesNotStopTheChange) {
    form->T2->onShow = [](ui::Component*) { ui::showMessage("no parent line"); };
    h.script().expectSystemBox(QString(), "no parent line", 1);
    form->PC->setActivePage(form->T2);
    EXPECT_EQ(form->PC->activePage(), form->T2);
    EXPECT_EQ(form->activeControl(), form->First);
}

TEST_F(PageSwitch, AThrowingShowHandlerFinishesTheChangeThenRethrows) {
    form->T2->onShow = [](ui::Component*) { throw std::runtime_error("show failed"); };
    EXPECT_THROW(form->PC->setActivePage(form->T2), std::runtime_error);
    EXPECT_EQ(h.trace().joined(), "P.E.onExit, P.T2.onShow, P.T1.onHide, P.First.onEnter, active=T2");
    EXPECT_EQ(form->PC->activePage(), form->T2);
    EXPECT_FALSE(form->T1->visible());
}

TEST_F(PageSwitch, SwitchingFromInsideAShowHandlerIsALogicError) {
    form->T2->onShow = [this](ui::Component*) { form->PC->setActivePage(form->T3); };
    EXPECT_THROW(form->PC->setActivePage(form->T2), ui::Error);
    EXPECT_EQ(form->PC->activePage(), form->T2);
}

TEST_F(PageSwitch, ThePageShownIsTheOnlyOneWhoseControlsCanFocus) {
    EXPECT_TRUE(form->E->canFocus());
    EXPECT_FALSE(form->First->canFocus());
    EXPECT_THROW(form->First->setFocus(), ui::Error);
}

}  // namespace

namespace {

// A form whose page control holds, on its second page, a page control of its own.
class NestedPagesForm : public PagesForm {
  public:
    NestedPagesForm() {
        onShow = [this](ui::Component*) { E->setFocus(); };
        Inner = new ui::PageControl(T2, "Inner");
        I1 = new ui::TabSheet(Inner, "I1", "one");
        I2 = new ui::TabSheet(Inner, "I2", "two");
        for (ui::TabSheet* t : {I1, I2}) t->onShow = [](ui::Component*) {};
    }
    ui::PageControl* Inner;
    ui::TabSheet *I1, *I2;
};

TEST(FirstShowing, RunsTheActivePagesShowOnceTheFormIsShownAndOnlyOnce) {
    Harness h;
    auto* form = h.createForm<NestedPagesForm>("P");
    form->E->onEnter = [](ui::Component*) {};
    form->show();
    // The inner page control lies on a page not shown: it has not been shown yet.
    EXPECT_EQ(h.trace().joined(), "P.onShow, P.E.onEnter, P.T1.onShow, active=T1");
    EXPECT_TRUE(form->T1->visible());

    h.trace().clear();
    form->hide();
    form->show();
    EXPECT_FALSE(h.trace().joined().contains("T1.onShow")) << h.trace().joined().toStdString();

    // Entering the page the inner control lies on shows the inner control for the first time, once.
    h.trace().clear();
    form->PC->setActivePage(form->T2);
    EXPECT_EQ(h.trace().joined(),
              "P.E.onExit, P.T2.onShow, active=T1, P.I1.onShow, P.T1.onHide, "
              "P.First.onEnter, active=T2");
    h.trace().clear();
    form->PC->setActivePage(form->T1);
    form->PC->setActivePage(form->T2);
    EXPECT_FALSE(h.trace().joined().contains("I1")) << h.trace().joined().toStdString();
}

TEST(FirstShowing, APageChangeBeforeTheFirstShowingDoesNotCountAsOne) {
    Harness h;
    auto* form = h.createForm<PagesForm>("P");
    form->PC->setActivePage(form->T2);  // the form is not shown: the page control is not either
    h.trace().clear();
    form->show();
    EXPECT_EQ(h.trace().joined(), "P.T2.onShow, active=T2");
}

}  // namespace

namespace {

// A page that needs 700 x 374: a top row whose edit reaches 700, a bottom row, a panel filling the rest and
// an edit placed at 100,350.
class ScrolledPageForm : public ui::Form {
  public:
    ScrolledPageForm() {
        setBounds(0, 0, 1000, 800);
        PC = new ui::PageControl(this, "PC");
        Page = new ui::TabSheet(PC, "Page", "page");
        Head = new ui::Panel(Page, "Head");
        Head->setAlign(ui::Align::Top);
        Head->setHeight(30);
        Far = new ui::Edit(Head, "Far");
        Far->setBounds(600, 3, 100, 24);
        Foot = new ui::Panel(Page, "Foot");
        Foot->setAlign(ui::Align::Bottom);
        Foot->setHeight(40);
        Fill = new ui::Panel(Page, "Fill");
        Fill->setAlign(ui::Align::Client);
        Near = new ui::Edit(Page, "Near");
        Near->setBounds(10, 40, 100, 24);
        Low = new ui::Edit(Page, "Low");
        Low->setBounds(100, 350, 200, 24);
    }
    // The page itself gets the size.
    void sizePage(int w, int h) { PC->setBounds(0, 0, w + 8, h + 30); }
    ui::PageControl* PC;
    ui::TabSheet* Page;
    ui::Panel *Head, *Foot, *Fill;
    ui::Edit *Far, *Near, *Low;
};

QString bounds(const ui::Control& c) {
    return QStringLiteral("%1,%2 %3x%4").arg(c.left()).arg(c.top()).arg(c.width()).arg(c.height());
}

QScrollArea* scrollArea(ui::TabSheet& page) { return qobject_cast<QScrollArea*>(page.widget()); }

struct PageSize {
    const char* name;
    int width, height;
    bool across, down;  // the horizontal and the vertical bar show
};
void PrintTo(const PageSize& s, std::ostream* os) { *os << s.name; }

class PageScroll : public ::testing::TestWithParam<PageSize> {};

TEST_P(PageScroll, BarsShowOnlyWhereThePageIsSmallerThanItsControlsNeed) {
    const PageSize& s = GetParam();
    Harness h;
    auto* f = h.createForm<ScrolledPageForm>("F");
    f->show();
    f->sizePage(s.width, s.height);
    QScrollArea* area = scrollArea(*f->Page);
    ASSERT_TRUE(area);
    ASSERT_EQ(f->Page->width(), s.width);
    const int bar = QScrollBar(Qt::Vertical).sizeHint().width();
    EXPECT_EQ(area->horizontalScrollBar()->isVisibleTo(area), s.across);
    EXPECT_EQ(area->verticalScrollBar()->isVisibleTo(area), s.down);
    // The view is the page less the bars; the client area is at least what the controls need and fills the
    // view; the aligned controls fill the client area and the placed ones keep their places.
    const QSize view(s.width - (s.down ? bar : 0), s.height - (s.across ? bar : 0));
    EXPECT_EQ(f->Page->visibleClientRect().size(), view);
    EXPECT_EQ(area->viewport()->size(), view);
    const QSize client = QSize(700, 374).expandedTo(view);
    EXPECT_EQ(QSize(f->Page->clientWidth(), f->Page->clientHeight()), client);
    EXPECT_EQ(bounds(*f->Fill), QStringLiteral("0,30 %1x%2").arg(client.width()).arg(client.height() - 70));
    EXPECT_EQ(bounds(*f->Foot), QStringLiteral("0,%1 %2x40").arg(client.height() - 40).arg(client.width()));
    EXPECT_EQ(bounds(*f->Low), "100,350 200x24");
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), client.width() - view.width());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), client.height() - view.height());
}

INSTANTIATE_TEST_SUITE_P(Pages, PageScroll,
                         ::testing::Values(PageSize{"LargeEnough", 800, 500, false, false},
                                           PageSize{"JustLargeEnough", 700, 374, false, false},
                                           PageSize{"Narrow", 650, 500, true, false},
                                           PageSize{"Short", 800, 300, false, true},
                                           // The vertical bar leaves too little width: both show.
                                           PageSize{"ShortAndJustWideEnough", 705, 300, true, true},
                                           PageSize{"Small", 300, 200, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageScroll, TheNeedFollowsTheControlsShownAndPlaced) {
    Harness h;
    auto* f = h.createForm<ScrolledPageForm>("F");
    f->show();
    f->sizePage(650, 300);
    ASSERT_EQ(f->Page->clientWidth(), 700);
    f->Far->setVisible(false);  // inside the top row
    f->Low->setVisible(false);
    EXPECT_EQ(QSize(f->Page->clientWidth(), f->Page->clientHeight()), QSize(650, 300));
    EXPECT_FALSE(scrollArea(*f->Page)->verticalScrollBar()->isVisibleTo(f->Page->widget()));
    EXPECT_EQ(bounds(*f->Foot), "0,260 650x40");
    f->Low->setBounds(100, 500, 600, 24);
    f->Low->setVisible(true);
    EXPECT_EQ(QSize(f->Page->clientWidth(), f->Page->clientHeight()), QSize(700, 524));
    EXPECT_EQ(bounds(*f->Foot), "0,484 700x40");
}

// A page with a row below that needs 700 pixels of width (its far edit) and a grid that fills the rest.
class GridPageForm : public ui::Form {
  public:
    GridPageForm() {
        setBounds(0, 0, 1000, 800);
        PC = new ui::PageControl(this, "PC");
        Page = new ui::TabSheet(PC, "Page", "page");
        Row = new ui::Panel(Page, "Row");
        Row->setAlign(ui::Align::Bottom);
        Row->setHeight(40);
        Far = new ui::Edit(Row, "Far");
        Far->setBounds(600, 8, 100, 24);
        Grid = new ui::DbGrid(Page, "Grid");
        Grid->setAlign(ui::Align::Client);
    }
    void sizePage(int w, int h) { PC->setBounds(0, 0, w + 8, h + 30); }
    ui::PageControl* PC;
    ui::TabSheet* Page;
    ui::Panel* Row;
    ui::Edit* Far;
    ui::DbGrid* Grid;
};

TEST(PageScroll, AGridFillingAClientAreaWiderThanThePageIsNarrowedToThePage) {
    Harness h;
    auto* f = h.createForm<GridPageForm>("F");
    f->show();
    struct Case {
        int page;
        int client, grid;
    };
    const int bar = QScrollBar(Qt::Horizontal).sizeHint().height();
    // From wide to narrow and back: a new view over the same client area narrows the grid too.
    for (const Case& c : {Case{800, 800, 800}, Case{650, 700, 650}, Case{500, 700, 500}, Case{700, 700, 700},
                          Case{900, 900, 900}}) {
        f->sizePage(c.page, 300);
        const int height = c.client > c.page ? 300 - bar : 300;  // the bar across takes its height
        EXPECT_EQ(f->Page->clientWidth(), c.client) << c.page;
        EXPECT_EQ(bounds(*f->Row), QStringLiteral("0,%1 %2x40").arg(height - 40).arg(c.client)) << c.page;
        EXPECT_EQ(bounds(*f->Grid), QStringLiteral("0,0 %1x%2").arg(c.grid).arg(height - 40)) << c.page;
    }
}

TEST(PageScroll, APanelThatPlacesItsControlsItselfNeedsItsNarrowestWidth) {
    Harness h;
    auto* f = h.createForm<GridPageForm>("F");
    f->show();
    // The far edit keeps 8 pixels to the panel's right edge, and its place at 700 and more.
    f->Row->onResize = [f](ui::Component*) { f->Far->setLeft(std::min(600, f->Row->clientWidth() - 108)); };
    f->Row->setNarrowestWidth(400);
    for (const int page : {800, 650, 500, 400}) {
        f->sizePage(page, 300);
        EXPECT_EQ(f->Page->clientWidth(), page);
        EXPECT_FALSE(scrollArea(*f->Page)->horizontalScrollBar()->isVisibleTo(f->Page->widget())) << page;
        EXPECT_EQ(f->Grid->width(), page);
        EXPECT_EQ(f->Far->left(), std::min(600, page - 108)) << page;
    }
    // Narrower than that, the page scrolls across and the grid keeps within what shows.
    f->sizePage(300, 300);
    EXPECT_EQ(f->Page->clientWidth(), 400);
    EXPECT_EQ(f->Row->width(), 400);
    EXPECT_EQ(f->Grid->width(), 300);
}

TEST(PageScroll, AFieldTheFocusMovesToIsScrolledIntoViewButNotOneClicked) {
    Harness h;
    auto* f = h.createForm<ScrolledPageForm>("F");
    f->show();
    f->sizePage(300, 200);
    auto shown = [f](const ui::Control* c) {
        const QRect r(c->widget()->mapTo(f->Page->containerWidget(), QPoint()), c->widget()->size());
        return f->Page->visibleClientRect().contains(r);
    };
    ASSERT_TRUE(shown(f->Near));
    ASSERT_FALSE(shown(f->Far));
    f->Far->setFocus();
    EXPECT_TRUE(shown(f->Far));
    h.pressKey(ui::Key::Tab);  // Tab order: Far, Near, Low
    EXPECT_EQ(f->activeControl(), f->Near);
    EXPECT_TRUE(shown(f->Near));
    h.pressKey(ui::Key::Tab);
    EXPECT_TRUE(shown(f->Low));
    EXPECT_FALSE(shown(f->Near));

    // A click on the part of a control that shows leaves the view where the pointer is.
    const int bar = QScrollBar(Qt::Horizontal).sizeHint().height();
    f->sizePage(300, 360 + bar);  // the top 10 pixels of Low show
    f->Near->setFocus();
    const QRect before = f->Page->visibleClientRect();
    ASSERT_EQ(before, QRect(0, 0, 300 - QScrollBar(Qt::Vertical).sizeHint().width(), 360));
    h.clickAt(*f->Low, QPoint(50, 5));
    EXPECT_EQ(f->activeControl(), f->Low);
    EXPECT_EQ(f->Page->visibleClientRect(), before);
}

}  // namespace
