#include "common/testing/message_script.h"
#include "db/query.h"
#include "db/table.h"
#include "editing_fixture.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "lookups/work_type_pickers.h"
#include "materials/material_transfer.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "support/rows.h"

namespace editingtest {
namespace {

using namespace Qt::StringLiterals;
using common::testing::expectMessage;

const QString kFirstQuestion = u"表示中の部材を全て追加登録しますか？"_s;
const QString kReplaceQuestion = u"入れ替えます。よろしいですか？"_s;

// Shift+F8 "部材ALL" and the material transfer "部材転送" over a shared database made from the program's schema.
class MaterialTransfer : public EditingFixture {
  protected:
    void SetUp() override {
        withMaterialPicker = true;
        EditingFixture::SetUp();
        Form_kou = harness().createForm<TForm_kou>(QStringLiteral("Form_kou"));
        bu_tensou = harness().createForm<Tbu_tensou>(QStringLiteral("bu_tensou"));
        gPcName = u"WS-01"_s;
        for (const char* t : {"MAS_BUZAI", "MAS_SIAGE02", "MAS_KOUSYU_02"})
            shared(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        insert("MAS_KOUSYU_02", {{"BL_KUBUN", int64_t(2)}, {"BM_KUBUN", int64_t(5)}, {"NAME01", u"内装"_s}});
        insert("MAS_KOUSYU_02", {{"BL_KUBUN", int64_t(3)}, {"BM_KUBUN", int64_t(1)}, {"NAME01", u"塗装"_s}});
    }
    void TearDown() override {
        EditingFixture::TearDown();
        bu_tensou = nullptr;
        Form_kou = nullptr;
        gPcName.clear();
    }
    void insert(const QString& table, const Line& values) {
        testsupport::insertRow(*form->IBDatabase1, *form->IBTransaction1, table, values);
    }
    void shared(const QString& statement) {
        db::Query q(form->IBDatabase1, form->IBTransaction1);
        q.sql().setText(statement);
        q.execSQL();
        q.sql().setText("COMMIT");
        q.execSQL();
    }
    std::vector<Row> sharedRows(const QString& select) {
        return testsupport::readRows(*form->IBDatabase1, *form->IBTransaction1, select);
    }
    QString materials(int large, int middle, const char* columns = "BS_KUBUN,NAME01") {
        QStringList out;
        for (const Row& r : sharedRows(QStringLiteral("select %1 from MAS_BUZAI where BL_KUBUN=%2 and BM_KUBUN=%3 "
                                                      "order by BL_KUBUN,BM_KUBUN,BS_KUBUN")
                                           .arg(QString::fromLatin1(columns))
                                           .arg(large)
                                           .arg(middle))) {
            QStringList cells;
            for (const QString& c : QString::fromLatin1(columns).split(',')) cells << r.at(c);
            out << cells.join('/');
        }
        return out.join(',');
    }
    QString handedOverCnts() {
        QStringList out;
        for (const Row& r : rows("select CNT from BUSAI_SEL order by CNT")) out << r.at("CNT");
        return out.join(',');
    }
    void summaryLine(int cnt, const QString& name, Line more = {}) {
        Line line{{"CNT", int64_t(cnt)}, {"L_KUBUN", int64_t(cnt)}, {"M_KUBUN", int64_t(0)},
                  {"S_KUBUN", int64_t(0)}, {"NAME01", name}, {"BL_KUBUN", int64_t(2)}, {"BM_KUBUN", int64_t(5)}};
        for (auto& v : more) {
            auto same = std::find_if(line.begin(), line.end(), [&](const auto& c) { return c.first == v.first; });
            if (same != line.end())
                same->second = v.second;
            else
                line.push_back(v);
        }
        addLine("M_2W", line);
    }
    // Summary lines 1..5 of work type (2, 5); line 3 a subtotal row.
    void fiveLines() {
        summaryLine(1, u"O'Ring"_s, {{"NAME02", u"P-10"_s}, {"TAN", u"個"_s}, {"KIN_02", 123.45}, {"KIN_01", 80.0}});
        summaryLine(2, u"ボルト"_s, {{"TAN", u"本"_s}, {"KAMOKU", int64_t(101)}});
        summaryLine(3, u"小計"_s, {{"KU_S_KETA", int64_t(-999)}});
        summaryLine(4, u"ナット"_s, {{"KU_S_KETA", int64_t(4)}, {"TAN", u"個"_s}});
        summaryLine(5, u"ワッシャー"_s, {{"TAN", u"個"_s}});
        showSheet(1);
    }
    // Shift+F8 with the dialog driven by `drive`.
    void transfer(std::function<void(Tbu_tensou&)> drive) {
        harness().script().expectForm<Tbu_tensou>("bu_tensou", drive);
        pressShifted(8);
    }
    // OK answered yes to the questions.
    void confirm(Tbu_tensou& d, bool replace) {
        d.RadioGroup1->setItemIndex(replace ? 0 : 1);
        expectMessage(harness().script(), kFirstQuestion, 1);
        if (replace) expectMessage(harness().script(), kReplaceQuestion, 1);
        harness().click(*d.BitBtn1);
    }
};

TEST_F(MaterialTransfer, TheSheetsLinesButSubtotalsBecomeOneMaterialEachOfTheWorkType) {
    fiveLines();
    insert("MAS_SIAGE02", {{"BS_KUBUN", int64_t(9)}, {"NAME_01", u"O'Ring"_s}, {"NAME_02", u"P-10"_s},
                           {"TAN", u"個"_s}, {"KIN_02", 1.0}});
    insert("MAS_SIAGE02", {{"NAME_01", u"O'Ring"_s}, {"NAME_02", u"P-10"_s}, {"TAN", u"個"_s}, {"KIN_02", 1.0}});
    placeCursor(1, 2, "NAME01");
    const int recNo = DM2->IBT_01->recNo();
    for (int round = 0; round < 2; ++round) {
        transfer([&](Tbu_tensou& d) {
            EXPECT_EQ(handedOverCnts(), "1,2,4,5");
            EXPECT_EQ(d.E_KOUSYU->text(), "205");
            EXPECT_EQ(d.E_KOUSYU_NAME->text(), u"内装"_s);
            EXPECT_EQ(d.RadioGroup1->itemIndex(), 1);
            confirm(d, false);
        });
        // A second transfer of the same lines replaces each by itself.
        EXPECT_EQ(materials(2, 5), u"1/O'Ring,2/ボルト,3/ナット,4/ワッシャー"_s) << round;
    }
    const std::vector<Row> m = sharedRows("select * from MAS_BUZAI where NAME01='O''Ring'");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].at("KIN_02"), "123.45");
    EXPECT_EQ(m[0].at("KIN_01"), "80");
    EXPECT_EQ(m[0].at("NAME02"), "P-10");
    EXPECT_EQ(m[0].at("TANI"), u"個"_s);
    EXPECT_EQ(m[0].at("PC_NAME"), "WS-01");
    EXPECT_EQ(m[0].at("E_DATE04"), "");
    EXPECT_FALSE(m[0].at("E_DATE02").isEmpty());
    EXPECT_EQ(materials(2, 5, "NAME01,NAME02,KU_KAMOKU"), u"O'Ring/P-10/0,ボルト//101,ナット//0,ワッシャー//0"_s);
    // The 歩掛 line with a material number and the same texts is repriced; the one without stays.
    EXPECT_EQ(sharedRows("select KIN_02, KIN_01, KAMOKU, KOUSYU from MAS_SIAGE02 where BS_KUBUN=9")[0],
              (Row{{"KIN_02", "123.45"}, {"KIN_01", "80"}, {"KAMOKU", "0"}, {"KOUSYU", "205"}}));
    EXPECT_EQ(sharedRows("select KIN_02 from MAS_SIAGE02 where BS_KUBUN is null")[0].at("KIN_02"), "1");
    EXPECT_EQ(handedOverCnts(), "");
    EXPECT_EQ(DM2->IBT_01->recNo(), recNo);
    EXPECT_TRUE(DM2->IBT_01->active());
    EXPECT_EQ(gNoRecalc, 0);
}

TEST_F(MaterialTransfer, ReplaceLeavesExactlyTheLinesNumberedInSheetOrder) {
    insert("MAS_BUZAI", {{"BL_KUBUN", int64_t(2)}, {"BM_KUBUN", int64_t(5)}, {"BS_KUBUN", int64_t(50)},
                         {"NAME01", u"旧部材"_s}, {"E_DATE04", u"2020-01-01"_s}});
    insert("MAS_BUZAI", {{"BL_KUBUN", int64_t(2)}, {"BM_KUBUN", int64_t(5)}, {"BS_KUBUN", int64_t(2)},
                         {"NAME01", u"ナット"_s}});
    insert("MAS_BUZAI", {{"BL_KUBUN", int64_t(3)}, {"BM_KUBUN", int64_t(1)}, {"BS_KUBUN", int64_t(1)},
                         {"NAME01", u"他の工種"_s}});
    summaryLine(1, u"C材"_s, {{"BS_KUBUN", int64_t(30)}});
    summaryLine(2, u"A材"_s);
    summaryLine(3, u"B材"_s);
    showSheet(1);
    transfer([&](Tbu_tensou& d) { confirm(d, true); });
    // In the material picker's number order (work type, number): sheet order; other work types untouched.
    EXPECT_EQ(materials(2, 5), u"1/C材,2/A材,3/B材"_s);
    EXPECT_EQ(materials(3, 1), u"1/他の工種"_s);
}

TEST_F(MaterialTransfer, InAddModeALineWithoutANumberTakesTheFirstNumberFreeFromItsPosition) {
    for (const auto& [number, name] : {std::pair{1, u"既存"_s}, {2, u"二番"_s}, {4, u"四番"_s}})
        insert("MAS_BUZAI", {{"BL_KUBUN", int64_t(2)},
                             {"BM_KUBUN", int64_t(5)},
                             {"BS_KUBUN", int64_t(number)},
                             {"NAME01", name}});
    summaryLine(1, u"O'Ring"_s);
    summaryLine(2, u"A材"_s, {{"BS_KUBUN", int64_t(9)}});
    summaryLine(3, u"B材"_s);
    summaryLine(4, u"C材"_s);
    showSheet(1);
    transfer([&](Tbu_tensou& d) { confirm(d, false); });
    // Positions 1, 3 and 4 are taken (3 by the first line itself): each goes to the next free number; a
    // line's own material number stays.
    EXPECT_EQ(materials(2, 5), u"1/既存,2/二番,3/O'Ring,4/四番,5/B材,6/C材,9/A材"_s);
}

TEST_F(MaterialTransfer, AFailedLineIsReportedWithItsPositionAndKeepsItsFormerMaterial) {
    insert("MAS_BUZAI", {{"BL_KUBUN", int64_t(2)}, {"BM_KUBUN", int64_t(5)}, {"BS_KUBUN", int64_t(7)},
                         {"NAME01", u"配管"_s}, {"NAME02", u"20A"_s}, {"TANI", u"m"_s}, {"KIN_02", 500.0}});
    summaryLine(1, u"継手"_s);
    // A remark longer than the master holds.
    summaryLine(2, u"配管"_s, {{"NAME02", u"20A"_s}, {"TAN", u"m"_s}, {"NAME03", QString(45, u'長')}, {"KIN_02", 9.0}});
    summaryLine(3, u"バルブ"_s);
    showSheet(1);
    transfer([&](Tbu_tensou& d) {
        expectMessage(harness().script(), kFirstQuestion, 1);
        expectMessage(harness().script(), u"2 配管  20A"_s, 1);
        harness().click(*d.BitBtn1);
    });
    EXPECT_EQ(materials(2, 5, "BS_KUBUN,NAME01,KIN_02"), u"1/継手/0,3/バルブ/0,7/配管/500"_s);
    EXPECT_EQ(handedOverCnts(), "");
}

struct DeclineRow {
    const char* name;
    bool cancel;      // the dialog's cancel button
    int first;        // answer to the first question (1 yes, 2 no)
    bool replace;
    int second;       // answer to the replace question
    const char* left; // BUSAI_SEL afterwards
};
void PrintTo(const DeclineRow& r, std::ostream* os) { *os << r.name; }

class MaterialTransferDeclined : public MaterialTransfer, public ::testing::WithParamInterface<DeclineRow> {};

TEST_P(MaterialTransferDeclined, StoresNothing) {
    const DeclineRow& r = GetParam();
    insert("MAS_BUZAI", {{"BL_KUBUN", int64_t(2)}, {"BM_KUBUN", int64_t(5)}, {"BS_KUBUN", int64_t(1)},
                         {"NAME01", u"既存"_s}});
    summaryLine(1, u"A材"_s);
    summaryLine(2, u"B材"_s);
    showSheet(1);
    transfer([&](Tbu_tensou& d) {
        if (r.cancel) {
            harness().click(*d.BitBtn2);
            return;
        }
        d.RadioGroup1->setItemIndex(r.replace ? 0 : 1);
        expectMessage(harness().script(), kFirstQuestion, r.first);
        if (r.first == 1 && r.replace) expectMessage(harness().script(), kReplaceQuestion, r.second);
        harness().click(*d.BitBtn1);
    });
    EXPECT_EQ(materials(2, 5), u"1/既存"_s);
    EXPECT_EQ(handedOverCnts(), r.left);
}

INSTANTIATE_TEST_SUITE_P(Answers, MaterialTransferDeclined,
                         ::testing::Values(DeclineRow{"cancel", true, 0, false, 0, "1,2"},
                                           DeclineRow{"no_to_the_first_question", false, 2, false, 0, ""},
                                           DeclineRow{"no_to_the_replace_question", false, 1, true, 2, "1,2"}));

TEST_F(MaterialTransfer, WithoutAKnownWorkTypeOkAsksForOne) {
    summaryLine(1, u"A材"_s, {{"BL_KUBUN", int64_t(9)}});
    showSheet(1);
    transfer([&](Tbu_tensou& d) {
        EXPECT_EQ(d.E_KOUSYU->text(), "");
        expectMessage(harness().script(), kFirstQuestion, 1);
        harness().script().expectForm<TForm_kou>("Form_kou", [&](TForm_kou& k) {
            k.IBQuery1->last();  // (3, 1)
            harness().click(*k.BitBtn2);
        });
        harness().click(*d.BitBtn1);
    });
    EXPECT_EQ(materials(3, 1), u"1/A材"_s);
}

TEST_F(MaterialTransfer, OnTheDetailSheetTheBreakdownLinesWorkTypeIsPresetAndTheParentsStay) {
    addSubtree(1, 1, "A", 2, 2, 100);
    addSubtree(2, 2, "B", 1, 1, 100);
    exec("update M_2W set BL_KUBUN=3, BM_KUBUN=NULL where L_KUBUN=1 and M_KUBUN=2 and S_KUBUN=0");
    showSheet(1);
    showSheet(2);
    placeCursor(2, 2, "NAME01");
    showSheet(3);
    transfer([&](Tbu_tensou& d) {
        EXPECT_EQ(d.E_name1->text(), "3");
        EXPECT_EQ(d.E_name2->text(), "0");
        EXPECT_EQ(handedOverCnts(), "1,2");
        harness().click(*d.BitBtn2);
    });
    EXPECT_EQ(DM2->IBT_01->recNo(), 1);
    EXPECT_EQ(DM2->IBT_02->recNo(), 2);
    EXPECT_TRUE(DM2->IBT_03->active());
    EXPECT_EQ(sheetColumn(3, "NAME01").join(','), "A-2-1,A-2-2");
    // The copy stays after a cancel, for the next producer to empty.
    EXPECT_EQ(handedOverCnts(), "1,2");
}

TEST_F(MaterialTransfer, ASheetOfSubtotalsShowsTheDialogWithNothingAndAnEmptySheetShowsNone) {
    summaryLine(1, u"小計"_s, {{"KU_S_KETA", int64_t(-999)}});
    showSheet(1);
    transfer([&](Tbu_tensou& d) {
        EXPECT_EQ(handedOverCnts(), "");
        expectMessage(harness().script(), kFirstQuestion, 1);
        harness().click(*d.BitBtn1);
    });
    EXPECT_EQ(materials(2, 5), "");
    exec("delete from M_2W1");
    DM2->IBT_01->close();
    DM2->IBT_01->open();
    pressShifted(8);  // no dialog expected
    form->SB09->setEnabled(false);
    pressShifted(8);
}

TEST_F(MaterialTransfer, ANameTooLongForTheMasterFailsOnlyItsLine) {
    summaryLine(1, u"A材"_s);
    summaryLine(2, u"B材"_s);
    showSheet(1);
    const QString name(60, u'N');
    exec("update M_2W1 set NAME01='" + name + "' where CNT=1");
    DM2->IBT_01->close();
    DM2->IBT_01->open();
    placeCursor(1, 2, "NAME01");
    transfer([&](Tbu_tensou& d) {
        expectMessage(harness().script(), kFirstQuestion, 1);
        expectMessage(harness().script(), "1 " + name, 1);
        harness().click(*d.BitBtn1);
    });
    EXPECT_EQ(materials(2, 5), u"2/B材"_s);
}

TEST_F(MaterialTransfer, AtShowingALostSharedConnectionIsMadeAgainOnceElseNothingIsStored) {
    summaryLine(1, u"A材"_s);
    showSheet(1);
    form->IBDatabase1->disconnect();
    transfer([&](Tbu_tensou& d) {
        EXPECT_EQ(d.E_KOUSYU->text(), "205");
        harness().click(*d.BitBtn2);
    });
    const QString path = form->IBDatabase1->databaseName();
    form->IBDatabase1->disconnect();
    form->IBDatabase1->setDatabaseName(path + ".gone");
    harness().script().expectError(u"共有データベースに接続できません。"_s);
    pressShifted(8);  // the showing ends at once
    form->IBDatabase1->setDatabaseName(path);
    form->IBDatabase1->connect();
    EXPECT_EQ(materials(2, 5), "");
}

}  // namespace
}  // namespace editingtest
