#include <gtest/gtest.h>

#include "ui/edit.h"
#include "ui/error.h"
#include "ui/form.h"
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

TEST_F(FocusTest, MoveBetweenPanelsOfOnePageExitsAndEntersTheContainersInOrder) {
    form->A->setFocus();
    h.trace().clear();
    form->B->setFocus();
    EXPECT_EQ(h.trace().joined(),
              "F.A.onExit, F.P1.onExit, F.P2.onEnter, F.B.onEnter, Screen.activeControlChange");
    EXPECT_EQ(form->activeControl(), form->B);
}

TEST_F(FocusTest, EnteringThePageFromOutsideRunsTheSheetsEnter) {
    form->X->setFocus();
    h.trace().clear();
    form->A->setFocus();
    EXPECT_EQ(
        h.trace().joined(),
        "F.X.onExit, F.Pages.onEnter, F.T.onEnter, F.P1.onEnter, F.A.onEnter, Screen.activeControlChange");
}

}  // namespace
