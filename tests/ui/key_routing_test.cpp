#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "qt_print.h"
#include "ui/buttons.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/memo.h"
#include "ui/menu.h"
#include "ui/page_control.h"
#include "ui/testing/harness.h"
#include "ui/trace.h"

namespace {

using ui::Key;
using ui::Shift;
using ui::testing::Harness;

QString keyName(int key) { return QString::number(key); }

// Notes every key event as "<who> down|press|up <key>" and changes as "<who> change".
class KeyForm : public ui::Form {
  public:
    KeyForm() {
        setBounds(0, 0, 500, 400);
        E = new ui::Edit(this, "E");
        M = new ui::Memo(this, "M");
        M->setTop(30);
        Yes = new ui::Button(this, "Yes");
        Yes->setCaption(QStringLiteral(u"はい &Y"));
        Yes->setTop(130);
        No = new ui::Button(this, "No");
        No->setCaption(QStringLiteral(u"いいえ &N"));
        No->setTop(130);
        No->setLeft(100);
        PC = new ui::PageControl(this, "PC");
        PC->setTop(160);
        Shown = new ui::TabSheet(PC, "Shown");
        Hidden = new ui::TabSheet(PC, "Hidden");
        Zero = new ui::SpeedButton(Hidden, "Zero");
        Zero->setCaption("&0");
        Menu = new ui::MainMenu(this, "Menu");
        Edit = new ui::MenuItem(Menu, "EditMenu", "&Edit");
        Copy = new ui::MenuItem(Edit, "Copy", "Copy");
        Copy->setShortcut(Key::letter('C'), Shift::Ctrl);
        for (ui::Control* c : std::initializer_list<ui::Control*>{this, E, M, Yes, No}) watch(c);
        E->onChange = [](ui::Component* s) { ui::Trace::note(s->name() + " change"); };
        for (ui::Component* c : std::initializer_list<ui::Component*>{Yes, No, Zero, Copy}) {
            auto note = [](ui::Component* s) { ui::Trace::note(s->name() + " click"); };
            if (auto* b = dynamic_cast<ui::Button*>(c)) b->onClick = note;
            if (auto* b = dynamic_cast<ui::SpeedButton*>(c)) b->onClick = note;
            if (auto* m = dynamic_cast<ui::MenuItem*>(c)) m->onClick = note;
        }
    }
    static void watch(ui::Control* c) {
        const QString who = dynamic_cast<ui::Form*>(c) ? QStringLiteral("form") : c->name();
        c->onKeyDown = [who](ui::Component*, int& key, Shift) {
            ui::Trace::note(who + " down " + keyName(key));
        };
        c->onKeyUp = [who](ui::Component*, int& key, Shift) { ui::Trace::note(who + " up " + keyName(key)); };
        c->onKeyPress = [who](ui::Component*, QChar& ch) { ui::Trace::note(who + " press " + QString(ch)); };
    }
    ui::Edit* E;
    ui::Memo* M;
    ui::Button *Yes, *No;
    ui::PageControl* PC;
    ui::TabSheet *Shown, *Hidden;
    ui::SpeedButton* Zero;
    ui::MainMenu* Menu;
    ui::MenuItem *Edit, *Copy;
};

struct KeyRow {
    const char* name;
    std::function<void(KeyForm&)> before;
    std::function<void(Harness&)> keys;
    QStringList notes;
};

void PrintTo(const KeyRow& r, std::ostream* os) { *os << r.name; }

class KeyRouting : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KeyRouting, RoutesEachStepInOrder) {
    const KeyRow& row = GetParam();
    Harness h;
    auto* f = h.createForm<KeyForm>("K");
    f->show();
    if (row.before) row.before(*f);
    h.trace().clear();
    row.keys(h);
    QStringList notes;
    for (const QString& e : h.trace().entries())
        if (!e.startsWith(QLatin1String("K."))) notes << e;
    EXPECT_EQ(notes, row.notes);
}

