// F8 "部材登録" and F7 "過去単価参照" on the sheets, and Shift+F12, the face-to-face mode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QProcess>

#include "common/testing/message_script.h"
#include "db/table.h"
#include "editing_fixture.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/views.h"
#include "materials/material_globals.h"
#include "materials/material_register.h"
#include "materials/past_unit_prices.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace editingtest {
namespace {

using namespace Qt::StringLiterals;
using common::testing::expectMessage;

const QString kModeFile = u"対面モード.txt"_s;

class LineMaterialKeys : public EditingFixture {
  protected:
    void SetUp() override {
        withMaterialPicker = true;  // the shared database from the program's schema
        EditingFixture::SetUp();
        Form_bu_tou = harness().createForm<TForm_bu_tou>(u"Form_bu_tou"_s);
        Form_kako_tanka = harness().createForm<TForm_kako_tanka>(u"Form_kako_tanka"_s);
        gPastName = gPastSpec = gPastUnit = QString();
        gPastCost = gPastPrice = 0;
        gContextLargeCode = gContextMiddleCode = 0;
        views::writeDefaultGridLayouts(QString());
        const QString c = "CNT,L_KUBUN,M_KUBUN,S_KUBUN,BL_KUBUN,BM_KUBUN,BS_KUBUN,KAMOKU,NAME01,NAME02,NAME03,TAN,"
                          "M_KAZU,J_KAZU,KIN_01,KIN_02,KIN_03,KIN_04,S_CD,B_CD,E_DATE02";
        for (const QString& v : {u"1,1,0,0,3,0,1,9999,'仮設工事',null,null,'式',1,1,0,0,0,0,null,null,null"_s,
                                 u"1,1,1,0,3,2,1,9998,'足場',null,null,'式',1,1,0,0,0,0,null,null,null"_s,
                                 u"1,1,1,1,3,2,1,101,'枠組足場','W900','手摺付','m2',2,3,450,1234.56,1350,2469,12,'B-1',"
                                 "'2025-12-01'"_s,
                                 u"2,1,1,2,3,2,2,null,null,null,null,null,1,1,10,20,10,20,0,null,null"_s})
            exec("insert into M_2W (" + c + ") values (" + v + ")");
    }
    void TearDown() override {
        QFile::remove(kModeFile);
        EditingFixture::TearDown();
        Form_bu_tou = nullptr;
        Form_kako_tanka = nullptr;
    }
    // The detail sheet of the breakdown line 足場, the context its work type, on the detail line CNT.
    void showDetail(int cnt) {
        showSheet(1);
        showSheet(2);
        showSheet(3);
        gContextLargeCode = 3;
        gContextMiddleCode = 2;
        placeCursor(3, cnt, "NAME01");
    }
    void press(int vk) { harness().pressKey(vk); }
    void type(const QString& t) { harness().typeText(t); }
    QByteArray modeFile() {
        QFile f(kModeFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    }
};

TEST_F(LineMaterialKeys, WorkTypeLinesAreRefusedByBothKeysWithoutADialog) {
    showSheet(1);
    expectMessage(harness().script(), u"工種は部材マスターには登録できません。"_s, 1);
    press(ui::Key::f(8));
    expectMessage(harness().script(), u"選択された行は工種の行です。"_s, 1);
    press(ui::Key::f(7));
}

TEST_F(LineMaterialKeys, F8OpensTheRegistrationWithTheLinesTextsAndTheContextsCodes) {
    // An earlier showing left 桁, 定価 and a supplier; this line has its own supplier.
    Form_bu_tou->E_name14->setText("2");
    Form_bu_tou->E_name09->setText("900");
    showDetail(1);
    harness().script().expectForm("Form_bu_tou", [&](ui::Form&) {
        TForm_bu_tou& d = *Form_bu_tou;
        const std::pair<ui::Edit*, QString> expected[] = {
            {d.E_name12, "3"},          {d.E_name13, "2"},        {d.E_name06, "101"},   {d.E_name03, u"枠組足場"_s},
            {d.E_name04, "W900"},       {d.E_name05, "m2"},       {d.E_name07, "1,234"}, {d.E_name08, "450"},
            {d.E_name10, u"手摺付"_s}, {d.E_name15, "B-1"},      {d.E_BUZAI_NO, "1"},   {d.E_GYOUSYA_CD, "12"},
            {d.E_name14, ""},           {d.E_name09, ""}};
        for (const auto& [edit, text] : expected) EXPECT_EQ(edit->text(), text) << edit->name().toStdString();
        harness().click(*d.BitBtn2);
    });
    press(ui::Key::f(8));
    EXPECT_EQ(sheetColumn(3, "NAME01"), QStringList({u"枠組足場"_s, ""}));

    // A line without a supplier above 0 gives none; on the breakdown sheet the codes are the line's own.
    showSheet(2);
    placeCursor(2, 1, "NAME01");
    exec("update M_2W2 set KAMOKU=777");
    DM2->IBT_02->close();
    DM2->IBT_02->open();
    harness().script().expectForm("Form_bu_tou", [&](ui::Form&) {
        EXPECT_EQ(Form_bu_tou->E_name12->text(), "3");
        EXPECT_EQ(Form_bu_tou->E_name13->text(), "2");
        EXPECT_EQ(Form_bu_tou->E_GYOUSYA_CD->text(), "");
        harness().click(*Form_bu_tou->BitBtn2);
    });
    press(ui::Key::f(8));
}

TEST_F(LineMaterialKeys, F8OnASheetIgnoresTheViewOnlySwitch) {
    struct ViewOnly {
        ViewOnly() { gViewOnly = 1; }
        ~ViewOnly() { gViewOnly = 0; }
    } viewOnly;
    showDetail(1);
    bool shown = false;
    harness().script().expectForm("Form_bu_tou", [&](ui::Form&) {
        shown = true;
        EXPECT_EQ(Form_bu_tou->E_name03->text(), u"枠組足場"_s);
        harness().click(*Form_bu_tou->BitBtn2);
    });
    press(ui::Key::f(8));
    EXPECT_TRUE(shown);
}

TEST_F(LineMaterialKeys, ALineWithoutNamesIsRefusedAfterItsPendingEditIsStored) {
    showDetail(2);
    placeCursor(3, 2, "M_KAZU");
    type("5");
    expectMessage(harness().script(), u"先に名称・摘要を入力後実行して下さい。"_s, 1);
    press(ui::Key::f(8));
    EXPECT_EQ(DM2->IBT_03->fieldByName("M_KAZU").asString(), "5");
}

TEST_F(LineMaterialKeys, AnF7PickReplacesTheTextsAndPricesAndKeepsTheRest) {
    showDetail(1);
    auto pick = [&](const QString& name, const QString& spec, int result) {
        harness().script().expectForm("Form_kako_tanka", [=, this](ui::Form&) {
            EXPECT_EQ(Form_kako_tanka->E_name1->text(), u"枠組足場"_s);
            gPastName = name;
            gPastSpec = spec;
            gPastUnit = "";
            gPastCost = 400;
            gPastPrice = 600.5;
            Form_kako_tanka->setModalResult(result);
        });
        press(ui::Key::f(7));
    };
    pick(u"枠組足場"_s, "W900", 2);  // cancelled
    pick("", "", 1);                // neither name nor specification
    EXPECT_EQ(DM2->IBT_03->fieldByName("KIN_02").asString(), "1234.56");
    pick(u"単管足場"_s, "", 1);
    const db::Table& t = *DM2->IBT_03;
    EXPECT_EQ(t.fieldByName("NAME01").asString(), u"単管足場"_s);
    EXPECT_EQ(t.fieldByName("NAME02").asString(), "");
    EXPECT_EQ(t.fieldByName("TAN").asString(), "");
    EXPECT_EQ(t.fieldByName("KIN_01").asString(), "400");
    EXPECT_EQ(t.fieldByName("KIN_02").asString(), "600.5");
    for (const auto& [field, kept] : {std::pair{"M_KAZU", "2"}, std::pair{"J_KAZU", "3"}, std::pair{"KAMOKU", "101"},
                                      std::pair{"NAME03", "手摺付"}, std::pair{"E_DATE02", "2025/12/01"}})
        EXPECT_EQ(t.fieldByName(field).asString(), QString::fromUtf8(kept)) << field;
    // The line's computed cost amount follows the new cost (3 × 400).
    EXPECT_EQ(t.fieldByName(u"実行金額"_s).asString(), "1200");
}

TEST_F(LineMaterialKeys, ShiftF12HidesTheCostsAndStopsTheKeysUntilPressedAgain) {
    showDetail(1);
    pressShifted(12);
    EXPECT_EQ(modeFile(), QByteArray("1\r\n"));
    for (ui::SpeedButton* key : {form->SB07, form->SB08, form->SB09, form->SBS_08})
        EXPECT_FALSE(key->enabled()) << key->name().toStdString();
    EXPECT_EQ(form->SB09->caption(), views::kEstimateShown);
    for (ui::Control* c : std::initializer_list<ui::Control*>{form->E_KIN_05, form->E_ARARI, form->E_RIEKIRITU,
                                                              form->Pane_05, form->Panel24, form->Panel25})
        EXPECT_FALSE(c->visible()) << c->name().toStdString();
    // F7, F8, F9 and the Shift commands stopped by the view key: no dialog, no change.
    press(ui::Key::f(7));
    press(ui::Key::f(8));
    press(ui::Key::f(9));
    for (int k : {6, 8, 9, 10}) pressShifted(k);
    EXPECT_EQ(form->SB09->caption(), views::kEstimateShown);

    pressShifted(12);
    EXPECT_EQ(modeFile(), QByteArray("missing"));
    for (ui::SpeedButton* key : {form->SB07, form->SB08, form->SB09, form->SBS_08}) EXPECT_TRUE(key->enabled());
    for (ui::Panel* p : {form->Pane_05, form->Panel24, form->Panel25}) EXPECT_TRUE(p->visible());
    EXPECT_FALSE(form->E_KIN_05->visible());
    press(ui::Key::f(9));
    EXPECT_TRUE(form->E_KIN_05->visible());
}

TEST_F(LineMaterialKeys, AnEmptyModeFileCountsAsOff) {
    QFile(kModeFile).open(QIODevice::WriteOnly);
    pressShifted(12);
    EXPECT_EQ(modeFile(), QByteArray("1\r\n"));
    EXPECT_FALSE(form->SB09->enabled());
}

TEST_F(LineMaterialKeys, AModeFileThatCannotBeDeletedIsReportedAndTheModeStaysOn) {
    // A file left on from an earlier run, which this run cannot delete.
    {
        QFile f(kModeFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\r\n");
    }
    if (QProcess::execute("chattr", {"+i", kModeFile}) != 0) GTEST_SKIP() << "no immutable files here";
    harness().script().expectError(u"対面モードのまま"_s);
    pressShifted(12);
    QProcess::execute("chattr", {"-i", kModeFile});
    EXPECT_EQ(modeFile(), QByteArray("1\r\n"));
    EXPECT_FALSE(form->SB08->enabled());
    EXPECT_FALSE(form->Panel25->visible());
    EXPECT_FALSE(form->E_KIN_05->visible());
}

}  // namespace
}  // namespace editingtest
