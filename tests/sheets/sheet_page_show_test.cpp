#include "app/form1.h"
#include "db/table.h"
#include "sheet_editor.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/subtotal_rows.h"

namespace {

using namespace Qt::StringLiterals;
using sheettest::Row;
using sheettest::SheetEditor;
using sheettest::WriteBacks;

QStringList names(db::Table& t) {
    QStringList out;
    sheettest::eachRow(t, [&](db::Dataset& r) { out << r.fieldByName("NAME01").asString(); });
    return out;
}

TEST_F(SheetEditor, TabsWalkTheLevelsAndWriteEachSheetBackOnce) {
    addEstimate();
    clickTab(form->TabSheet2);
    EXPECT_EQ(names(*dm->IBT_01), QStringList({u"外構工事"_s, u"内装工事"_s,
                                               QString::fromUtf8(sheets::kSubtotalName1), u"複合単価"_s}));
    EXPECT_EQ(gActiveSheet, 1);
    EXPECT_TRUE(form->DBGrid1->focused());
    EXPECT_EQ(form->DBGrid1->selectedIndex(), 1);
    EXPECT_EQ(form->E_KIN_MITU1->text(), "98,234");
    EXPECT_EQ(writeBacks, WriteBacks{});

    clickTab(form->TabSheet3);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"土工事"_s, u"舗装工事"_s}));
    EXPECT_EQ(writeBacks, (WriteBacks{1, 0, 0}));
    EXPECT_EQ(gActiveSheet, 2);
    EXPECT_TRUE(form->DBGrid2->focused());
    EXPECT_FALSE(dm->IBT_03->active());

    clickTab(form->TabSheet4);
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"掘削"_s, u"残土処分"_s}));
    EXPECT_EQ(writeBacks, (WriteBacks{1, 1, 0}));
    EXPECT_EQ(gActiveSheet, 3);
    EXPECT_TRUE(form->DBGrid3->focused());
    EXPECT_EQ(form->DBGrid3->selectedIndex(), 1);
    EXPECT_EQ(form->E_KIN_MITU3->text(), "25,000");

    clickTab(form->TabSheet3);
    EXPECT_EQ(writeBacks, (WriteBacks{1, 1, 1}));
    EXPECT_EQ(dm->IBT_02->recNo(), 1);
    clickTab(form->TabSheet2);
    EXPECT_EQ(writeBacks, (WriteBacks{1, 2, 1}));
    EXPECT_EQ(gActiveSheet, 1);
    EXPECT_FALSE(dm->IBT_02->active());
    EXPECT_EQ(gNoRecalc, 0);
    EXPECT_EQ(gForceSheetCalc, 0);
}

}  // namespace
