#include "ui/page_control.h"

#include <gtest/gtest.h>

#include "qt_print.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/error.h"
#include "ui/form.h"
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
    EXPECT_EQ(h.trace().joined(), "P.E.onExit, P.T2.onShow, active=T1, P.I1.onShow, P.T1.onHide, "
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
