#include <gtest/gtest.h>

#include "qt_print.h"
#include "ui/edit.h"
#include "ui/error.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/page_control.h"
#include "ui/panel.h"
#include "ui/screen.h"
#include "ui/testing/harness.h"

namespace {

using ui::testing::Harness;

// Two panels P1 (A) and P2 (B) on a tab sheet T, and an edit X outside the page control.
class FocusForm : public ui::Form {
  public:
    FocusForm() {
        setBounds(0, 0, 600, 400);
        X = new ui::Edit(this, "X");
        Pages = new ui::PageControl(this, "Pages");
        Pages->setBounds(0, 40, 500, 300);
        T = new ui::TabSheet(Pages, "T", "T");
        P1 = new ui::Panel(T, "P1");
        A = new ui::Edit(P1, "A");
        P2 = new ui::Panel(T, "P2");
        P2->setTop(50);
        B = new ui::Edit(P2, "B");
        C = new ui::Edit(P2, "C");
        C->setTop(25);
        for (ui::Control* c : std::initializer_list<ui::Control*>{X, Pages, T, P1, A, P2, B, C}) {
            c->onEnter = [](ui::Component*) {};
            c->onExit = [](ui::Component*) {};
        }
    }
    ui::Edit* X;
    ui::PageControl* Pages;
    ui::TabSheet* T;
    ui::Panel *P1, *P2;
    ui::Edit *A, *B, *C;
};

class FocusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = h.createForm<FocusForm>("F");
        form->show();
        ui::Screen::instance().setActiveControlHandler([] {});
        h.trace().clear();
    }
    Harness h;
    FocusForm* form = nullptr;
};

// One focus move: how the form stands before, what the test does, the trace and where the focus ends.
struct FocusRow {
    const char* name;
    std::function<void(Harness&, FocusForm&)> before;
    std::function<void(Harness&, FocusForm&)> act;
    const char* trace;
    const char* focusedAfter;  // name of the form's active control
    bool throws = false;
};

void PrintTo(const FocusRow& r, std::ostream* os) { *os << r.name; }

class FocusMoves : public FocusTest, public ::testing::WithParamInterface<FocusRow> {};

TEST_P(FocusMoves, RunExitEnterAndHandlerInOrder) {
    const FocusRow& row = GetParam();
    if (row.before) row.before(h, *form);
    h.trace().clear();
    if (row.throws)
        EXPECT_ANY_THROW(row.act(h, *form));
    else
        row.act(h, *form);
    EXPECT_EQ(h.trace().joined(), row.trace);
    ASSERT_NE(form->activeControl(), nullptr);
    EXPECT_EQ(form->activeControl()->name(), row.focusedAfter);
}

