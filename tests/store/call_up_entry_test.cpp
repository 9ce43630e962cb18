// The call-up list's filter band while typing: the highlight, the year, month and day rules, Enter along the
// fields, and the branch code.
#include <gtest/gtest.h>

#include "call_up_fixture.h"
#include "common/dates.h"
#include "lookups/lookup_globals.h"
#include "lookups/reference_list.h"

namespace {

class CallUpEntry : public CallUpFixture {};

TEST_F(CallUpEntry, YearMonthAndDayRulesOnLeavingAndEntering) {
    showList();
    struct Row {
        const char* field;
        const char* typed;
        const char* left;
    };
    const Row rows[] = {{"NEN01", "S63", "1988"}, {"NEN01", "h1", "1989"}, {"NEN02", "1", "2001"},
                        {"NEN02", "99", "99"},    {"NEN01", "", ""},       {"TUKI02", "0", ""},
                        {"TUKI01", "x", ""},      {"HI02", "0", ""},       {"HI01", "7", "7"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.field) + " " + r.typed);
        auto* e = ui::componentAs<ui::Edit>(list().findComponent(r.field));
        harness().click(*e);
        EXPECT_EQ(e->color(), ui::colors::FocusPink);
        e->setText(r.typed);
        harness().click(*list().E_BASYO);
        EXPECT_EQ(e->text(), QString(r.left));
        EXPECT_EQ(e->color(), ui::colors::Window);
    }
    // A month of 13 becomes the current month at once, while typing.
    list().TUKI02->setText("13");
    EXPECT_EQ(list().TUKI02->text(), QString::number(CurrentMonth()));
    // The status box is never coloured.
    harness().click(*list().ComboBox1);
    EXPECT_NE(list().ComboBox1->color(), ui::colors::FocusPink);
}

TEST_F(CallUpEntry, ImpossibleDaysFallBackToTheFirstOrTheLast) {
    showList();
    TForm_MITU_IN& l = list();
    l.NEN01->setText("2025");
    l.TUKI01->setText("4");
    l.HI01->setText("31");
    EXPECT_EQ(l.HI01->text(), "1");
    l.NEN02->setText("2025");
    l.TUKI02->setText("4");
    l.HI02->setText("31");
    EXPECT_EQ(l.HI02->text(), "30");
    l.TUKI02->setText("2");
    EXPECT_EQ(l.HI02->text(), "28");
    // Without a year the day is left alone.
    l.NEN02->setText("");
    l.HI02->setText("31");
    EXPECT_EQ(l.HI02->text(), "31");
}

TEST_F(CallUpEntry, EnterWalksTheFiltersAndWrapsAndInTheListTakesTheEstimate) {
    addHeader(3, "NAME02", "'三'");
    showList();
    // Enter on the empty branch code offers the branches; cancelled, the focus moves on.
    harness().script().expectForm("Form_kouzou_sel", [&](ui::Form&) { press(ui::Key::Escape); });
    QStringList walked{focusedName()};
    for (int i = 0; i < 14; ++i) {
        press(ui::Key::Return);
        walked << focusedName();
    }
    EXPECT_EQ(walked.join(u','),
              "E_KOUJI_NAME,E_TOKUISAKI,E_EIGYOU,E_SEKISAN,MITU_NO1,MITU_NO2,E_BASYO,NEN01,TUKI01,HI01,NEN02,"
              "TUKI02,"
              "HI02,E_KUBUN11,E_KOUJI_NAME");
    harness().click(*list().DBGrid10);
    EXPECT_EQ(gEnterJump, 0);
    press(ui::Key::Return);
    EXPECT_FALSE(list().visible());
    EXPECT_EQ(form().E_KOUJI_NAME->text(), "三");
}

TEST_F(CallUpEntry, EnterOnTheBranchCodeTakesOneBranchOrOffersThemAll) {
    showList();
    TForm_MITU_IN& l = list();
    // A code that exists once: taken without the list.
    typeInto(*l.E_KUBUN11, "2");
    press(ui::Key::Return);
    EXPECT_EQ(l.E_KU_NAME11->text(), "埼玉支店");
    EXPECT_EQ(focusedName(), "E_KOUJI_NAME");
    // A code no branch has, and an empty code: every branch is offered.
    for (const char* code : {"9", ""}) {
        SCOPED_TRACE(code);
        typeInto(*l.E_KUBUN11, code);
        harness().script().expectForm("Form_kouzou_sel", [&](ui::Form&) {
            EXPECT_EQ(Form_kouzou_sel->IBQuery1->recordCount(), 2);
            press(ui::Key::Down);
            press(ui::Key::Return);
        });
        if (QString(code).isEmpty()) l.E_KUBUN11->setText("");
        press(ui::Key::Return);
        EXPECT_EQ(l.E_KUBUN11->text(), "2");
        EXPECT_EQ(l.E_KU_NAME11->text(), "埼玉支店");
    }
    // Emptying the code empties the name.
    l.E_KUBUN11->setText("");
    EXPECT_EQ(l.E_KU_NAME11->text(), "");
}

TEST_F(CallUpEntry, DoubleClickOnTheBranchCodeOffersTheBranches) {
    showList();
    harness().script().expectForm("Form_kouzou_sel", [&](ui::Form&) { press(ui::Key::Return); });
    harness().doubleClick(*list().E_KUBUN11);
    EXPECT_EQ(list().E_KUBUN11->text(), "1");
    EXPECT_EQ(list().E_KU_NAME11->text(), "本社");
}

}  // namespace
