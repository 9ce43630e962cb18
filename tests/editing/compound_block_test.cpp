// Shift+F1 "歩掛登録" on the breakdown and detail sheets: the lines shown under a compound line (KAMOKU 777)
// replace its block in the labour-rate master, with the header totals, as one write.
#include <gtest/gtest.h>

#include "common/testing/message_script.h"
#include "db/query.h"
#include "editing_fixture.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "support/rows.h"

namespace editingtest {
namespace {

using namespace Qt::StringLiterals;
using common::testing::expectMessage;

const QString kQuestion = u"指定区分の歩掛マスターを登録しますか？"_s;

class CompoundBlock : public EditingFixture {
  protected:
    void SetUp() override {
        withMaterialPicker = true;  // the shared database from the program's schema
        EditingFixture::SetUp();
        shared({"delete from MAS_SIAGE01", "delete from MAS_SIAGE02",
                "insert into MAS_SIAGE01 (BUI, BANGOU, KIN_01, KIN_02) values (12, 3, 1, 2)",
                "insert into MAS_SIAGE01 (BUI, BANGOU, KIN_01, KIN_02) values (12, 4, 5, 6)",
                u"insert into MAS_SIAGE02 (CNT, BUI, BANGOU, NAME_01, KIN_03) values (1, 12, 3, '旧A', 10)"_s,
                u"insert into MAS_SIAGE02 (CNT, BUI, BANGOU, NAME_01, KIN_03) values (2, 12, 3, '旧B', 20)"_s,
                u"insert into MAS_SIAGE02 (CNT, BUI, BANGOU, NAME_01, KIN_03) values (1, 12, 4, '別', 30)"_s});
        // The compound summary line 12/3 with three breakdown lines, the second without names; a detail
        // compound line under the breakdown line of summary 2.
        const QString c = "CNT,L_KUBUN,M_KUBUN,S_KUBUN,BM_KUBUN,BS_KUBUN,KAMOKU,NAME01,NAME02,TAN,M_KAZU,KIN_01,KIN_02";
        addLines(c, {u"1,1,0,0,12,3,777,'複合A',null,'m2',1,0,0"_s, u"1,1,1,0,5,1,101,'塗装','2回','m2',1.5,250,333"_s,
                     u"2,1,2,0,5,2,101,null,null,null,3,10,10"_s,
                     u"3,1,3,0,5,3,101,'下地',null,'m2',1.23456,100,200"_s,
                     u"2,2,0,0,0,0,9999,'工事',null,'式',1,0,0"_s, u"1,2,1,0,12,4,777,'複合B',null,'式',1,0,0"_s,
                     u"1,2,1,1,0,0,101,'仕上',null,'m',4,25,40"_s});
    }
    void addLines(const QString& columns, const QStringList& values) {
        for (const QString& v : values) exec("insert into M_2W (" + columns + ") values (" + v + ")");
    }
    void shared(const QStringList& statements) {
        db::Query q(form->IBDatabase1, form->IBTransaction1);
        for (const QString& s : statements) {
            q.sql().setText(s);
            q.execSQL();
        }
        q.sql().setText("COMMIT");
        q.execSQL();
    }
    QStringList sharedColumn(const QString& select) {
        form->IBTransaction1->setActive(false);
        form->IBTransaction1->setActive(true);
        QStringList out;
        for (const Row& r : testsupport::readRows(*form->IBDatabase1, *form->IBTransaction1, select))
            out << r.begin()->second;
        return out;
    }
    QStringList block(int bui, int bangou) {
        return sharedColumn(QStringLiteral("select CNT || ' ' || NAME_01 || ' ' || coalesce(NAME_02, '-') || ' ' || "
                                           "KAMOKU || ' ' || cast(KIN_01 as integer) || ' ' || cast(KIN_02 as integer) "
                                           "|| ' ' || cast(KIN_03 as integer) || ' ' || cast(KIN_04 as integer) || ' ' "
                                           "|| cast(TAN_SUU * 10000 as integer) || ' ' || TAN from MAS_SIAGE02 "
                                           "where BUI=%1 and BANGOU=%2 order by CNT")
                                .arg(bui)
                                .arg(bangou));
    }
    QStringList oldBlock(int bui, int bangou) {
        return sharedColumn(QStringLiteral("select CNT || ' ' || NAME_01 from MAS_SIAGE02 where BUI=%1 and BANGOU=%2 "
                                           "order by CNT")
                                .arg(bui)
                                .arg(bangou));
    }
    QStringList totals() {
        return sharedColumn("select BUI || '/' || BANGOU || ' ' || cast(KIN_01 as integer) || ' ' || "
                            "cast(KIN_02 as integer) from MAS_SIAGE01 order by BUI, BANGOU");
    }
    // The breakdown sheet of summary line 1 shown, its first breakdown line current.
    void showCompoundBreakdown() {
        showSheet(1);
        placeCursor(1, 1, "NAME01");
        showSheet(2);
        ASSERT_EQ(form->SBS_01->caption(), u"歩掛登録"_s);
    }
};

TEST_F(CompoundBlock, YesReplacesTheBlockByTheNamedLinesAndWritesTheTotals) {
    showCompoundBreakdown();
    expectMessage(harness().script(), u"複合A"_s, 1);
    expectMessage(harness().script(), u"登録しました。"_s, 1);
    pressShifted(1);
    EXPECT_EQ(block(12, 3), QStringList({u"1 塗装 2回 101 250 333 375 499 15000 m2"_s,
                                         // 1.23456 → 1.2346; 123.456 and 246.912 cut to whole yen
                                         u"2 下地 - 101 100 200 123 246 12346 m2"_s}));
    EXPECT_EQ(oldBlock(12, 4), QStringList({u"1 別"_s}));
    EXPECT_EQ(totals(), QStringList({"12/3 498 745", "12/4 5 6"}));
    EXPECT_TRUE(form->ToolBar3->visible());
    EXPECT_FALSE(form->ToolBar1->visible());
}

TEST_F(CompoundBlock, NoLeavesBothTablesAsTheyWere) {
    showCompoundBreakdown();
    expectMessage(harness().script(), kQuestion, 2);
    pressShifted(1);
    EXPECT_EQ(oldBlock(12, 3), QStringList({u"1 旧A"_s, u"2 旧B"_s}));
    EXPECT_EQ(totals(), QStringList({"12/3 1 2", "12/4 5 6"}));
}

TEST_F(CompoundBlock, OnTheDetailSheetTheBreakdownLineIsTheParent) {
    // A breakdown line's BS_KUBUN is its position on the sheet: the block is 12/1.
    shared({"insert into MAS_SIAGE01 (BUI, BANGOU, KIN_01, KIN_02) values (12, 1, 0, 0)"});
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    showSheet(2);
    placeCursor(2, 1, "NAME01");
    showSheet(3);
    ASSERT_EQ(form->SBS_01->caption(), u"歩掛登録"_s);
    expectMessage(harness().script(), u"複合B"_s, 1);
    expectMessage(harness().script(), u"登録しました。"_s, 1);
    pressShifted(1);
    EXPECT_EQ(block(12, 1), QStringList({u"1 仕上 - 101 25 40 100 160 40000 m"_s}));
    EXPECT_EQ(totals(), QStringList({"12/1 100 160", "12/3 1 2", "12/4 5 6"}));
}

TEST_F(CompoundBlock, AFailureAfterTheDeletionLeavesTheOldBlockAndTotals) {
    shared({u"alter table MAS_SIAGE02 add constraint NO_UNDERCOAT check (NAME_01 <> '下地')"_s});
    showCompoundBreakdown();
    expectMessage(harness().script(), kQuestion, 1);
    harness().script().expectError("NO_UNDERCOAT");
    pressShifted(1);
    EXPECT_EQ(oldBlock(12, 3), QStringList({u"1 旧A"_s, u"2 旧B"_s}));
    EXPECT_EQ(totals(), QStringList({"12/3 1 2", "12/4 5 6"}));
}

TEST_F(CompoundBlock, ABlockWithoutItsHeaderRowIsToldSo) {
    shared({"delete from MAS_SIAGE01 where BUI=12 and BANGOU=3"});
    showCompoundBreakdown();
    expectMessage(harness().script(), kQuestion, 1);
    expectMessage(harness().script(), u"区分 12-3 の見出しがないため、合計は登録されていません。"_s, 1);
    pressShifted(1);
    EXPECT_EQ(oldBlock(12, 3), QStringList({u"1 塗装"_s, u"2 下地"_s}));
}

TEST_F(CompoundBlock, AParentThatIsNoCompoundLineOrHasNoNumberStartsNothing) {
    for (const char* change : {"update M_2W set KAMOKU=776 where L_KUBUN=1 and M_KUBUN=0",
                               "update M_2W set KAMOKU=777, BS_KUBUN=0 where L_KUBUN=1 and M_KUBUN=0"}) {
        exec(QString::fromLatin1(change));
        showSheet(1);
        placeCursor(1, 1, "NAME01");
        showSheet(2);
        // The caption set by hand: the command's own checks stop it.
        form->SBS_01->setCaption(u"歩掛登録"_s);
        pressShifted(1);  // no question expected
        showSheet(1);
    }
    EXPECT_EQ(oldBlock(12, 3), QStringList({u"1 旧A"_s, u"2 旧B"_s}));
}

}  // namespace
}  // namespace editingtest
