#include <gtest/gtest.h>

#include "db/database.h"
#include "db/query.h"
#include "editor/globals.h"
#include "editor/shell_fixture.h"
#include "sheets/sheet_globals.h"
#include "support/temp_database.h"
#include "ui/menu.h"
#include "ui/qt_print.h"

namespace {

// The started editor; the write-back commands are counted instead of run (no sheet was taken in).
class CoverPage : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        start();
        for (ui::SpeedButton* command : {form().SpeedButton12, form().SpeedButton15, form().SpeedButton17})
            command->onClick = [this, command](ui::Component*) { commands << command->name(); };
        // The sheet pages' own show handlers are not what is tested here.
        for (ui::TabSheet* page : {form().TabSheet2, form().TabSheet3, form().TabSheet4}) page->onShow = nullptr;
        if (!form().findComponent("N7")) new ui::MenuItem(form().He1, "N7");
    }
    void toPage(ui::TabSheet* page) { form().PageControl1->setActivePage(page); }
    bool enabled(const char* item) {
        return ui::componentAs<ui::MenuItem>(form().findComponent(QString::fromLatin1(item)))->enabled();
    }
    QStringList commands;
};

struct LeftRow {
    const char* name;
    int page;  // index of the page left
    QStringList commands;
};
void PrintTo(const LeftRow& r, std::ostream* os) { *os << r.name; }

class CoverShownFrom : public CoverPage, public ::testing::WithParamInterface<LeftRow> {};

TEST_P(CoverShownFrom, WritesBackOnlyTheSheetLeftAndEndsOnTheYearField) {
    toPage(form().PageControl1->page(GetParam().page));
    commands.clear();
    gActiveSheet = 3;
    gEmptyNameCell = 1;
    gContextLargeCode = 4;
    toPage(form().TabSheet1);
    EXPECT_EQ(commands, GetParam().commands);
    EXPECT_EQ(gActiveSheet, 0);
    EXPECT_EQ(gEmptyNameCell, 0);
    EXPECT_EQ(gContextLargeCode, 0);
    EXPECT_EQ(form().activeControl(), form().NEN01);
    EXPECT_EQ(gLastFocused, form().NEN01);
    EXPECT_TRUE(form().ToolBar3->visible());
}

