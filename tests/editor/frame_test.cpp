#include <gtest/gtest.h>

#include <QFileInfo>

#include "app/maintenance.h"
#include "app/program_forms.h"
#include "common/calculator_form.h"
#include "common/message_form.h"
#include "db/query.h"
#include "editor/globals.h"
#include "editor/key_rules.h"
#include "editor_fixture.h"
#include "exchange/estimate_line_picker.h"
#include "exchange/estimate_search.h"
#include "lookups/account_unit_pickers.h"
#include "lookups/branch_register.h"
#include "lookups/calendar.h"
#include "lookups/customer_search.h"
#include "lookups/reference_list.h"
#include "lookups/sheet_item_pickers.h"
#include "lookups/staff_search.h"
#include "lookups/stock_phrases.h"
#include "lookups/supplier_search.h"
#include "lookups/tax_rates.h"
#include "lookups/work_type_pickers.h"
#include "materials/file_import.h"
#include "materials/material_picker.h"
#include "materials/material_register.h"
#include "materials/material_transfer.h"
#include "materials/past_unit_prices.h"
#include "rates/rate_dialog.h"
#include "sheets/dm2.h"
#include "store/call_up_list.h"
#include "store/register_choice.h"
#include "store/store_globals.h"
#include "ui/application.h"
#include "ui/qt_print.h"
#include "ui/testing/harness.h"

namespace {

using FrameTest = EditorFixture;

TEST_F(FrameTest, ProgramFormsAreCreatedOnceInTheirOrderWithTheEditorAsMainForm) {
    createProgramForms(harness().app());
    const QStringList expected = {"Form1",           "DM2",
                                  "keisan_in",       "KYAKU_SEL",
                                  "Form_memo",       "Form_tantou_sel",
                                  "Form_bu_sel",     "Form_MITU_IN",
                                  "Form_L",          "Form_M",
                                  "kamoku_sen",      "trad_sen2",
                                  "Form_tani_sel",   "Form_kakunin",
                                  "Form_bu_tou",     "Form_mitu_kensaku",
                                  "Form_koumoku",    "Form_M_name",
                                  "bu_tensou",       "Form_mitu_sel",
                                  "Form_kako_tanka", "FROM_TAX_RATE",
                                  "Form_kou",        "Form_kakeritu",
                                  "BZAI_CMV",        "Form_mente",
                                  "Form_calen",      "Form_SITEN_TOUROKU",
                                  "Form_kouzou_sel", "MASSAGE_FORM"};
    QStringList names;
    for (const auto& c : harness().app().registry()) names << c->name();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(harness().app().mainForm(), Form1);
    EXPECT_EQ(Form1->caption(), kApplicationTitle);
    EXPECT_EQ(harness().app().find<ui::Form>("MASSAGE_FORM", {})->caption(), QStringLiteral(u"確認"));
    EXPECT_EQ(harness().app().find<ui::Form>("Form_MITU_IN", {})->caption(), QStringLiteral(u"見積呼出"));
}

// Once the program's forms are gone, no global names one of them or one of their controls: a later test in
// the same process (a box shown, a handler that asks whether a form exists) meets no deleted form.
TEST_F(FrameTest, TheFormsGlobalsAreClearedWithTheForms) {
    {
        ui::testing::Harness program;
        createProgramForms(program.app());
        gLastFocused = Form1->NEN01;
        gSearchLastFocused = Form_mitu_kensaku->DBE_K_NO1;
        gCallUpLastFocused = Form_MITU_IN->E_KUBUN11;
    }
    const std::pair<const char*, const void*> globals[] = {
        {"Form1", Form1},
        {"DM2", DM2},
        {"keisan_in", keisan_in},
        {"KYAKU_SEL", KYAKU_SEL},
        {"Form_memo", Form_memo},
        {"Form_tantou_sel", Form_tantou_sel},
        {"Form_bu_sel", Form_bu_sel},
        {"Form_MITU_IN", Form_MITU_IN},
        {"Form_L", Form_L},
        {"Form_M", Form_M},
        {"kamoku_sen", kamoku_sen},
        {"trad_sen2", trad_sen2},
        {"Form_tani_sel", Form_tani_sel},
        {"Form_kakunin", Form_kakunin},
        {"Form_bu_tou", Form_bu_tou},
        {"Form_mitu_kensaku", Form_mitu_kensaku},
        {"Form_koumoku", Form_koumoku},
        {"Form_M_name", Form_M_name},
        {"bu_tensou", bu_tensou},
        {"Form_mitu_sel", Form_mitu_sel},
        {"Form_kako_tanka", Form_kako_tanka},
        {"FROM_TAX_RATE", FROM_TAX_RATE},
        {"Form_kou", Form_kou},
        {"Form_kakeritu", Form_kakeritu},
        {"BZAI_CMV", BZAI_CMV},
        {"Form_mente", Form_mente},
        {"Form_calen", Form_calen},
        {"Form_SITEN_TOUROKU", Form_SITEN_TOUROKU},
        {"Form_kouzou_sel", Form_kouzou_sel},
        {"MASSAGE_FORM", MASSAGE_FORM},
        {"gLastFocused", gLastFocused},
        {"gSearchLastFocused", gSearchLastFocused},
        {"gCallUpLastFocused", gCallUpLastFocused},
    };
    for (const auto& [name, global] : globals) EXPECT_EQ(global, nullptr) << name;
}

TEST_F(FrameTest, ConnectionsAreNamedObjectsOfTheEditorOnTheirDatabases) {
    TForm1& f = editor(false);
    ui::Application& app = harness().app();
    EXPECT_EQ(app.find<db::Database>("Form1", "IBDatabase1"), f.IBDatabase1);
    EXPECT_EQ(app.find<db::Transaction>("Form1", "IBTransaction1")->database(), f.IBDatabase1);
    EXPECT_EQ(app.find<db::Transaction>("Form1", "IBTransaction2")->database(), f.IBDatabase2);
    EXPECT_EQ(app.find<db::Transaction>("Form1", "IBTransaction3")->database(), f.IBDatabase2);
    auto* q = app.find<db::Query>("Form1", "IBQuery2");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->database(), f.IBDatabase2);
    EXPECT_EQ(q->transaction(), f.IBTransaction2);
    EXPECT_TRUE(f.IBDatabase2->forcedWrites());
}