const FocusRow kFocusRows[] = {
    {"EditToEditInOnePanel", [](Harness&, FocusForm& f) { f.B->setFocus(); },
     [](Harness&, FocusForm& f) { f.C->setFocus(); }, "F.B.onExit, F.C.onEnter, Screen.activeControlChange",
     "C"},
    {"EditToEditInAnotherPanelOfTheSheet", [](Harness&, FocusForm& f) { f.A->setFocus(); },
     [](Harness&, FocusForm& f) { f.B->setFocus(); },
     "F.A.onExit, F.P1.onExit, F.P2.onEnter, F.B.onEnter, Screen.activeControlChange", "B"},
    {"FromOutsideIntoTheSheet", nullptr, [](Harness&, FocusForm& f) { f.A->setFocus(); },
     "F.X.onExit, F.Pages.onEnter, F.T.onEnter, F.P1.onEnter, F.A.onEnter, Screen.activeControlChange", "A"},
    {"OutOfTheSheet", [](Harness&, FocusForm& f) { f.A->setFocus(); },
     [](Harness&, FocusForm& f) { f.X->setFocus(); },
     "F.A.onExit, F.P1.onExit, F.T.onExit, F.Pages.onExit, F.X.onEnter, Screen.activeControlChange", "X"},
    {"ToTheControlThatHasTheFocus", nullptr, [](Harness&, FocusForm& f) { f.X->setFocus(); }, "", "X"},
    {"ToAHiddenControl", [](Harness&, FocusForm& f) { f.B->hide(); },
     [](Harness&, FocusForm& f) { f.B->setFocus(); }, "", "X", true},
    {"ToAControlInADisabledPanel", [](Harness&, FocusForm& f) { f.P2->setEnabled(false); },
     [](Harness&, FocusForm& f) { f.C->setFocus(); }, "", "X", true},
    {"FocusedControlHidden", [](Harness&, FocusForm& f) { f.A->setFocus(); },
     [](Harness&, FocusForm& f) { f.A->hide(); }, "F.A.onExit", "P1"},
    {"PanelOfTheFocusedControlDisabled", [](Harness&, FocusForm& f) { f.A->setFocus(); },
     [](Harness&, FocusForm& f) { f.P1->setEnabled(false); }, "F.A.onExit", "T"},
    {"EnterHandlerFocusingTwoEdits",
     [](Harness&, FocusForm& f) {
         f.P2->onEnter = [&f](ui::Component*) {
             f.B->setFocus();
             f.C->setFocus();
         };
     },
     [](Harness&, FocusForm& f) { f.B->setFocus(); },
     "F.X.onExit, F.Pages.onEnter, F.T.onEnter, F.P2.onEnter, F.B.onEnter, Screen.activeControlChange, "
     "F.B.onExit, F.C.onEnter, Screen.activeControlChange",
     "C"},
    {"ExitHandlerThrows",
     [](Harness&, FocusForm& f) { f.X->onExit = [](ui::Component*) { throw std::runtime_error("no"); }; },
     [](Harness&, FocusForm& f) { f.B->setFocus(); }, "F.X.onExit", "X", true},
    {"EnterHandlerThrows",
     [](Harness&, FocusForm& f) { f.B->onEnter = [](ui::Component*) { throw std::runtime_error("no"); }; },
     [](Harness&, FocusForm& f) { f.B->setFocus(); },
     "F.X.onExit, F.Pages.onEnter, F.T.onEnter, F.P2.onEnter, F.B.onEnter", "B", true},
};

INSTANTIATE_TEST_SUITE_P(Rows, FocusMoves, ::testing::ValuesIn(kFocusRows),
                         [](const auto& info) { return std::string(info.param.name); });

class OtherForm : public ui::Form {
  public:
    OtherForm() {
        Y = new ui::Edit(this, "Y");
        Y->setTop(30);
        Z = new ui::Edit(this, "Z");
        Y->onEnter = [](ui::Component*) {};
        Z->onEnter = [](ui::Component*) {};
        Z->onExit = [](ui::Component*) {};
    }
    ui::Edit *Y, *Z;
};

TEST_F(FocusTest, FocusSetInTheShowHandlerIsEnteredAfterIt) {
    auto* g = h.createForm<OtherForm>("G");
    g->onShow = [g](ui::Component*) { g->Y->setFocus(); };
    h.trace().clear();
    g->show();
    EXPECT_EQ(h.trace().joined(), "G.onShow, G.Y.onEnter, Screen.activeControlChange");
    EXPECT_EQ(ui::Screen::instance().activeControl(), g->Y);
}

TEST_F(FocusTest, MovesBetweenFormsRunNoExitOrEnter) {
    auto* g = h.createForm<OtherForm>("G");
    form->A->setFocus();
    g->show();  // Y, the first tab stop, takes the focus
    h.trace().clear();
    form->B->setFocus();
    EXPECT_EQ(h.trace().joined(), "Screen.activeControlChange");
    EXPECT_EQ(ui::Screen::instance().activeForm(), form);
    EXPECT_EQ(ui::Screen::instance().activeControl(), form->B);
    EXPECT_EQ(g->activeControl(), g->Y);  // each form keeps its own
}

