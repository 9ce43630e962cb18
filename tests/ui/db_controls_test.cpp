#include <gtest/gtest.h>

#include "db/field.h"
#include "db/table.h"
#include "qt_print.h"
#include "support/temp_database.h"
#include "ui/db_edit.h"
#include "ui/db_navigator.h"
#include "ui/edit.h"
#include "ui/error.h"
#include "ui/form.h"
#include "ui/key.h"
#include "ui/testing/harness.h"
#include "ui/trace.h"

namespace {

using ui::testing::Harness;

class BoundForm : public ui::Form {
  public:
    BoundForm() {
        X = new ui::Edit(this, "X");
        Name = new ui::DbEdit(this, "Name");
        Name->setTop(30);
        Qty = new ui::DbEdit(this, "Qty");
        Qty->setTop(60);
        Nav = new ui::DbNavigator(this, "Nav");
        Nav->setTop(90);
        Name->onChange = [this](ui::Component*) { ui::Trace::note("Name=" + Name->text()); };
    }
    ui::Edit* X;
    ui::DbEdit *Name, *Qty;
    ui::DbNavigator* Nav;
};

// Lines 1 "a", 2 "a", 3 "c" shown in data-bound edits.
class BoundControls : public ::testing::Test {
  protected:
    void SetUp() override {
        t.exec("CREATE TABLE L (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), QTY INTEGER)");
        t.exec({"INSERT INTO L VALUES (1, 'a', 10)", "INSERT INTO L VALUES (2, 'a', 20)",
                "INSERT INTO L VALUES (3, 'c', 30)"});
        table.setTableName("L");
        form = h.createForm<BoundForm>("B");
        form->Name->setDataSource(&source);
        form->Name->setDataField("NAME");
        form->Qty->setDataSource(&source);
        form->Qty->setDataField("QTY");
        form->Nav->setDataSource(&source);
        table.open();
        form->show();
        h.trace().clear();
    }
    testsupport::TempDatabase t;
    db::Table table{&t.db(), &t.tx()};
    db::DataSource source{&table};
    Harness h;
    BoundForm* form = nullptr;
};

struct BoundRow {
    const char* name;
    std::function<void(Harness&, BoundForm&, db::Table&)> act;
    QStringList notes;
};

void PrintTo(const BoundRow& r, std::ostream* os) { *os << r.name; }

class DbEditChanges : public BoundControls, public ::testing::WithParamInterface<BoundRow> {};

TEST_P(DbEditChanges, FireWhenTheShownTextChanges) {
    GetParam().act(h, *form, table);
    EXPECT_EQ(h.trace().entries(), GetParam().notes);
}

const BoundRow kBoundRows[] = {
    {"ScrollToARowWithTheSameValue", [](Harness&, BoundForm&, db::Table& t) { t.next(); }, {}},
    {"ScrollToARowWithAnotherValue",
     [](Harness&, BoundForm&, db::Table& t) { t.last(); },
     {"B.Name.onChange", "Name=c"}},
    {"FieldWrite",
     [](Harness&, BoundForm&, db::Table& t) {
         t.edit();
         t.fieldByName("NAME").setString("b");
     },
     {"B.Name.onChange", "Name=b"}},
    {"Close", [](Harness&, BoundForm&, db::Table& t) { t.close(); }, {"B.Name.onChange", "Name="}},
    {"ControlsDisabledThenEnabled",
     [](Harness&, BoundForm&, db::Table& t) {
         t.disableControls();
         t.last();
         t.first();
         t.last();
         ui::Trace::note("enable");
         t.enableControls();
     },
     {"enable", "B.Name.onChange", "Name=c"}},
    {"ControlsDisabledEnabledOnTheSameText",
     [](Harness&, BoundForm&, db::Table& t) {
         t.disableControls();
         t.last();
         t.first();
         t.enableControls();
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, DbEditChanges, ::testing::ValuesIn(kBoundRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoundControls, TypingEditsTheRowAndLeavingStoresTheText) {
    form->Name->setFocus();
    h.typeText("x");
    EXPECT_EQ(table.state(), db::DatasetState::Edit);
    EXPECT_EQ(table.fieldByName("NAME").asString(), "a");
    form->X->setFocus();
    EXPECT_EQ(table.fieldByName("NAME").asString(), "x");  // entering selected all
    table.post();
    EXPECT_EQ(t.scalar("SELECT NAME FROM L WHERE ID = 1"), "x");
}

TEST_F(BoundControls, AMoveStoresThePendingTextBeforeItPosts) {
    form->Name->setFocus();
    h.typeText("y");
    table.next();
    EXPECT_EQ(t.scalar("SELECT NAME FROM L WHERE ID = 1"), "y");
    EXPECT_EQ(form->Name->text(), "a");
}

TEST_F(BoundControls, AnInvalidNumberKeepsTheFocusWhereItWas) {
    form->Qty->setFocus();
    h.typeText("z");
    EXPECT_THROW(form->X->setFocus(), std::exception);
    EXPECT_EQ(form->activeControl(), form->Qty);
}

TEST_F(BoundControls, TheNavigatorRunsBeforeActionMoveAndClickAndAnAbortCancels) {
    table.afterScroll = [](db::Dataset&) { ui::Trace::note("scrolled"); };
    form->Nav->onBeforeAction = [](ui::Component*, ui::NavButton b) {
        if (b == ui::NavButton::Prior) throw ui::Abort();
    };
    form->Nav->onButtonClick = [](ui::Component*, ui::NavButton) {};
    form->Nav->btnClick(ui::NavButton::Last);
    EXPECT_EQ(table.recNo(), 3);
    EXPECT_THROW(form->Nav->btnClick(ui::NavButton::Prior), ui::Abort);
    EXPECT_EQ(table.recNo(), 3);
    EXPECT_EQ(h.trace().entries(), QStringList({"B.Nav.onBeforeAction", "B.Name.onChange", "Name=c",
                                                "scrolled", "B.Nav.onButtonClick", "B.Nav.onBeforeAction"}));
}

}  // namespace