INSTANTIATE_TEST_SUITE_P(Pages, CoverShownFrom,
                         ::testing::Values(LeftRow{"Summary", 1, {"SpeedButton12"}},
                                           LeftRow{"Breakdown", 2, {"SpeedButton15"}},
                                           LeftRow{"Detail", 3, {"SpeedButton17"}},
                                           LeftRow{"HiddenPage", 6, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoverPage, ShowingSetsTheCoverKeysAndMenusAndLeavingSetsTheSheetOnes) {
    toPage(form().TabSheet2);
    EXPECT_FALSE(enabled("He1"));
    EXPECT_FALSE(enabled("N7"));
    EXPECT_TRUE(enabled("N13"));
    EXPECT_TRUE(enabled("Delete1"));
    EXPECT_EQ(form().SB03->caption(), QString());
    EXPECT_EQ(form().SBS_06->caption(), QStringLiteral(u"見積参照"));
    EXPECT_EQ(form().SB04->hint(), QStringLiteral(u"選択された位置に行を挿入します。"));
    EXPECT_EQ(form().SBS_10->hint(), QStringLiteral(u"全ての確認日付を解除します。"));
    form().File1->setEnabled(false);
    form().SB06->setEnabled(false);

    toPage(form().TabSheet1);
    EXPECT_TRUE(enabled("File1") && enabled("He1") && enabled("CAD1") && enabled("N7"));
    EXPECT_FALSE(enabled("N13") || enabled("Cut1") || enabled("Delete1"));
    EXPECT_TRUE(form().SB06->enabled());
    const std::pair<ui::SpeedButton*, const char16_t*> captions[] = {
        {form().SB02, u"見積呼出"},   {form().SB03, u"登 録"},      {form().SB04, u"新規作成"},
        {form().SB06, u"集計表↓"},    {form().SB07, u""},           {form().SB08, u"過去単価"},
        {form().SB09, u"→見積"},      {form().SB11, u"印　刷"},     {form().SB12, u"終　了"},
        {form().SBS_01, u"復 旧"},    {form().SBS_03, u"別工登録"}, {form().SBS_06, u""},
        {form().SBS_09, u"掛率変更"}, {form().SBS_10, u"確認解除"}, {form().SBS_11, u"変更解除"}};
    for (const auto& [key, caption] : captions)
        EXPECT_EQ(key->caption(), QString::fromUtf16(caption)) << key->name().toStdString();
    EXPECT_EQ(form().SB12->hint(), QStringLiteral(u"見積システムを終了します。"));
    EXPECT_EQ(form().SBS_10->hint(), QStringLiteral(u"確認日付を全てクリアーします。"));
    EXPECT_EQ(form().SB01->caption(), QStringLiteral(u"Ｈｅｌｐ"));
    EXPECT_EQ(gLaunchTarget, "RQ_01_VIEW.exe");
}

TEST_F(CoverPage, TheMenuBarHoldsItsFiveEntriesInOrder) {
    QStringList entries;
    for (const ui::MenuItem* item : form().MainMenu1->items()) entries << item->caption();
    EXPECT_EQ(entries, QStringList({QStringLiteral(u"ファイル &F"), QStringLiteral(u"編集 &C"),
                                    QStringLiteral(u"ツール &T"), QStringLiteral(u"印刷 &P"),
                                    QStringLiteral(u"ﾍﾙﾌﾟ(&H)")}));
    EXPECT_EQ(form().menu(), form().MainMenu1);
}

TEST_F(CoverPage, TheListKeyShowsOnlyWithTheListProgramAndNotInTheQznBuild) {
    toPage(form().TabSheet2);
    toPage(form().TabSheet1);
    EXPECT_EQ(form().SB05->caption(), QString());
    EXPECT_EQ(form().SB05->hint(), QString());

    installSibling("rq_01_view.EXE");
    toPage(form().TabSheet2);
    toPage(form().TabSheet1);
    EXPECT_EQ(form().SB05->caption(), QStringLiteral(u"見積一覧"));
    EXPECT_EQ(form().SB05->hint(), QStringLiteral(u"見積の一覧表を参照します。"));

    gProgramKey = "TAKUMO_QZN";
    toPage(form().TabSheet2);
    toPage(form().TabSheet1);
    EXPECT_EQ(form().SB05->caption(), QString());
}

TEST_F(CoverPage, LeavingForgetsTheSavedStateAndNamesTheWorkTypeKeyForItsFirm) {
    gEstimateSaved = 1;
    gUserFirm = QStringLiteral(u"株式会社鳴海設備");
    toPage(form().TabSheet2);
    EXPECT_EQ(gEstimateSaved, 0);
    EXPECT_EQ(form().SB02->caption(), QStringLiteral(u"工種参照"));
}

TEST_F(CoverPage, RecomputesTheTotalsFromTheSummaryLines) {
    toPage(form().TabSheet2);
    runLocal({"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,KIN_04,KIN_03) VALUES (1,1,0,12000,8000)",
              "INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,KIN_04,KIN_03,KU_S_KETA) VALUES (2,1,0,0,0,-999)"});
    toPage(form().TabSheet1);
    EXPECT_EQ(form().E_KIN_01->text(), "12,000");
    EXPECT_EQ(form().E_KIN_05->text(), "8,000");

    toPage(form().TabSheet2);
    runLocal({"DELETE FROM M_2W"});
    toPage(form().TabSheet1);
    EXPECT_EQ(form().E_KIN_01->text(), QString());
    EXPECT_EQ(form().E_KIN_05->text(), QString());
}

// The totals read at one call serve the next only while nothing changed the lines: a write through
// another connection to the working database counts, with the shared database written in between.
TEST_F(CoverPage, TheTotalsFollowLinesWrittenThroughAnotherConnection) {
    const auto write = [this](const char* statement) {
        testsupport::withDatabase(form().IBDatabase2->attachName(), [statement](db::Query& q) {
            q.sql().setText(QString::fromLatin1(statement));
            q.execSQL();
        });
    };
    form().coverTotalsFromLines();
    write("INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,KIN_04,KIN_03) VALUES (1,1,0,12000,8000)");
    form().coverTotalsFromLines();
    EXPECT_EQ(form().E_KIN_01->text(), "12,000");
    EXPECT_EQ(form().E_KIN_05->text(), "8,000");

    runShared({"DELETE FROM LOOK_KIHON WHERE CD=10001"});
    write("UPDATE M_2W SET KIN_04=15000");
    form().coverTotalsFromLines();
    EXPECT_EQ(form().E_KIN_01->text(), "15,000");
    EXPECT_EQ(form().E_KIN_05->text(), "8,000");
}

}  // namespace

namespace {

// What the keys and menus show: every key's caption, hint and states, every menu item's caption and state.
QStringList keysAndMenus(const ui::Form& form) {
    QStringList shown;
    for (ui::Component* c : form.components()) {
        if (auto* key = ui::componentAs<ui::SpeedButton>(c))
            shown << QStringLiteral("%1 [%2] [%3] %4%5")
                         .arg(key->name(), key->caption(), key->hint())
                         .arg(key->enabled())
                         .arg(key->visible());
        else if (auto* item = ui::componentAs<ui::MenuItem>(c))
            shown << QStringLiteral("%1 [%2] %3").arg(item->name(), item->caption()).arg(item->enabled());
        else if (auto* bar = ui::componentAs<ui::ToolBar>(c))
            shown << QStringLiteral("%1 %2").arg(bar->name()).arg(bar->visible());
    }
    return shown;
}

TEST_F(CoverPage, AtStartTheKeysAndMenusAreThoseOfComingBackToTheCoverButTheViewKey) {
    // The start-up in SetUp showed the editor on the cover, in the estimate view whose key names the
    // execution view next.
    EXPECT_EQ(form().SB02->caption(), QStringLiteral(u"見積呼出"));
    EXPECT_EQ(form().SB04->caption(), QStringLiteral(u"新規作成"));
    EXPECT_EQ(form().SB10->caption(), QString());
    EXPECT_EQ(form().SB09->caption(), QStringLiteral(u"→実行"));
    QStringList atStart = keysAndMenus(form());
    EXPECT_EQ(form().activeControl(), form().NEN01);

    toPage(form().TabSheet2);
    toPage(form().TabSheet1);
    // Coming back, the view key's next view is the estimate view, as the cover's keys have it.
    atStart.replaceInStrings(QStringLiteral(u"SB09 [→実行] []"),
                             QStringLiteral(u"SB09 [→見積] [見積書に画面を切り替えます。]"));
    EXPECT_EQ(keysAndMenus(form()), atStart);
}

}  // namespace
