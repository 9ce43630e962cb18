#include <functional>

#include <gtest/gtest.h>

#include "qt_print.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/testing/harness.h"
#include "ui/trace.h"

namespace {

using ui::testing::Harness;

class ChangeForm : public ui::Form {
  public:
    ChangeForm() {
        E = new ui::Edit(this, "E");
        Other = new ui::Edit(this, "Other");
        Other->setTop(30);
        Check = new ui::CheckBox(this, "Check");
        Check->setTop(60);
        Group = new ui::RadioGroup(this, "Group");
        Group->setItems({"one", "two"});
        Group->setTop(90);
        Combo = new ui::ComboBox(this, "Combo");
        Combo->setItems({"red", "green", "blue"});
        Combo->setTop(200);
        auto noteText = [this](ui::Component*) { ui::Trace::note("text=" + E->text()); };
        E->onChange = noteText;
        Check->onClick = [](ui::Component*) {};
        Group->onClick = [](ui::Component*) {};
        Combo->onChange = [this](ui::Component*) { ui::Trace::note("combo=" + Combo->text()); };
        Combo->onClick = [](ui::Component*) {};
        Combo->onDropDown = [](ui::Component*) {};
        Combo->onCloseUp = [](ui::Component*) {};
    }
    ui::Edit *E, *Other;
    ui::CheckBox* Check;
    ui::RadioGroup* Group;
    ui::ComboBox* Combo;
};

struct ChangeRow {
    const char* name;
    std::function<void(Harness&, ChangeForm&)> act;
    QStringList events;
    std::function<void(ChangeForm&)> before = nullptr;
};

void PrintTo(const ChangeRow& r, std::ostream* os) { *os << r.name; }

class ChangeEvents : public ::testing::TestWithParam<ChangeRow> {};

TEST_P(ChangeEvents, FireOnlyOnARealChange) {
    const ChangeRow& row = GetParam();
    Harness h;
    auto* f = h.createForm<ChangeForm>("C");
    f->show();
    f->E->setText("ab");
    if (row.before) row.before(*f);
    h.trace().clear();
    row.act(h, *f);
    EXPECT_EQ(h.trace().entries(), row.events);
}

const ChangeRow kChangeRows[] = {
    {"EditSetTextSame", [](Harness&, ChangeForm& f) { f.E->setText("ab"); }, {}},
    {"EditSetTextDifferent",
     [](Harness&, ChangeForm& f) { f.E->setText("abc"); },
     {"C.E.onChange", "text=abc"}},
    {"EditTypedKey",
     [](Harness& h, ChangeForm& f) {
         f.E->setSelStart(2);
         h.typeText("c");
     },
     {"C.E.onChange", "text=abc"}},
    {"EditPaste",
     [](Harness& h, ChangeForm& f) {
         f.E->setSelStart(2);
         h.paste("cd");
     },
     {"C.E.onChange", "text=abcd"}},
    {"EditInputMethodCommit",
     [](Harness& h, ChangeForm& f) {
         f.E->setSelStart(2);
         h.commitText(QStringLiteral(u"見積"));
     },
     {"C.E.onChange", QStringLiteral(u"text=ab見積")}},
    {"EditWriteInsideItsOwnChangeRunsOnceMore",
     [](Harness&, ChangeForm& f) {
         f.E->onChange = [&f](ui::Component*) {
             ui::Trace::note("text=" + f.E->text());
             f.E->setText("fixed");
         };
         f.E->setText("x");
     },
     {"C.E.onChange", "text=x", "C.E.onChange", "text=fixed"}},
    {"CheckBoxCodeChange", [](Harness&, ChangeForm& f) { f.Check->setChecked(true); }, {"C.Check.onClick"}},
    {"CheckBoxSameValue", [](Harness&, ChangeForm& f) { f.Check->setChecked(false); }, {}},
    {"CheckBoxUserClick", [](Harness& h, ChangeForm& f) { h.click(*f.Check); }, {"C.Check.onClick"}},
    {"CheckBoxesFlippingEachOtherStop",
     [](Harness&, ChangeForm& f) {
         auto* second = new ui::CheckBox(&f, "Second");
         second->onClick = [&f, second](ui::Component*) { f.Check->setChecked(second->checked()); };
         f.Check->onClick = [&f, second](ui::Component*) {
             ui::Trace::note("check");
             second->setChecked(f.Check->checked());
         };
         second->setChecked(true);
     },
     {"C.Second.onClick", "C.Check.onClick", "check"}},
    {"RadioGroupCodeChange", [](Harness&, ChangeForm& f) { f.Group->setItemIndex(1); }, {"C.Group.onClick"}},
    {"RadioGroupSameValue", [](Harness&, ChangeForm& f) { f.Group->setItemIndex(-1); }, {}},
    {"ComboCodeTextAndIndex",
     [](Harness&, ChangeForm& f) {
         f.Combo->setText("green");
         f.Combo->setItemIndex(2);
     },
     {}},
    {"ComboUserPick",
     [](Harness& h, ChangeForm& f) { h.pickItem(*f.Combo, 1); },
     {"C.Combo.onDropDown", "C.Combo.onCloseUp", "C.Combo.onClick", "C.Combo.onChange", "combo=green"}},
    {"ComboDropDownClosedWithoutChange",
     [](Harness& h, ChangeForm& f) { h.pickItem(*f.Combo, -1); },
     {"C.Combo.onDropDown", "C.Combo.onCloseUp"}},
    {"ComboOfAFormHiddenWithItsListClosed", [](Harness&, ChangeForm& f) { f.hide(); }, {}},
    {"ComboTypingFiresPerKey",
     [](Harness& h, ChangeForm& f) {
         f.Combo->setFocus();
         h.typeText("re");
     },
     {"C.Combo.onChange", "combo=r", "C.Combo.onChange", "combo=re"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ChangeEvents, ::testing::ValuesIn(kChangeRows),
                         [](const auto& info) { return std::string(info.param.name); });

class EditInput : public ::testing::Test {
  protected:
    void SetUp() override {
        form = h.createForm<ChangeForm>("C");
        form->show();
    }
    Harness h;
    ChangeForm* form = nullptr;
};

TEST_F(EditInput, TypedWaveDashArrivesInTheWindowsForm) {
    h.commitText(QStringLiteral(u"1〜2"));
    h.paste(QStringLiteral(u"−"));
    EXPECT_EQ(form->E->text(), QStringLiteral(u"1～2－"));
}

TEST_F(EditInput, ACharacterTheDatabaseCannotStoreIsRefusedHoweverItArrives) {
    form->E->setFieldLabel(QStringLiteral(u"備考"));
    form->E->setText("ab");
    form->E->setSelStart(2);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"typed", [this] { h.typeText(QStringLiteral(u"😀")); }},
        {"pasted", [this] { h.paste(QStringLiteral(u"家😀")); }},
        {"committed", [this] { h.commitText(QStringLiteral(u"😀")); }},
    };
    for (const auto& [way, act] : ways) {
        h.script().expectError(QStringLiteral(u"「😀」はデータベースに保存できない文字です。「備考」から取り除くか"));
        h.trace().clear();
        act();
        h.script().verifyDone();
        EXPECT_EQ(form->E->text(), "ab") << way;
        EXPECT_TRUE(h.trace().entries().isEmpty()) << way << ": " << h.trace().joined().toStdString();
    }
    // Text CP932 holds still goes in.
    h.paste(QStringLiteral(u"№㈱"));
    EXPECT_EQ(form->E->text(), QStringLiteral(u"ab№㈱"));
}

TEST_F(EditInput, KeysTypedAfterAComboPickReachTheFocusedEdit) {
    form->Combo->setFocus();
    h.pickItem(*form->Combo, 2);
    EXPECT_EQ(form->Combo->text(), "blue");
    h.typeText("r");
    EXPECT_EQ(form->Combo->text(), "bluer");
    form->Other->setFocus();
    h.typeText("xy");
    EXPECT_EQ(form->Other->text(), "xy");
    h.pickItem(*form->Combo, -1);
    form->E->setFocus();
    h.typeText("z");
    EXPECT_EQ(form->E->text(), "z");
}

TEST_F(EditInput, DigitsOnlyRefusesTypedNonDigitsButNotCodeOrPaste) {
    form->E->setDigitsOnly(true);
    h.typeText("1a2");
    h.commitText(QStringLiteral(u"3あ"));
    EXPECT_EQ(form->E->text(), "123");
    h.paste("x");
    EXPECT_EQ(form->E->text(), "123x");
    form->E->setText("-1,000");
    EXPECT_EQ(form->E->text(), "-1,000");
}

TEST_F(EditInput, MaxLengthLimitsTypingAndPasteButNeverCodeWrites) {
    form->E->setMaxLength(3);
    h.typeText("abcd");
    EXPECT_EQ(form->E->text(), "abc");
    form->E->setText("longer text");
    EXPECT_EQ(form->E->text(), "longer text");
    h.pressKey(ui::Key::Back);
    EXPECT_EQ(form->E->text(), "longer tex");
}

// Past the maximum length, what fits is taken from a text however it arrives and the rest dropped, as a key
// typed at the limit is; the caret ends behind what was taken.
TEST_F(EditInput, WhatFitsTheMaximumLengthIsTakenHoweverTheTextArrives) {
    const std::pair<const char*, std::function<void(const QString&)>> ways[] = {
        {"typed", [this](const QString& t) { h.typeText(t); }},
        {"pasted", [this](const QString& t) { h.paste(t); }},
        {"committed", [this](const QString& t) { h.commitText(t); }},
    };
    struct Case {
        const char16_t *before, *arriving, *after;
        int caret;
    };
    const Case cases[] = {
        {u"ab", u"cdefg", u"abcde", 2},
        {u"ab", u"工事番号", u"a工事番b", 1},
        {u"", u"123456", u"12345", 0},
        {u"abcde", u"f", u"abcde", 5},
        {u"abcde", u"工", u"abcde", 0},
    };
    form->E->setMaxLength(5);
    for (const auto& [way, enter] : ways)
        for (const Case& c : cases) {
            const QString before = QString::fromUtf16(c.before), after = QString::fromUtf16(c.after);
            SCOPED_TRACE(std::string(way) + " " + QString::fromUtf16(c.arriving).toStdString() + " into " +
                         before.toStdString());
            form->E->setText(before);
            form->E->setSelStart(c.caret);
            enter(QString::fromUtf16(c.arriving));
            EXPECT_EQ(form->E->text(), after);
            EXPECT_EQ(form->E->selStart(), c.caret + int(after.size() - before.size()));
        }
    // A text longer than the limit, written by code, takes nothing more but can still be shortened.
    form->E->setText("longer text");
    form->E->setSelStart(3);
    h.commitText("xy");
    EXPECT_EQ(form->E->text(), "longer text");
    h.pressKey(ui::Key::Back);
    EXPECT_EQ(form->E->text(), "loger text");
}

TEST_F(EditInput, AutoSelectSelectsAllOnTabAndCodeButNotOnAMouseClick) {
    form->E->setText("abc");
    form->Other->setText("xyz");
    form->Other->setFocus();
    EXPECT_EQ(form->Other->selText(), "xyz");
    h.click(*form->E);
    EXPECT_EQ(form->E->selLength(), 0);
    h.pressKey(ui::Key::Tab);
    EXPECT_EQ(form->Other->selText(), "xyz");
}

}  // namespace