// A form for the tab-order walk: nested panels, a hidden page, disabled and non-tab-stop controls.
class TabForm : public ui::Form {
  public:
    TabForm() {
        E1 = new ui::Edit(this, "E1");
        Outer = new ui::Panel(this, "Outer");
        Inner = new ui::Panel(Outer, "Inner");
        E3 = new ui::Edit(Inner, "E3");
        E2 = new ui::Edit(Inner, "E2");
        E2->setTabOrder(0);  // before E3
        Off = new ui::Edit(Outer, "Off");
        Off->setEnabled(false);
        NoStop = new ui::Edit(Outer, "NoStop");
        NoStop->setTabStop(false);
        Pages = new ui::PageControl(this, "Pages");
        Pages->setTabStop(false);
        Shown = new ui::TabSheet(Pages, "Shown");
        E4 = new ui::Edit(Shown, "E4");
        Hidden = new ui::TabSheet(Pages, "Hidden");
        E5 = new ui::Edit(Hidden, "E5");
    }
    ui::Edit *E1, *E2, *E3, *E4, *E5, *Off, *NoStop;
    ui::Panel *Outer, *Inner;
    ui::PageControl* Pages;
    ui::TabSheet *Shown, *Hidden;
};

struct TabRow {
    const char* name;
    const char* from;  // "" for none
    bool forward;
    const char* expected;  // "" for none
    std::function<void(TabForm&)> before = nullptr;
};

void PrintTo(const TabRow& r, std::ostream* os) { *os << r.name; }

class TabOrder : public ::testing::TestWithParam<TabRow> {};

TEST_P(TabOrder, FindsTheNextControlThatCanTakeTheFocus) {
    const TabRow& row = GetParam();
    Harness h;
    auto* f = h.createForm<TabForm>("TabForm");
    f->show();
    if (row.before) row.before(*f);
    auto* from = dynamic_cast<ui::Control*>(f->findComponent(row.from));
    ui::Control* next = f->findNextControl(from, row.forward);
    EXPECT_EQ(next ? next->name() : QString(), QString(row.expected));
}

const TabRow kTabRows[] = {
    {"FromNothingForward", "", true, "E1"},
    {"FromNothingBackward", "", false, "E4"},
    {"IntoNestedPanelsByTabOrder", "E1", true, "E2"},
    {"WithinAPanelByTabOrder", "E2", true, "E3"},
    {"SkipsDisabledNonTabStopsAndLeavesThePanel", "E3", true, "E4"},
    {"SkipsTheHiddenPageAndWraps", "E4", true, "E1"},
    {"BackwardWraps", "E1", false, "E4"},
    {"BackwardOutOfThePanel", "E2", false, "E1"},
    {"FromAControlThatCannotFocus", "Off", true, "E4"},
    {"TheOnlyCandidateFindsItself", "E1", true, "E1",
     [](TabForm& f) {
         f.Outer->hide();
         f.Pages->hide();
     }},
    {"NoneQualifies", "", true, "",
     [](TabForm& f) {
         f.E1->setEnabled(false);
         f.Outer->hide();
         f.Pages->hide();
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, TabOrder, ::testing::ValuesIn(kTabRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A number edit takes Enter and is left only with a text that reads as a number: any other text is refused
// with a sentence naming the edit, and the text and the focus stay for the user to correct it.
TEST_F(FocusTest, ANumberEditTakesEnterAndIsLeftOnlyWithANumber) {
    form->A->setNumberEntry(true);
    form->A->setFieldLabel(QStringLiteral(u"値引金額"));
    struct Row {
        QString text;
        bool refused;
    };
    const Row rows[] = {{"abc", true},  {"1,2a", true},  {"-", true}, {QStringLiteral(u"▲1,234"), false},
                        {"", false},    {"  ", false},   {"1e3", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        form->A->setFocus();
        form->A->setText(r.text);
        for (int key : {ui::Key::Return, ui::Key::Tab}) {
            if (r.refused)
                h.script().expectError(QStringLiteral(u"「値引金額」に入力された文字は数値として読めません。数値を入力してください。"));
            h.pressKey(key);
            h.script().verifyDone();
        }
        EXPECT_EQ(form->activeControl() == form->A, r.refused);
        EXPECT_EQ(form->A->text(), r.text);
    }
    // A read-only edit holds what code wrote; it is never refused.
    form->A->setFocus();
    form->A->setText("abc");
    form->A->setReadOnly(true);
    h.pressKey(ui::Key::Tab);
    EXPECT_NE(form->activeControl(), form->A);
}

}  // namespace