TEST_F(FrameTest, CreationShowsTheCoverHidesSixTabsAndMakesTheLocalFolders) {
    TForm1& f = editor(false);
    EXPECT_EQ(f.caption(), kApplicationTitle);
    EXPECT_TRUE(f.keyPreview());
    EXPECT_EQ(f.PageControl1->activePage(), f.TabSheet1);
    QStringList visibleTabs;
    for (ui::TabSheet* p : f.PageControl1->pages())
        if (p->tabVisible()) visibleTabs << p->caption();
    EXPECT_EQ(visibleTabs, (QStringList{QStringLiteral(u"　表　題　"), QStringLiteral(u"　集計表　"),
                                        QStringLiteral(u"　内訳書　"), QStringLiteral(u"　明細書　")}));
    EXPECT_EQ(f.PageControl1->pageCount(), 10);
    EXPECT_TRUE(QFileInfo(areaPath("LOCAL")).isDir());
    EXPECT_TRUE(QFileInfo(areaPath("LOCAL/mitumori")).isDir());
    EXPECT_TRUE(f.ToolBar3->visible());
    EXPECT_FALSE(f.ToolBar1->visible());
}

struct ScreenRow {
    const char* name;
    int screenWidth, screenHeight;
    int width, height;
};
void PrintTo(const ScreenRow& r, std::ostream* os) { *os << r.name; }

class RestoredSizeTest : public EditorFixture, public ::testing::WithParamInterface<ScreenRow> {};

TEST_P(RestoredSizeTest, FollowsTheScreen) {
    harness().app().screen().setSize(GetParam().screenWidth, GetParam().screenHeight);
    TForm1& f = editor(false);
    EXPECT_EQ(f.width(), GetParam().width);
    EXPECT_EQ(f.height(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Screens, RestoredSizeTest,
                         ::testing::Values(ScreenRow{"full_hd", 1920, 1080, 1920, 930},
                                           ScreenRow{"wider_than_the_cap", 2560, 1440, 1979, 1290},
                                           ScreenRow{"exactly_the_cap", 1979, 1200, 1979, 1050},
                                           ScreenRow{"small", 1024, 768, 1024, 618}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WidthRow {
    const char* name;
    int window;
    int key, last;
};
void PrintTo(const WidthRow& r, std::ostream* os) { *os << r.name; }

class KeyWidthTest : public EditorFixture, public ::testing::WithParamInterface<WidthRow> {};

TEST_P(KeyWidthTest, ButtonsAndLegendsShareTheWidthExceptTheLastCommandButtons) {
    TForm1& f = editor(false);
    f.setWidth(GetParam().window);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(f.keyRow[i]->width(), GetParam().key) << i;
        EXPECT_EQ(f.shiftRow[i]->width(), GetParam().key) << i;
        EXPECT_EQ(f.legendRow[i]->width(), GetParam().key) << i;
    }
    EXPECT_EQ(f.SB12->width(), GetParam().last);
    EXPECT_EQ(f.SBS_12->width(), GetParam().last);
    EXPECT_EQ(f.label12->width(), GetParam().key);
    EXPECT_EQ(f.Panel6->height(), 42);
    EXPECT_EQ(f.SB02->left(), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Windows, KeyWidthTest,
                         ::testing::Values(WidthRow{"full_hd", 1920, 157, 156},
                                           WidthRow{"capped", 1979, 162, 161}, WidthRow{"xga", 1024, 83, 83},
                                           WidthRow{"tiny", 100, 8, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyRules, FunctionKeysMapToPositionsAndNothingElseDoes) {
    EXPECT_EQ(functionKeyIndex(112), 0);
    EXPECT_EQ(functionKeyIndex(123), 11);
    EXPECT_EQ(functionKeyIndex(111), -1);
    EXPECT_EQ(functionKeyIndex(124), -1);
    EXPECT_EQ(functionKeyIndex(16), -1);
}

}  // namespace
