// The material picker at its showing and while the user moves through the levels and searches.
#include <gtest/gtest.h>

#include "material_fixture.h"
#include "materials/material_globals.h"
#include "os/line_list.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "support/startup_databases.h"

namespace {

using Materials = MaterialFixture;

TEST_F(Materials, WithoutAContextTheLargeListOpensFocusedAndEnterPicksALargeWorkType) {
    EXPECT_EQ(pick(0, 0,
                   [&](TForm_bu_sel& p) {
                       EXPECT_EQ(focusedName(), "DBGrid1");
                       EXPECT_TRUE(p.DBGrid1->visible());
                       EXPECT_EQ(gMaterialPickLevel, 1);
                       EXPECT_EQ(p.BitBtn6->caption(), QStringLiteral(u"大工種ALL"));
                       EXPECT_TRUE(p.Memo1->visible());
                       EXPECT_FALSE(p.Memo3->visible());
                       EXPECT_FALSE(p.Q_bu->active());
                       EXPECT_EQ(p.Q_dai->recordCount(), 2);
                       EXPECT_EQ(p.Panel1->height(), p.clientHeight() - 120);
                       press(ui::Key::Down);
                       press(ui::Key::Return);
                   }),
              1);
    EXPECT_EQ(gMaterialPickKind, 1);
    EXPECT_EQ(gPickedLargeCode, 2);
    EXPECT_EQ(gPickedLargeName, QStringLiteral(u"設備"));
    EXPECT_EQ(gContextLargeCode, 0);
    EXPECT_EQ(handOver("CNT || ' ' || BL_KUBUN || ' ' || BM_KUBUN || ' ' || BS_KUBUN || ' ' || NAME01"),
              QStringList({QStringLiteral(u"1 2 0 0 設備")}));
}

TEST_F(Materials, ALargeContextOpensItsMiddleListAndEnteringTheLargeBoxListsAllAgain) {
    pick(1, 0, [&](TForm_bu_sel& p) {
        EXPECT_EQ(focusedName(), "DBGrid2");
        EXPECT_EQ(gMaterialPickLevel, 2);
        EXPECT_EQ(p.BitBtn6->caption(), QStringLiteral(u"中工種ALL"));
        EXPECT_EQ(p.Q_dai->recordCount(), 1);
        EXPECT_EQ(p.DBComboBox1->text(), QStringLiteral(u"仮設"));
        EXPECT_EQ(p.Q_cyuu->recordCount(), 2);
        press(ui::Key::Left);
        EXPECT_EQ(focusedName(), "DBGrid1");
        EXPECT_EQ(p.Q_dai->recordCount(), 2);
        // Right from the large list opens the middle list of the large row left.
        press(ui::Key::Down);
        press(ui::Key::Right);
        EXPECT_EQ(gContextLargeCode, 2);
        EXPECT_EQ(focusedName(), "DBGrid2");
        EXPECT_EQ(p.DBComboBox2->text(), QStringLiteral(u"給排水"));
        press(ui::Key::Return);
    });
    EXPECT_EQ(gMaterialPickKind, 3);
    EXPECT_EQ(gPickedLargeCode, 2);
    EXPECT_EQ(gPickedMiddleCode, 1);
    EXPECT_EQ(gPickedMiddleName, QStringLiteral(u"給排水"));
    EXPECT_EQ(gContextLargeCode, 2);
    EXPECT_EQ(gContextMiddleCode, 0);
}

TEST_F(Materials, AFullContextListsItsMaterialsWithThoseWithoutAWorkTypeAtOnce) {
    pick(1, 1, [&](TForm_bu_sel& p) {
        EXPECT_EQ(focusedName(), "Edit8");
        EXPECT_EQ(gMaterialPickLevel, 3);
        EXPECT_EQ(p.BitBtn6->caption(), QStringLiteral(u"部材ALL"));
        EXPECT_TRUE(p.Memo3->visible());
        EXPECT_EQ(p.Panel1->height(), 155);
        EXPECT_EQ(listedNames(), QStringList({QStringLiteral(u"諸経費"), QStringLiteral(u"枠組足場"),
                                              QStringLiteral(u"単管")}));
        // Right from the middle list leads to the keywords; OK there picks from the material list.
        press(ui::Key::Up);
        EXPECT_EQ(focusedName(), "DBGrid2");
        press(ui::Key::Right);
        EXPECT_EQ(focusedName(), "Edit8");
        press(ui::Key::Down);  // to Edit1
        press(ui::Key::Down);  // to the materials
        EXPECT_EQ(focusedName(), "DBGrid3");
        press(ui::Key::Down);
        harness().click(*p.BitBtn2);
    });
    EXPECT_EQ(gMaterialPickKind, 2);
    EXPECT_EQ(gPickedName, QStringLiteral(u"枠組足場"));
    EXPECT_EQ(gContextLargeCode, 1);
    EXPECT_EQ(gContextMiddleCode, 1);
}

TEST_F(Materials, AContextThatNamesNoRowOpensEmptyLists) {
    pick(7, 3, [&](TForm_bu_sel& p) {
        EXPECT_TRUE(p.Q_dai->isEmpty());
        EXPECT_TRUE(p.Q_cyuu->isEmpty());
        // No category row, so no category filter: every material is listed.
        EXPECT_EQ(listedNames().size(), 5);
        press(ui::Key::Escape);
    });
}

struct FaceFile {
    const char* name;
    bool present;
    const char* content;
    bool costShown;
};
void PrintTo(const FaceFile& r, std::ostream* os) { *os << r.name; }

class FaceToFace : public Materials, public ::testing::WithParamInterface<FaceFile> {};

TEST_P(FaceToFace, TheCostColumnHidesWhileTheModeFileHoldsSomething) {
    const QString file = exePath(QStringLiteral(u"対面モード.txt"));
    QFile::remove(file);
    if (GetParam().present) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().content);
    }
    pick(1, 1, [&](TForm_bu_sel& p) {
        EXPECT_EQ(p.DBGrid3->columns()[3].fieldName(), "KIN_01");
        EXPECT_EQ(p.DBGrid3->columns()[3].visible(), GetParam().costShown);
        press(ui::Key::Escape);
    });
}

