#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

#include "editor/globals.h"
#include "editor/key_rules.h"
#include "editor_fixture.h"
#include "ui/key.h"
#include "ui/qt_print.h"
#include "ui/trace.h"

namespace {

using ui::Key;
using ui::Shift;

// The editor with every key button noting its name instead of running its command.
class KeysTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        gEnterMoves = 1;
        gArrowsMoveFocus = 1;
        gEmptyNameCell = 0;
        f = &editor();
        for (auto* row : {&f->keyRow, &f->shiftRow})
            for (ui::SpeedButton* b : *row) b->onClick = [](ui::Component* s) { ui::Trace::note(s->name()); };
        harness().trace().clear();
    }
    QStringList clicked() {
        QStringList names;
        for (const QString& e : harness().trace().entries())
            if (e.startsWith("SB")) names << e;
        return names;
    }
    QString focusedName() const { return f->activeControl() ? f->activeControl()->name() : QString(); }
    TForm1* f = nullptr;
};

enum class Act { Down, Up };
struct Stroke {
    Act act;
    int key;
    unsigned shift = Shift::None;
};
struct RoutingRow {
    const char* name;
    std::vector<Stroke> strokes;
    QStringList clicked;
};
void PrintTo(const RoutingRow& r, std::ostream* os) { *os << r.name; }

class KeyRoutingTest : public KeysTest, public ::testing::WithParamInterface<RoutingRow> {};

TEST_P(KeyRoutingTest, ClicksTheButtonOfTheRowShown) {
    for (const Stroke& s : GetParam().strokes) {
        if (s.act == Act::Down)
            harness().keyDown(s.key, Shift(s.shift));
        else
            harness().keyUp(s.key, Shift(s.shift));
    }
    EXPECT_EQ(clicked(), GetParam().clicked);
}