const KeyRow kKeyRows[] = {
    {"TypedKeyDownPressChangeUp",
     nullptr,
     [](Harness& h) { h.typeText("a"); },
     {"E down 65", "E press a", "E change", "E up 65"}},
    {"PreviewSeesTheKeyFirst",
     [](KeyForm& f) { f.setKeyPreview(true); },
     [](Harness& h) { h.typeText("a"); },
     {"form down 65", "E down 65", "form press a", "E press a", "E change", "form up 65", "E up 65"}},
    {"PreviewConsumingF5",
     [](KeyForm& f) {
         f.setKeyPreview(true);
         f.onKeyDown = [](ui::Component*, int& key, Shift) {
             ui::Trace::note("form down " + keyName(key));
             if (key == Key::f(5)) key = 0;
         };
     },
     [](Harness& h) { h.pressKey(Key::f(5)); },
     {"form down 116", "form up 116", "E up 116"}},
    {"ShiftAlone",
     nullptr,
     [](Harness& h) { h.pressKey(Key::ShiftKey, Shift::ShiftKey); },
     {"E down 16", "E up 16"}},
    {"TabMovesTheFocusUnseen", nullptr, [](Harness& h) { h.pressKey(Key::Tab); }, {"M up 9"}},
    {"AMemoWithTabsTakesTab",
     [](KeyForm& f) {
         f.M->setWantTabs(true);
         f.M->setFocus();
     },
     [](Harness& h) { h.pressKey(Key::Tab); },
     {"M down 9", "M press \t", "M up 9"}},
    {"CtrlCWithTheMenuItemEnabledRunsTheMenuOnly",
     nullptr,
     [](Harness& h) { h.pressKey(Key::letter('C'), Shift::Ctrl); },
     {"Copy click", "E up 67"}},
    {"CtrlCWithTheMenuItemDisabledReachesTheEdit",
     [](KeyForm& f) { f.Copy->setEnabled(false); },
     [](Harness& h) { h.pressKey(Key::letter('C'), Shift::Ctrl); },
     {"E down 67", "E press \x03", "E up 67"}},
    {"EnterPressesTheDefaultButton",
     [](KeyForm& f) { f.No->setDefault(true); },
     [](Harness& h) { h.pressKey(Key::Return); },
     {"No click", "E up 13"}},
    {"EnterPressesTheFocusedButtonBeforeTheDefault",
     [](KeyForm& f) {
         f.No->setDefault(true);
         f.Yes->setFocus();
     },
     [](Harness& h) { h.pressKey(Key::Return); },
     {"Yes click", "Yes up 13"}},
    {"EnterWithoutADefaultButtonReachesTheControl",
     nullptr,
     [](Harness& h) { h.pressKey(Key::Return); },
     {"E down 13", "E press \r", "E up 13"}},
    {"EscapeWithTheCancelButtonHiddenReachesTheControl",
     [](KeyForm& f) {
         f.No->setCancel(true);
         f.No->hide();
     },
     [](Harness& h) { h.pressKey(Key::Escape); },
     {"E down 27", "E press \x1b", "E up 27"}},
    {"PlainLetterOnAButtonIsItsAccelerator",
     [](KeyForm& f) { f.No->setFocus(); },
     [](Harness& h) {
         h.typeText("y");
         h.typeText("N");
     },
     {"Yes click", "No up 89", "No click", "No up 78"}},
    {"PlainLetterInAnEditIsText",
     nullptr,
     [](Harness& h) { h.typeText("y"); },
     {"E down 89", "E press y", "E change", "E up 89"}},
    {"AltLetterIsAnAcceleratorAnywhere",
     nullptr,
     [](Harness& h) { h.pressKey(Key::letter('N'), Shift::Alt); },
     {"No click", "E up 78"}},
    {"AltDigitOfAKeyOnAHiddenPageDoesNothing",
     nullptr,
     [](Harness& h) { h.pressKey(Key::digit(0), Shift::Alt); },
     {"E down 48", "E up 48"}},
    {"InputMethodTextWithACharacterConsumed",
     [](KeyForm& f) {
         f.E->onKeyPress = [](ui::Component*, QChar& ch) {
             ui::Trace::note("E press " + QString(ch));
             if (ch == QChar(u'い')) ch = QChar();
         };
     },
     [](Harness& h) { h.commitText(QStringLiteral(u"あい")); },
     {QStringLiteral(u"E press あ"), QStringLiteral(u"E press い"), "E change"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, KeyRouting, ::testing::ValuesIn(kKeyRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyRoutingEffects, TheMenuShortcutKeepsTheKeyFromTheEditAndADisabledOneLetsItCopy) {
    Harness h;
    auto* f = h.createForm<KeyForm>("K");
    f->show();
    f->E->setText("abc");
    f->E->selectAll();
    QApplication::clipboard()->setText("before");
    h.pressKey(Key::letter('C'), Shift::Ctrl);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    f->Copy->setEnabled(false);
    h.pressKey(Key::letter('C'), Shift::Ctrl);
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");
}

TEST(KeyRoutingEffects, ConsumedInputMethodCharactersAreDroppedFromTheCommit) {
    Harness h;
    auto* f = h.createForm<KeyForm>("K");
    f->show();
    f->E->onKeyPress = [](ui::Component*, QChar& ch) {
        if (ch == QChar(u'い')) ch = QChar();
    };
    h.commitText(QStringLiteral(u"あいう"));
    EXPECT_EQ(f->E->text(), QStringLiteral(u"あう"));
}

}  // namespace