INSTANTIATE_TEST_SUITE_P(Files, FaceToFace,
                         ::testing::Values(FaceFile{"no_file", false, "", true},
                                           FaceFile{"empty_file", true, "", true},
                                           FaceFile{"holding_1", true, "1\r\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Materials, EveryShowingEmptiesTheHandOverTableOrMakesItWhenItIsGone) {
    runLocal({"insert into BUSAI_SEL (CNT, NAME01) values (1, 'old')"});
    pick(0, 0, [&](TForm_bu_sel&) {
        EXPECT_EQ(handOver("CNT"), QStringList());
        press(ui::Key::Escape);
    });
    DM2->localTransaction()->setActive(false);  // what used the table is committed
    runLocal({"DROP TABLE BUSAI_SEL"});
    pick(0, 0, [&](TForm_bu_sel&) { press(ui::Key::Return); });
    const QStringList columns = testsupport::describe(local(), "BUSAI_SEL");
    ASSERT_EQ(columns.size(), 36);
    EXPECT_EQ(columns[8], "KETA INTEGER");
    EXPECT_EQ(handOver("NAME01"), QStringList({QStringLiteral(u"仮設")}));
}

TEST_F(Materials, ResettingTheCategoriesListsEveryMaterialAndTicksAllCategories) {
    pick(1, 1, [&](TForm_bu_sel& p) {
        ASSERT_EQ(listedNames().size(), 3);
        harness().click(*p.Button1);
        EXPECT_TRUE(p.CheckBox4->checked());
        EXPECT_EQ(focusedName(), "Edit8");
        EXPECT_EQ(listedNames().size(), 5);
        // The category lists are open again, but the ticked box ignores them.
        EXPECT_TRUE(p.Q_dai->active());
        harness().click(*p.Button1);
        EXPECT_EQ(listedNames().size(), 5);
        EXPECT_FALSE(p.Q_dai->active());
        press(ui::Key::Escape);
    });
    // The box keeps its state; the next showing goes to the keywords and lists everything.
    pick(0, 0, [&](TForm_bu_sel& p) {
        EXPECT_EQ(focusedName(), "Edit8");
        EXPECT_EQ(listedNames().size(), 5);
        harness().click(*p.CheckBox4);
        EXPECT_FALSE(p.CheckBox4->checked());
        press(ui::Key::Escape);
    });
}

struct Search {
    const char* name;
    const char16_t* first;
    const char16_t* second;
    int order;
    std::vector<const char16_t*> listed;
};
void PrintTo(const Search& r, std::ostream* os) { *os << r.name; }

class Searches : public Materials, public ::testing::WithParamInterface<Search> {
  protected:
    void SetUp() override {
        Materials::SetUp();
        setShared({"delete from MAS_BUZAI"});
        addMaterials({{1, "1", "1", QStringLiteral(u"ｱｼﾊﾞ板"), QStringLiteral(u"ＳＵＳ３０４")},
                      {2, "1", "2", QStringLiteral(u"アシバ板"), "SUS304"},
                      {3, "2", "1", QStringLiteral(u"50%off"), QStringLiteral(u"O''Neil")},
                      {4, "2", "1", QStringLiteral(u"500off"), QStringLiteral(u"あしば")},
                      {5, "", "", "", ""},
                      {7, "2", "1", QStringLiteral(u"4off"), ""},
                      {6, "2", "2", QStringLiteral(u"ＡＢ板"), QStringLiteral(u"ｔ12")}});
        setShared({"update MAS_BUZAI set E_DATE04 = '2020-01-01' where BS_KUBUN = 6"});
    }
};

TEST_P(Searches, KeywordsAreBoundInBothWidthsAndBothMustBeFound) {
    const Search& s = GetParam();
    pick(0, 0, [&](TForm_bu_sel& p) {
        harness().click(*p.Button1);  // every category
        p.RadioGroup1->setItemIndex(s.order);
        p.Edit8->setText(QString::fromUtf16(s.first));
        p.Edit1->setText(QString::fromUtf16(s.second));
        p.Button2->click();
        QStringList expected;
        for (const char16_t* n : s.listed) expected << QString::fromUtf16(n);
        EXPECT_EQ(listedNames(), expected);
        press(ui::Key::Escape);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, Searches,
    ::testing::Values(
        Search{"none_lists_every_named_live_material_by_number", u"", u"", 0,
               {u"ｱｼﾊﾞ板", u"アシバ板", u"50%off", u"500off", u"4off"}},
        Search{"by_name", u"off", u"", 1, {u"4off", u"50%off", u"500off"}},
        Search{"half_width_katakana_finds_full_width", u"ｱｼﾊﾞ", u"", 0, {u"ｱｼﾊﾞ板", u"アシバ板"}},
        Search{"full_width_letters_find_half_width", u"ＳＵＳ", u"", 0, {u"ｱｼﾊﾞ板", u"アシバ板"}},
        Search{"full_width_katakana_finds_half_width", u"アシバ", u"", 0, {u"ｱｼﾊﾞ板", u"アシバ板"}},
        Search{"hiragana_finds_only_hiragana", u"あしば", u"", 0, {u"500off"}},
        Search{"percent_is_a_wildcard", u"50%o", u"", 0, {u"50%off", u"500off"}},
        Search{"underscore_matches_one_character", u"50_o", u"", 0, {u"50%off", u"500off"}},
        Search{"a_quote_is_searched_as_it_stands", u"O'N", u"", 0, {u"50%off"}},
        Search{"both_keywords_each_in_name_or_specification", u"板", u"304", 0, {u"ｱｼﾊﾞ板", u"アシバ板"}},
        Search{"second_keyword_alone", u"", u"off", 0, {u"50%off", u"500off", u"4off"}},
        Search{"a_keyword_of_blanks_is_searched", u" ", u"", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Materials, KeywordsRunTheSearchAsTheyAreEnteredAndLeftWithEnter) {
    pick(1, 1, [&](TForm_bu_sel& p) {
        type(QStringLiteral("W9"));
        press(ui::Key::Return);  // the search, then the second keyword, which searches again
        EXPECT_EQ(focusedName(), "Edit1");
        EXPECT_EQ(listedNames(), QStringList({QStringLiteral(u"枠組足場")}));
        press(ui::Key::Return);  // rows found: to the materials
        EXPECT_EQ(focusedName(), "DBGrid3");
        // Up at the top row leaves the list for the second keyword.
        press(ui::Key::Up);
        EXPECT_EQ(focusedName(), "Edit1");
        p.Edit8->setText(QStringLiteral("nothing"));
        press(ui::Key::Return);
        EXPECT_EQ(listedNames(), QStringList());
        EXPECT_EQ(focusedName(), "Edit1");
        press(ui::Key::Down);
        press(ui::Key::Up);  // an empty list lets Up leave at once
        EXPECT_EQ(focusedName(), "Edit1");
        // A sort change runs the search again.
        p.Edit8->setText(QString());
        p.RadioGroup1->setItemIndex(1);
        EXPECT_EQ(listedNames().size(), 3);
        EXPECT_TRUE(p.Q_bu->sql().text().endsWith("order by NAME01,NAME02"));
        press(ui::Key::Escape);
    });
}

TEST_F(Materials, AKeywordInACategoryFindsBothWidthsThereAndWhereACodeIsMissingAndAllCategoriesLiftsIt) {
    setShared({"delete from MAS_BUZAI"});
    addMaterials({{1, "1", "1", QStringLiteral(u"ボルト"), "M10"},
                  {2, "", "", QStringLiteral(u"金物"), QStringLiteral(u"ﾎﾞﾙﾄ用")},
                  {3, "1", "", QStringLiteral(u"ﾎﾞﾙﾄ"), ""},
                  {4, "", "1", QStringLiteral(u"ボルトB"), ""},
                  {5, "1", "2", QStringLiteral(u"ボルト2"), ""},
                  {6, "2", "1", QStringLiteral(u"ボルト3"), ""},
                  {7, "1", "1", QStringLiteral(u"ボルト旧"), ""},
                  {8, "1", "1", QStringLiteral(u"ナット"), ""}});
    setShared({"update MAS_BUZAI set E_DATE04 = '2020-01-01' where BS_KUBUN = 7"});
    pick(1, 1, [&](TForm_bu_sel& p) {
        ASSERT_EQ(focusedName(), "Edit8");
        p.Edit8->setText(QStringLiteral(u"ﾎﾞﾙﾄ"));
        press(ui::Key::Return);
        // Number order: a missing code sorts first.
        EXPECT_EQ(listedNames(), QStringList({QStringLiteral(u"金物"), QStringLiteral(u"ボルトB"),
                                              QStringLiteral(u"ﾎﾞﾙﾄ"), QStringLiteral(u"ボルト")}));
        harness().click(*p.CheckBox4);
        ASSERT_TRUE(p.CheckBox4->checked());
        EXPECT_EQ(listedNames(), QStringList({QStringLiteral(u"金物"), QStringLiteral(u"ボルトB"),
                                              QStringLiteral(u"ﾎﾞﾙﾄ"), QStringLiteral(u"ボルト"),
                                              QStringLiteral(u"ボルト2"), QStringLiteral(u"ボルト3")}));
        press(ui::Key::Escape);
    });
}

TEST_F(Materials, AFailedSearchLeavesTheListEmptyWithOneMessageAndTheNextStartsAfresh) {
    pick(1, 1, [&](TForm_bu_sel& p) {
        ASSERT_EQ(listedNames().size(), 3);
        ASSERT_EQ(focusedName(), "Edit8");
        form().IBDatabase1->disconnect();  // the shared database gone
        harness().script().expectError("Database not connected");
        press(ui::Key::Return);
        EXPECT_FALSE(p.Q_bu->active());
        EXPECT_EQ(listedNames(), QStringList());
        form().IBDatabase1->connect();
        p.Edit8->setText(QStringLiteral(u"単管"));
        press(ui::Key::Return);
        EXPECT_EQ(listedNames(), QStringList({QStringLiteral(u"単管")}));
        press(ui::Key::Escape);
    });
}

TEST_F(Materials, SelectAllOfMaterialsWithTheListClosedListsFirstAndPicksOnTheSecondPress) {
    pick(1, 0, [&](TForm_bu_sel& p) {
        press(ui::Key::Right);  // to the keywords: the materials of the middle row
        p.Q_bu->close();
        ASSERT_EQ(p.BitBtn6->caption(), QStringLiteral(u"部材ALL"));
        p.BitBtn6->click();
        EXPECT_EQ(p.modalResult(), 0);
        EXPECT_EQ(focusedName(), "DBGrid3");
        EXPECT_EQ(listedNames().size(), 3);
        p.BitBtn6->click();
        EXPECT_EQ(p.modalResult(), 1);
    });
    EXPECT_EQ(handOver("NAME01"), QStringList({QStringLiteral(u"諸経費"), QStringLiteral(u"枠組足場"),
                                               QStringLiteral(u"単管")}));
}

TEST_F(Materials, TheSelectAllHintFollowsTheCaption) {
    pick(0, 0, [&](TForm_bu_sel& p) {
        p.BitBtn6MouseEnter(p.BitBtn6);
        EXPECT_EQ(p.BitBtn6->hint(), QStringLiteral(u"全ての大工種を選択し取り込みます。"));
        press(ui::Key::Right);
        p.BitBtn6MouseEnter(p.BitBtn6);
        EXPECT_EQ(p.BitBtn6->hint(), QStringLiteral(u"表示中の全ての中工種を選択し取り込みます。"));
        press(ui::Key::Right);
        p.BitBtn6MouseEnter(p.BitBtn6);
        EXPECT_EQ(p.BitBtn6->hint(), QStringLiteral(u"表示中の全ての部材を選択し取り込みます。"));
        press(ui::Key::Escape);
    });
}

}  // namespace
