// The account-item and unit pickers and, through them, what every pick list shares: the wheel hook, the
// start row, the column widths, the placement and the ways a showing ends.
#include <gtest/gtest.h>

#include <QCursor>
#include <QScrollBar>
#include <QTableView>

#include "db/query.h"
#include "db/table.h"
#include "lookup_fixture.h"
#include "lookups/account_unit_pickers.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "sheets/dm2.h"
#include "ui/application.h"

namespace {

class AccountUnit : public LookupFixture {
  protected:
    void accounts(const QStringList& codes) {
        QStringList rows{"delete from LOOK_KAMOKU"};
        for (const QString& c : codes)
            rows << QStringLiteral("insert into LOOK_KAMOKU (CD, NAME) values (%1, 'A%1')").arg(c);
        setShared(rows);
    }
    void units(int n) {
        QStringList rows{"delete from LOOK_TANI"};
        for (int i = 1; i <= n; ++i)
            rows << QStringLiteral("insert into LOOK_TANI (CD, NAME) values (%1, 'u%1')").arg(i);
        setShared(rows);
    }
    int showAccounts(const std::function<void()>& drive) {
        harness().script().expectForm("kamoku_sen", [&](ui::Form&) { drive(); });
        return kamoku_sen->showModal();
    }
    int showUnits(const std::function<void()>& drive) {
        harness().script().expectForm("Form_tani_sel", [&](ui::Form&) { drive(); });
        return Form_tani_sel->showModal();
    }
    int accountRow() { return kamoku_sen->IBQuery1->fieldByName("CD").wholeNumber(); }
    int unitRow() { return Form_tani_sel->IBQuery1->fieldByName("CD").wholeNumber(); }
};

TEST_F(AccountUnit, AnEmptyAccountTableIsSeededOnceAndListsTheFiveItemsFrom101) {
    accounts({});
    QStringList listed;
    EXPECT_EQ(showAccounts([&] {
                  EXPECT_EQ(accountRow(), 101);
                  EXPECT_EQ(focusedName(), "DBGrid1");
                  press(ui::Key::Escape);
              }),
              2);
    EXPECT_EQ(sharedColumn("select CD || ' ' || NAME from LOOK_KAMOKU order by CD"),
              QStringList({QStringLiteral(u"101 材料費"), QStringLiteral(u"201 労務費"),
                           QStringLiteral(u"301 外注費"), QStringLiteral(u"401 経　費"),
                           QStringLiteral(u"501 その他")}));

    // A table holding any row, even one that is no seed, stays as it is.
    accounts({"7"});
    showAccounts([&] { press(ui::Key::Escape); });
    EXPECT_EQ(sharedColumn("select CD from LOOK_KAMOKU"), QStringList({"7"}));
}

struct StartRow {
    const char* name;
    int remembered;
    int expected;
};
void PrintTo(const StartRow& r, std::ostream* os) { *os << r.name; }

class AccountStartRow : public AccountUnit, public ::testing::WithParamInterface<StartRow> {};

TEST_P(AccountStartRow, StartsOnTheFirstCodeNotBelowTheLastPick) {
    accounts({"101", "201", "301"});
    gAccountCode = GetParam().remembered;
    showAccounts([&] {
        EXPECT_EQ(accountRow(), GetParam().expected);
        press(ui::Key::Escape);
    });
    EXPECT_EQ(gAccountCode, GetParam().remembered);
}

INSTANTIATE_TEST_SUITE_P(Codes, AccountStartRow,
                         ::testing::Values(StartRow{"none_remembered", 0, 101},
                                           StartRow{"between_codes_takes_the_next", 250, 301},
                                           StartRow{"an_existing_code", 201, 201},
                                           StartRow{"beyond_every_code_takes_the_last", 999, 301}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountUnit, AnyTypedCharacterPicksTheCurrentAccountAndTheCallerGetsItsCodeAndName) {
    accounts({"101", "201", "301"});
    EXPECT_EQ(showAccounts([&] {
                  press(ui::Key::Down);
                  type("x");
              }),
              1);
    EXPECT_EQ(gAccountCode, 201);
    EXPECT_EQ(gAccountName, "A201");
    // The next showing starts there.
    EXPECT_EQ(showAccounts([&] {
                  EXPECT_EQ(accountRow(), 201);
                  press(ui::Key::Return);
              }),
              1);
    EXPECT_EQ(gAccountCode, 201);
}

// Every way a showing ends, on both pickers: OK, Enter and a double-click pick (1), Cancel, Escape and the
// close box do not (2) and leave the answer as it was.
enum class Way { OkButton, Enter, DoubleClick, CancelButton, Escape, CloseBox };
struct Ending {
    const char* name;
    Way way;
    int result;
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class Endings : public AccountUnit, public ::testing::WithParamInterface<Ending> {
  protected:
    void end(ui::Form& f, ui::DbGrid& grid, ui::Button& ok, ui::Button& cancel) {
        switch (GetParam().way) {
            case Way::OkButton:
                harness().click(ok);
                break;
            case Way::Enter:
                press(ui::Key::Return);
                break;
            case Way::DoubleClick:
                harness().doubleClickCell(grid, 1, 0);
                break;
            case Way::CancelButton:
                harness().click(cancel);
                break;
            case Way::Escape:
                press(ui::Key::Escape);
                break;
            case Way::CloseBox:
                harness().closeBox(f);
                break;
        }
    }
};

TEST_P(Endings, PickWithOneAndLeaveWithTwo) {
    const Ending& e = GetParam();
    accounts({"101", "201"});
    units(2);
    gAccountName = "before";
    gUnitName = "before";
    const bool picks = e.result == 1;
    EXPECT_EQ(showAccounts([&] {
                  press(ui::Key::Down);
                  end(*kamoku_sen, *kamoku_sen->DBGrid1, *kamoku_sen->BitBtn1, *kamoku_sen->BitBtn2);
              }),
              e.result);
    EXPECT_EQ(gAccountName, picks ? "A201" : "before");
    EXPECT_EQ(showUnits([&] {
                  press(ui::Key::Down);
                  end(*Form_tani_sel, *Form_tani_sel->DBGrid1, *Form_tani_sel->BitBtn1,
                      *Form_tani_sel->BitBtn2);
              }),
              e.result);
    EXPECT_EQ(gUnitName, picks ? "u2" : "before");
    EXPECT_EQ(gUnitCode, 2);  // the unit picker records its row at every close
}

INSTANTIATE_TEST_SUITE_P(Ways, Endings,
                         ::testing::Values(Ending{"ok_button", Way::OkButton, 1},
                                           Ending{"enter", Way::Enter, 1},
                                           Ending{"double_click_on_a_row", Way::DoubleClick, 1},
                                           Ending{"cancel_button", Way::CancelButton, 2},
                                           Ending{"escape", Way::Escape, 2},
                                           Ending{"close_box", Way::CloseBox, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountUnit, OtherKeysDoNotCloseTheUnitPickerAndCancelKeepsTheUnitButMovesTheStartRow) {
    units(4);
    EXPECT_EQ(showUnits([&] {
                  press(ui::Key::Down);
                  type("a");
                  EXPECT_TRUE(Form_tani_sel->visible());
                  press(ui::Key::Return);
              }),
              1);
    EXPECT_EQ(gUnitName, "u2");
    EXPECT_EQ(showUnits([&] {
                  EXPECT_EQ(unitRow(), 2);
                  press(ui::Key::Down);
                  press(ui::Key::Escape);
              }),
              2);
    EXPECT_EQ(gUnitName, "u2");
    EXPECT_EQ(gUnitCode, 3);
    showUnits([&] {
        EXPECT_EQ(unitRow(), 3);
        press(ui::Key::Escape);
    });
}

TEST_F(AccountUnit, OkOnAnEmptyListEndsAsCancelledAndKeepsEveryAnswer) {
    units(3);
    showUnits([&] {
        press(ui::Key::Down);
        press(ui::Key::Return);
    });
    ASSERT_EQ(gUnitName, "u2");
    units(0);
    EXPECT_EQ(showUnits([&] { press(ui::Key::Return); }), 2);
    EXPECT_EQ(gUnitName, "u2");
    EXPECT_EQ(gUnitCode, 2);
    EXPECT_EQ(showUnits([&] { harness().click(*Form_tani_sel->BitBtn1); }), 2);
    EXPECT_EQ(gUnitCode, 2);
}

TEST_F(AccountUnit, TheListsFillTheirGridsWithoutAHorizontalScrollBar) {
    accounts({"101"});
    units(1);
    showAccounts([&] {
        ui::DbGrid& g = *kamoku_sen->DBGrid1;
        EXPECT_EQ(kamoku_sen->width(), 216);
        EXPECT_EQ(g.columns()[0].width(), 40);
        EXPECT_EQ(g.columns()[1].width(), g.width() - 40 - 21);
        press(ui::Key::Escape);
    });
    showUnits([&] {
        ui::DbGrid& g = *Form_tani_sel->DBGrid1;
        // Fitted to the 120-pixel list before the form is laid out again at 132.
        EXPECT_EQ(Form_tani_sel->width(), 132);
        EXPECT_EQ(g.columns()[0].width(), 100);
        EXPECT_LT(g.columns()[0].width(), g.width());
        press(ui::Key::Escape);
    });
}

struct UnitPlace {
    const char* name;
    int top;
    int expectedTop;
};
void PrintTo(const UnitPlace& r, std::ostream* os) { *os << r.name; }

class UnitPlacement : public AccountUnit, public ::testing::WithParamInterface<UnitPlace> {};

// The editor spans 50..850; the picker is 490 + 39 pixels high.
TEST_P(UnitPlacement, StaysInsideTheEditorWindow) {
    units(1);
    Form_tani_sel->setTop(GetParam().top);
    showUnits([&] {
        EXPECT_EQ(Form_tani_sel->top(), GetParam().expectedTop);
        press(ui::Key::Escape);
    });
}

INSTANTIATE_TEST_SUITE_P(Tops, UnitPlacement,
                         ::testing::Values(UnitPlace{"inside_stays", 200, 200},
                                           UnitPlace{"top_zero_goes_below_the_editor_top", 0, 100},
                                           UnitPlace{"reaching_below_meets_the_bottom_edge", 500, 850 - 529}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountUnit, APickerTallerThanTheRoomAboveTheEditorBottomGoesToTen) {
    units(1);
    form().setBounds(100, 50, 1200, 400);
    Form_tani_sel->setTop(300);
    showUnits([&] {
        EXPECT_EQ(Form_tani_sel->top(), 10);
        press(ui::Key::Escape);
    });
}

TEST_F(AccountUnit, TheWheelStepsTheUnitListOneRowPerNotchAndLeavesOtherGridsTheirOwnScrolling) {
    units(5);
    showUnits([&] {
        ui::DbGrid& g = *Form_tani_sel->DBGrid1;
        harness().wheel(g, -1);  // towards the user
        EXPECT_EQ(unitRow(), 2);
        harness().wheel(g, -2);
        EXPECT_EQ(unitRow(), 4);
        harness().wheel(g, 1);
        EXPECT_EQ(unitRow(), 3);
        harness().wheel(g, -5);  // at the end it stays there
        EXPECT_EQ(unitRow(), 5);
        press(ui::Key::Escape);
    });

    // The hook stays installed; the editor's detail grid still moves by its own wheel handling.
    runLocal({"insert into M_2W (CNT, L_KUBUN, M_KUBUN, S_KUBUN, NAME01) values (1, 1, 0, 0, 'S')",
              "insert into M_2W (CNT, L_KUBUN, M_KUBUN, S_KUBUN, NAME01) values (1, 1, 1, 0, 'B')",
              "insert into M_2W3 (CNT, L_KUBUN, M_KUBUN, NAME01) values (1, 1, 1, 'a')",
              "insert into M_2W3 (CNT, L_KUBUN, M_KUBUN, NAME01) values (2, 1, 1, 'b')",
              "insert into M_2W3 (CNT, L_KUBUN, M_KUBUN, NAME01) values (3, 1, 1, 'c')"});
    DM2->IBT_03->open();
    form().TabSheet1->onHide = nullptr;  // the sheets' page handlers are not under test here
    form().TabSheet4->onShow = nullptr;
    form().show();
    form().PageControl1->setActivePage(form().TabSheet4);
    form().Memo3->hide();  // the notes lie over the middle of a grid as wide as the page's controls need
    ui::DbGrid& detail = *form().sheetGrid(3);
    ASSERT_EQ(detail.dataset(), DM2->IBT_03);
    harness().wheel(detail, -1);
    EXPECT_EQ(DM2->IBT_03->recNo(), 2);
    harness().wheel(detail, 1);
    EXPECT_EQ(DM2->IBT_03->recNo(), 1);
    DM2->IBT_03->close();
}

TEST_F(AccountUnit, TheLineWheelScrollsTheViewALineAndLeavesTheCurrentRow) {
    units(60);
    showUnits([&] {
        ui::DbGrid& g = *Form_tani_sel->DBGrid1;
        lookups::installLineWheel(g);
        Form_tani_sel->IBQuery1->last();  // every row fetched, so the view can scroll
        Form_tani_sel->IBQuery1->first();
        QScrollBar* bar = static_cast<QTableView*>(g.widget())->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 2);
        const int before = bar->value();
        harness().wheel(g, -2);
        EXPECT_EQ(bar->value(), before + 2 * bar->singleStep());
        harness().wheel(g, 1);
        EXPECT_EQ(bar->value(), before + bar->singleStep());
        EXPECT_EQ(unitRow(), 1);
        press(ui::Key::Escape);
    });
}

TEST_F(AccountUnit, ALostSharedConnectionIsBuiltAgainAtShow) {
    units(2);
    accounts({});
    form().IBDatabase1->disconnect();
    EXPECT_EQ(showUnits([&] {
                  EXPECT_EQ(unitRow(), 1);
                  press(ui::Key::Return);
              }),
              1);
    EXPECT_EQ(gUnitName, "u1");
    form().IBDatabase1->disconnect();
    EXPECT_EQ(showAccounts([&] { press(ui::Key::Return); }), 1);
    EXPECT_EQ(gAccountCode, 101);
}

// ---------------------------------------------------------------------------------------------------------
// Frame helpers on their own.

struct TextStart {
    const char* name;
    const char* code;
    int expected;
};
void PrintTo(const TextStart& r, std::ostream* os) { *os << r.name; }

class TextCodeStart : public AccountUnit, public ::testing::WithParamInterface<TextStart> {};

TEST_P(TextCodeStart, AppliesOnlyToATextSortingAfterZero) {
    setShared({"delete from LOOK_TANI", "insert into LOOK_TANI (CD, NAME) values (2, 'a')",
               "insert into LOOK_TANI (CD, NAME) values (5, 'b')",
               "insert into LOOK_TANI (CD, NAME) values (12, 'c')"});
    db::Query list(form().IBDatabase1, form().IBTransaction1);
    list.sql().setText("select CD from LOOK_TANI order by CD");
    list.open();
    list.last();  // the rule starts from the first row, wherever the cursor was
    if (QString(GetParam().code) == "-") list.first();
    lookups::startAtTextCode(list, "CD", QString::fromLatin1(GetParam().code));
    EXPECT_EQ(list.fieldByName("CD").wholeNumber(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, TextCodeStart,
                         ::testing::Values(TextStart{"empty_leaves_the_cursor", "", 12},
                                           TextStart{"zero_leaves_the_cursor", "0", 12},
                                           TextStart{"compared_as_numbers_not_as_text", "3", 5},
                                           TextStart{"equal_code", "12", 12},
                                           TextStart{"beyond_every_code_takes_the_last", "99", 12},
                                           TextStart{"below_every_code_takes_the_first", "1", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MousePlace {
    const char* name;
    lookups::AtMouse where;
    int left, top;  // for the pointer at (600, 500) and a 216 x 377 dialog
};
void PrintTo(const MousePlace& r, std::ostream* os) { *os << r.name; }

class AtTheMouse : public AccountUnit, public ::testing::WithParamInterface<MousePlace> {};

TEST_P(AtTheMouse, PlacesTheDialogByThePointer) {
    QCursor::setPos(600, 500);
    ASSERT_EQ(ui::Screen::instance().cursorPos(), QPoint(600, 500));
    kamoku_sen->setBounds(0, 0, 216, 377);
    lookups::placeAtMouse(*kamoku_sen, GetParam().where);
    EXPECT_EQ(kamoku_sen->left(), GetParam().left);
    EXPECT_EQ(kamoku_sen->top(), GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, AtTheMouse,
    ::testing::Values(MousePlace{"right_of_the_pointer", lookups::AtMouse::Right, 600, 460},
                      MousePlace{"left_of_the_pointer", lookups::AtMouse::Left, 600 - 216, 460},
                      MousePlace{"bottom_right_corner_at_it", lookups::AtMouse::BottomRightCorner, 600 - 216,
                                 500 - 377}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