const int F2 = Key::f(2), F3 = Key::f(3), F12 = Key::f(12);
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRoutingTest,
    ::testing::Values(
        RoutingRow{"f3_alone", {{Act::Down, F3}, {Act::Up, F3}}, {"SB03"}},
        RoutingRow{"shift_then_f3",
                   {{Act::Down, Key::ShiftKey, Shift::ShiftKey}, {Act::Down, F3, Shift::ShiftKey}},
                   {"SBS_03"}},
        RoutingRow{"release_while_shift_held_shows_the_key_row",
                   {{Act::Down, Key::ShiftKey, Shift::ShiftKey},
                    {Act::Down, F3, Shift::ShiftKey},
                    {Act::Up, F3, Shift::ShiftKey},
                    {Act::Down, F3, Shift::ShiftKey}},
                   {"SBS_03", "SB03"}},
        RoutingRow{
            "shift_state_without_shift_press_plays_no_part", {{Act::Down, F12, Shift::ShiftKey}}, {"SB12"}},
        RoutingRow{
            "shift_then_f12", {{Act::Down, Key::ShiftKey, Shift::ShiftKey}, {Act::Down, F12}}, {"SBS_12"}},
        RoutingRow{"f2_on_the_cover", {{Act::Down, F2}}, {"SB02"}},
        RoutingRow{
            "other_keys_click_nothing", {{Act::Down, Key::letter('A')}, {Act::Down, Key::Escape}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeysTest, FunctionKeysNeverReachTheFocusedControl) {
    QStringList seen;
    f->NEN01->onKeyDown = [&](ui::Component*, int& key, Shift) { seen << QString::number(key); };
    harness().keyDown(Key::f(5));
    harness().keyDown(Key::letter('A'));
    EXPECT_EQ(seen, QStringList{QString::number(Key::letter('A'))});
    EXPECT_EQ(clicked(), QStringList{"SB05"});
}

TEST_F(KeysTest, WithNeitherRowShownAFunctionKeyIsOnlyConsumed) {
    f->ToolBar3->setVisible(false);
    bool seen = false;
    f->NEN01->onKeyDown = [&](ui::Component*, int&, Shift) { seen = true; };
    harness().keyDown(Key::f(4));
    EXPECT_TRUE(clicked().isEmpty());
    EXPECT_FALSE(seen);
}

TEST_F(KeysTest, ButtonsAreClickedWhateverTheirEnabledState) {
    f->SB04->setEnabled(false);
    harness().keyDown(Key::f(4));
    EXPECT_EQ(clicked(), QStringList{"SB04"});
}

TEST_F(KeysTest, F2WithAnEmptyNameCellReachesTheFocusedControl) {
    gEmptyNameCell = 1;
    int seen = 0;
    f->NEN01->onKeyDown = [&](ui::Component*, int& key, Shift) { seen = key; };
    harness().keyDown(F2);
    EXPECT_EQ(seen, F2);
    EXPECT_TRUE(clicked().isEmpty());
}

TEST_F(KeysTest, EnterMovesToTheNextFieldAndWrapsWithoutReachingTheField) {
    bool seen = false;
    f->E_KIN_04->onKeyPress = [&](ui::Component*, QChar&) { seen = true; };
    f->E_KIN_04->setFocus();
    // Entering a cover edit hands Enter to the edit; the form's own Enter movement is what is tested.
    gEnterMoves = 1;
    harness().pressKey(Key::Return);
    EXPECT_EQ(focusedName(), "NEN01");
    harness().pressKey(Key::Return);
    EXPECT_EQ(focusedName(), "TUKI01");
    EXPECT_FALSE(seen);
}

TEST_F(KeysTest, EnterReachesTheFieldWhileEnterMovesIsOff) {
    gEnterMoves = 0;
    QChar seen;
    f->NEN01->onKeyPress = [&](ui::Component*, QChar& ch) { seen = ch; };
    harness().pressKey(Key::Return);
    EXPECT_EQ(focusedName(), "NEN01");
    EXPECT_EQ(seen, QChar(13));
}

TEST_F(KeysTest, UpAndDownMoveBetweenFieldsOnlyWhileTheFlagIsSet) {
    harness().pressKey(Key::Down);
    EXPECT_EQ(focusedName(), "TUKI01");
    harness().pressKey(Key::Up);
    harness().pressKey(Key::Up);
    EXPECT_EQ(focusedName(), "E_KIN_04");

    gArrowsMoveFocus = 0;
    int seen = 0;
    f->E_KIN_04->onKeyDown = [&](ui::Component*, int& key, Shift) { seen = key; };
    harness().pressKey(Key::Down);
    EXPECT_EQ(focusedName(), "E_KIN_04");
    EXPECT_EQ(seen, Key::Down);
}

TEST_F(KeysTest, FindJumpWalksTheCoverInItsTabOrderAndWraps) {
    QStringList expected = {"NEN01",        "TUKI01",        "HI01",         "E_TOKUISAKI_NAME",
                            "E_KOUJI_NAME", "E_KOUJI_BASYO", "E_YUKOUKIGEN", "E_EIGYOU",
                            "E_SEKISAN",    "E_KUBUN11",     "E_BIKOU3",     "E_BIKOU4"};
    for (int n : {5, 6, 7, 8, 17, 18, 19, 20, 21, 22, 1, 2, 9, 10, 11, 12, 13, 14, 15, 16, 23, 24, 25, 26})
        expected << QStringLiteral("E_BIKOU%1").arg(n);
    expected << "E_KIN_02"
             << "E_KIN_04"
             << "NEN01";
    QStringList order;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        order << focusedName();
        if (i + 1 < expected.size()) f->Find_jump(true);
    }
    EXPECT_EQ(order, expected);

    f->Find_jump(false);
    EXPECT_EQ(focusedName(), "E_KIN_04");
}

TEST_F(KeysTest, FindJumpSkipsFieldsThatCannotTakeTheFocus) {
    f->E_TOKUISAKI_NAME->setFocus();
    f->E_KOUJI_NAME->setEnabled(false);
    f->E_KOUJI_BASYO->setVisible(false);
    f->Find_jump(true);
    EXPECT_EQ(focusedName(), "E_YUKOUKIGEN");
    f->Find_jump(false);
    EXPECT_EQ(focusedName(), "E_TOKUISAKI_NAME");
}

TEST_F(KeysTest, FindJumpWithoutAnyFieldToTakeTheFocusDoesNothing) {
    f->E_TOKUISAKI_NAME->setFocus();
    f->Pane_01->setEnabled(false);
    const QString left = focusedName();  // where the focus went when the pane was disabled
    f->Find_jump(true);
    EXPECT_EQ(focusedName(), left);
    f->Find_jump(false);
    EXPECT_EQ(focusedName(), left);
}

TEST_F(KeysTest, AKeyPressAsksTheStartedPrintProgramToCloseWithoutWaiting) {
    // A print program that does not end on the request: the key press returns while it still runs.
    ASSERT_EQ(gPrintProcess.start("/bin/sh", {"-c", "trap '' TERM; exec sleep 30"}), os::StartResult::Started);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the trap is set
    harness().keyDown(Key::letter('A'));
    EXPECT_TRUE(gPrintProcess.isRunning());
    ::kill(gPrintProcess.pid(), SIGKILL);
    for (int i = 0; i < 250 && gPrintProcess.isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // One that ends on the request is gone soon after.
    ASSERT_EQ(gPrintProcess.start("/bin/sleep", {"30"}), os::StartResult::Started);
    harness().keyDown(Key::letter('A'));
    for (int i = 0; i < 250 && gPrintProcess.isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(gPrintProcess.isRunning());
}

TEST_F(KeysTest, ACommandThatThrowsIsShownOnceAndTheEditorGoesOn) {
    f->SB03->onClick = [](ui::Component*) { throw std::runtime_error("registration failed"); };
    harness().script().expectError("registration failed");
    harness().keyDown(F3);
    harness().keyUp(F3);
    harness().keyDown(Key::f(5));
    EXPECT_EQ(clicked(), QStringList{"SB05"});
    EXPECT_EQ(harness().driver().errorsShown().size(), 1);
}

// A detail grid (columns NAME01, NAME02, KIN_02) with the focus, on the detail page.
class DetailGridF2Test : public KeysTest {
  protected:
    void SetUp() override {
        KeysTest::SetUp();
        grid = f->DBGrid3;
        grid->columns().clear();
        for (const char* name : {"NAME01", "NAME02", "KIN_02"}) grid->columns().add().setFieldName(name);
        grid->onKeyDown = [this](ui::Component*, int& key, Shift) { gridKeys << QString::number(key); };
        f->PageControl1->setActivePage(f->TabSheet4);
        grid->setFocus();
        harness().trace().clear();
    }
    ui::DbGrid* grid = nullptr;
    QStringList gridKeys;
};

TEST_F(DetailGridF2Test, OnANameColumnClicksSB02WhileItHasACaption) {
    f->SB02->setCaption(QStringLiteral(u"メモ参照"));
    for (int col : {0, 1}) {
        grid->setSelectedIndex(col);
        harness().pressKey(F2);
    }
    EXPECT_EQ(clicked(), (QStringList{"SB02", "SB02"}));
    EXPECT_TRUE(gridKeys.isEmpty());
}

TEST_F(DetailGridF2Test, ReachesTheGridOnOtherColumnsOrWithoutACaption) {
    f->SB02->setCaption(QStringLiteral(u"メモ参照"));
    grid->setSelectedIndex(2);
    harness().pressKey(F2);
    f->SB02->setCaption(QString());
    grid->setSelectedIndex(0);
    harness().pressKey(F2);
    EXPECT_TRUE(clicked().isEmpty());
    EXPECT_EQ(gridKeys, (QStringList{QString::number(F2), QString::number(F2)}));
}

TEST_F(DetailGridF2Test, OtherFunctionKeysStillClickTheirButtons) {
    harness().pressKey(Key::f(6));
    EXPECT_EQ(clicked(), QStringList{"SB06"});
    EXPECT_TRUE(gridKeys.isEmpty());
}

struct F2Row {
    const char* name;
    bool keyRowShown;
    int emptyNameCell;
    int focusedGrid;  // 0 none, 1..3
    const char* field;
    bool sb02CaptionEmpty;
    bool toControl;
};
void PrintTo(const F2Row& r, std::ostream* os) { *os << r.name; }

class F2RuleTest : public ::testing::TestWithParam<F2Row> {};

TEST_P(F2RuleTest, DecidesBetweenTheFocusedControlAndTheButton) {
    const F2Row& r = GetParam();
    std::array<SheetGridState, 3> grids;
    for (int i = 0; i < 3; ++i) grids[i] = {r.focusedGrid == i + 1, QString::fromLatin1(r.field)};
    EXPECT_EQ(f2GoesToControl(r.keyRowShown, r.emptyNameCell, grids, r.sb02CaptionEmpty), r.toControl);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, F2RuleTest,
    ::testing::Values(F2Row{"empty_name_cell_with_the_key_row", true, 1, 3, "NAME01", false, true},
                      F2Row{"empty_name_cell_with_the_shift_row", false, 1, 0, "", false, false},
                      F2Row{"cover_without_grid", true, 0, 0, "", true, false},
                      F2Row{"summary_grid_on_a_price_column", true, 0, 1, "KIN_02", false, true},
                      F2Row{"breakdown_grid_on_a_quantity_column", true, 0, 2, "M_KAZU", false, true},
                      F2Row{"detail_grid_on_name01_with_a_caption", true, 0, 3, "NAME01", false, false},
                      F2Row{"detail_grid_on_name02_with_a_caption", true, 0, 3, "NAME02", false, false},
                      F2Row{"detail_grid_on_name01_without_a_caption", true, 0, 3, "NAME01", true, true},
                      F2Row{"field_names_compare_exactly", true, 0, 3, "name01", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
