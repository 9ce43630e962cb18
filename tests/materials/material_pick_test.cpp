// What the material picker's OK hands to the editor: the pick globals, the next context and BUSAI_SEL.
#include <gtest/gtest.h>

#include "material_fixture.h"
#include "materials/material_globals.h"
#include "sheets/sheet_globals.h"

namespace {

using Pick = MaterialFixture;

TEST_F(Pick, OneMaterialByEnterGivesItsPricesAsTextsAndOneRowWithItsSupplierAndDigits) {
    setShared({"delete from MAS_BUZAI"});
    addMaterials({{9, "1", "1", QStringLiteral(u"鋼管"), "", "1234.5", "", "12", "2"}});
    EXPECT_EQ(pick(1, 1,
                   [&](TForm_bu_sel&) {
                       press(ui::Key::Down);  // to Edit1
                       press(ui::Key::Down);  // to the materials
                       press(ui::Key::Return);
                   }),
              1);
    EXPECT_EQ(gMaterialPickKind, 2);
    EXPECT_EQ(gPickedPrice, "1234.50");
    EXPECT_EQ(gPickedCost, "0.00");
    EXPECT_EQ(gPickedName, QStringLiteral(u"鋼管"));
    EXPECT_EQ(gPickedUnit, "m");
    EXPECT_EQ(gPickedSupplierCode, "12");
    EXPECT_EQ(gPickedSupplierName, QStringLiteral(u"㈱ABC"));
    EXPECT_EQ(gPickedLargeCode, 1);
    EXPECT_EQ(gPickedMiddleCode, 1);
    EXPECT_EQ(handOver("CNT || '|' || BS_KUBUN || '|' || NAME01 || '|' || coalesce(NAME02, 'null') || '|' || TAN "
                       "|| '|' || coalesce(KIN_01, 'null') || '|' || KAMOKU || '|' || S_CD || '|' || S_NAME || "
                       "'|' || KETA"),
              QStringList({QStringLiteral(u"1|9|鋼管|null|m|null|0|12|㈱ABC|2")}));
    EXPECT_EQ(handOver("KIN_02"), QStringList({"1234.5"}));
}

TEST_F(Pick, MarkedMaterialsAreNumberedTopToBottomWithoutDigitsWhateverOrderTheyWereMarkedIn) {
    EXPECT_EQ(pick(1, 1,
                   [&](TForm_bu_sel& p) {
                       ui::DbGrid& g = *p.DBGrid3;
                       ASSERT_EQ(listedNames().size(), 3);
                       harness().clickCell(g, 2, 0);
                       harness().clickCell(g, 1, 0, ui::Shift::Ctrl);
                       harness().clickCell(g, 0, 0, ui::Shift::Ctrl);
                       ASSERT_EQ(g.selectedRows().count(), 3);
                       harness().click(*p.BitBtn2);
                   }),
              1);
    EXPECT_EQ(handOver("CNT || ' ' || NAME01 || ' ' || coalesce(KETA, 'null')"),
              QStringList({QStringLiteral(u"1 諸経費 null"), QStringLiteral(u"2 枠組足場 null"),
                           QStringLiteral(u"3 単管 null")}));
    // The globals describe the row the cursor stood on: the one clicked last.
    EXPECT_EQ(gPickedName, QStringLiteral(u"諸経費"));
    EXPECT_EQ(gPickedSupplierName, "");
    EXPECT_TRUE(picker().DBGrid3->selectedRows().count() == 0);
}

TEST_F(Pick, AMaterialWithoutSupplierAfterOneWithGivesNoSupplierName) {
    pick(2, 1, [&](TForm_bu_sel&) {
        press(ui::Key::Down);
        press(ui::Key::Down);
        press(ui::Key::Down);  // 塩ビ管, after 諸経費
        press(ui::Key::Return);
    });
    ASSERT_EQ(gPickedSupplierName, QStringLiteral(u"㈱ABC"));
    pick(1, 1, [&](TForm_bu_sel&) {
        press(ui::Key::Down);
        press(ui::Key::Down);
        press(ui::Key::Return);  // 諸経費
    });
    EXPECT_EQ(gPickedName, QStringLiteral(u"諸経費"));
    EXPECT_EQ(gPickedSupplierCode, "");
    EXPECT_EQ(gPickedSupplierName, "");
    EXPECT_EQ(gPickedPrice, "0.00");
    EXPECT_EQ(handOver("coalesce(S_NAME, 'null') || ' ' || coalesce(S_CD, 'null')"), QStringList({"null null"}));
}

TEST_F(Pick, SelectAllAtTheLargeLevelSkipsNamelessRowsButKeepsTheirNumbers) {
    setShared({"delete from MAS_KOUSYU_01",
               "insert into MAS_KOUSYU_01 (BL_KUBUN, NAME01, CNT) values (1, 'A', 1)",
               "insert into MAS_KOUSYU_01 (BL_KUBUN, NAME01, CNT) values (2, 'B', 2)",
               "insert into MAS_KOUSYU_01 (BL_KUBUN, NAME01, CNT) values (3, null, 3)",
               "insert into MAS_KOUSYU_01 (BL_KUBUN, NAME01, CNT) values (4, 'D', 4)",
               "insert into MAS_KOUSYU_01 (BL_KUBUN, NAME01, CNT) values (5, 'E', 5)"});
    EXPECT_EQ(pick(0, 0, [&](TForm_bu_sel& p) { harness().click(*p.BitBtn6); }), 1);
    EXPECT_EQ(handOver("CNT || ' ' || BL_KUBUN || ' ' || BM_KUBUN || ' ' || NAME01"),
              QStringList({"1 1 0 A", "2 2 0 B", "4 4 0 D", "5 5 0 E"}));
    EXPECT_EQ(gMaterialPickKind, 1);
    EXPECT_EQ(gPickedLargeCode, 5);  // the row current when OK ran: the last one
}

TEST_F(Pick, MarkedMiddleWorkTypesAreNumberedTopToBottom) {
    setShared({"insert into MAS_KOUSYU_02 (BL_KUBUN, BM_KUBUN, NAME01, CNT) values (1, 3, 'C', 5)"});
    pick(1, 0, [&](TForm_bu_sel& p) {
        ui::DbGrid& g = *p.DBGrid2;
        harness().clickCell(g, 2, 0);
        harness().clickCell(g, 0, 0, ui::Shift::Ctrl);
        harness().clickCell(g, 1, 0, ui::Shift::Ctrl);
        harness().click(*p.BitBtn2);
    });
    EXPECT_EQ(handOver("CNT || ' ' || BL_KUBUN || ' ' || BM_KUBUN || ' ' || BS_KUBUN || ' ' || NAME01"),
              QStringList({QStringLiteral(u"1 1 1 0 足場"), QStringLiteral(u"2 1 2 0 養生"), "3 1 3 0 C"}));
    EXPECT_EQ(gMaterialPickKind, 3);
    EXPECT_EQ(gContextLargeCode, 1);
}

TEST_F(Pick, ACategoryRowWithoutANameWritesNoRowButStillSetsTheKindAndTheContext) {
    setShared({"update MAS_KOUSYU_01 set NAME01 = null where BL_KUBUN = 2"});
    gContextLargeCode = 5;
    EXPECT_EQ(pick(0, 0,
                   [&](TForm_bu_sel&) {
                       press(ui::Key::Down);
                       press(ui::Key::Return);
                   }),
              1);
    EXPECT_EQ(handOver("CNT"), QStringList());
    EXPECT_EQ(gMaterialPickKind, 1);
    EXPECT_EQ(gPickedLargeCode, 2);
    EXPECT_EQ(gContextLargeCode, 0);
}

TEST_F(Pick, ASupplierNameLongerThanItsHandOverColumnIsCutToIt) {
    const QString name = QString(30, QChar(u'商'));
    setShared({QStringLiteral("update MAS_SIIRE set T_NAME03 = '%1'").arg(name)});
    EXPECT_EQ(pick(1, 1,
                   [&](TForm_bu_sel&) {
                       press(ui::Key::Down);
                       press(ui::Key::Down);
                       press(ui::Key::Down);
                       press(ui::Key::Return);  // 枠組足場 of supplier 12
                   }),
              1);
    EXPECT_EQ(gPickedSupplierName, name);
    EXPECT_EQ(handOver("S_NAME"), QStringList({QString(20, QChar(u'商'))}));
}

// An OK with nothing to pick ends as cancelled and leaves every answer as it was.
TEST_F(Pick, NothingToPickEndsAsCancelledAndKeepsTheAnswers) {
    pick(1, 1, [&](TForm_bu_sel&) {
        press(ui::Key::Down);
        press(ui::Key::Down);
        press(ui::Key::Down);
        press(ui::Key::Return);  // 枠組足場
    });
    ASSERT_EQ(gPickedName, QStringLiteral(u"枠組足場"));
    setShared({"delete from MAS_BUZAI"});
    EXPECT_EQ(pick(1, 1, [&](TForm_bu_sel& p) { harness().click(*p.BitBtn2); }), 2);
    EXPECT_EQ(pick(1, 1,
                   [&](TForm_bu_sel& p) {
                       p.DBGrid3->setFocus();
                       press(ui::Key::Return);  // a Return on an empty list does nothing
                       EXPECT_EQ(p.modalResult(), 0);
                       harness().click(*p.BitBtn2);
                   }),
              2);
    setShared({"delete from MAS_KOUSYU_01"});
    EXPECT_EQ(pick(0, 0, [&](TForm_bu_sel& p) { harness().click(*p.BitBtn2); }), 2);
    EXPECT_EQ(gPickedName, QStringLiteral(u"枠組足場"));
    EXPECT_EQ(gMaterialPickKind, 2);
    EXPECT_EQ(gPickedPrice, "650.00");
}

TEST_F(Pick, AMaterialWithoutNameOrSpecificationIsNotPickedByEnterOrDoubleClick) {
    setShared({"delete from MAS_BUZAI"});
    addMaterials({{1, "1", "1", "", "", "10"}});
    setShared({"update MAS_BUZAI set NAME01 = '', NAME02 = ''"});
    pick(1, 1, [&](TForm_bu_sel& p) {
        ASSERT_EQ(listedNames(), QStringList({""}));
        p.DBGrid3->setFocus();
        press(ui::Key::Return);
        harness().doubleClickCell(*p.DBGrid3, 0, 0);
        EXPECT_EQ(p.modalResult(), 0);
        press(ui::Key::Escape);
    });
    EXPECT_EQ(gMaterialPickKind, 0);
}

}  // namespace
