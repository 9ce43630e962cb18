#include "db/table.h"
#include "editor/form1.h"
#include "sheet_editor.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/subtotal_rows.h"
#include "ui/menu.h"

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

namespace {

// The captions of F2..F12 and Shift+F1..F11 and a few hints, as one page's show leaves them. F9 keeps the
// caption the editor started with on the cover ("→実行", the estimate view shown).
struct KeyRow {
    const char* name;
    int page;  // 2, 3 or 4: TabSheet2..TabSheet4
    bool firm;
    QStringList captions;
    QStringList hints;  // SB02, SB05, SB06, SB10, SBS_09, SBS_10
};

void PrintTo(const KeyRow& r, std::ostream* os) { *os << r.name; }

class SheetKeys : public SheetEditor, public ::testing::WithParamInterface<KeyRow> {};

const QString kMemo = u"名称・摘要欄が空白の場合に参照ウィンドウからメモを取り込む事が出来ます。"_s;

TEST_P(SheetKeys, CaptionsAndHintsFollowThePage) {
    const KeyRow& row = GetParam();
    if (row.firm) gUserFirm = u"株式会社柳沢施工"_s;
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    if (row.page == 2) clickTab(form->TabSheet2);  // leaving the cover sets keys of its own
    if (row.page == 4) clickTab(form->TabSheet4);

    QStringList captions;
    for (int i = 1; i < 12; ++i) captions << form->keyRow[i]->caption();
    for (int i = 0; i < 11; ++i) captions << form->shiftRow[i]->caption();
    EXPECT_EQ(captions, row.captions);
    const QStringList hints = {form->SB02->hint(), form->SB05->hint(),   form->SB06->hint(),
                               form->SB10->hint(), form->SBS_09->hint(), form->SBS_10->hint()};
    EXPECT_EQ(hints, row.hints);
    EXPECT_TRUE(form->SB06->enabled());
    EXPECT_TRUE(form->SB10->enabled());
    EXPECT_EQ(form->StatusBar1->simpleText(),
              u"Spaceキー又は、ダブルクリックで工種･部材選択ウィンドウが開き参照セットできます。"_s);
}

// F1, F9, F11 and Shift+F6 keep what the cover gave them.
INSTANTIATE_TEST_SUITE_P(
    Pages, SheetKeys,
    ::testing::Values(
        KeyRow{"Summary",
               2,
               false,
               {u"メモ参照"_s,
                "",
                u"行挿入"_s,
                u"↑表　題"_s,
                u"内訳書↓"_s,
                u"過去単価参照"_s,
                u"部材登録"_s,
                u"→実行"_s,
                u"ﾌｧｲﾙ出力"_s,
                u"印　刷"_s,
                u"ﾌｧｲﾙ読込"_s,
                "",
                "",
                u"別工登録"_s,
                u"行削除"_s,
                u"前行ｺﾋﾟｰ"_s,
                u"見積参照"_s,
                u"小 計"_s,
                u"部材ALL"_s,
                u"掛率変更"_s,
                u"全選択"_s,
                ""},
               {kMemo, u"表題にページを切り替えます。"_s, u"内訳書にページを切り替えます。"_s,
                u"集計表をＣＳＶファイルに出力します。"_s, u"原価・単価を掛け率で調整します。"_s,
                u"集計表の行を全て選択した状態にします。"_s}},
        KeyRow{"SummaryOfTheWorkTypeFirm",
               2,
               true,
               {u"メモ参照"_s,
                "",
                u"行挿入"_s,
                u"↑表　題"_s,
                u"内訳書↓"_s,
                u"過去単価参照"_s,
                u"部材登録"_s,
                u"→実行"_s,
                u"ﾌｧｲﾙ出力"_s,
                u"印　刷"_s,
                u"ﾌｧｲﾙ読込"_s,
                "",
                "",
                u"別工登録"_s,
                u"行削除"_s,
                u"前行ｺﾋﾟｰ"_s,
                u"見積参照"_s,
                u"小 計"_s,
                u"部材ALL"_s,
                u"掛率変更"_s,
                u"全選択"_s,
                ""},
               {kMemo, u"表題にページを切り替えます。"_s, u"内訳書にページを切り替えます。"_s,
                u"集計表をＣＳＶファイルに出力します。"_s, u"原価・単価を掛け率で調整します。"_s,
                u"集計表の行を全て選択した状態にします。"_s}},
        KeyRow{"Breakdown",
               3,
               false,
               {u"メモ参照"_s,
                "",
                u"行挿入"_s,
                u"↑集計表"_s,
                u"明細書↓"_s,
                u"過去単価参照"_s,
                u"部材登録"_s,
                u"→実行"_s,
                u"ﾌｧｲﾙ出力"_s,
                u"印　刷"_s,
                u"ﾌｧｲﾙ読込"_s,
                "",
                "",
                u"別工登録"_s,
                u"行削除"_s,
                u"前行ｺﾋﾟｰ"_s,
                u"見積参照"_s,
                u"小 計"_s,
                u"部材ALL"_s,
                u"掛率変更"_s,
                u"全選択"_s,
                ""},
               {kMemo, u"集計表にページを切り替えます。"_s, u"明細書にページを切り替えます。"_s,
                u"表示中の内訳書をＣＳＶファイルに出力します。"_s, u"原価・単価を掛け率で調整します。"_s,
                u"内訳書の行を全て選択した状態にします。"_s}},
        KeyRow{"BreakdownOfTheWorkTypeFirm",
               3,
               true,
               {u"工種参照"_s, "",
                u"行挿入"_s,   u"↑集計表"_s,
                u"明細書↓"_s,  u"予算集計"_s,
                u"部材登録"_s, u"→実行"_s,
                u"ﾌｧｲﾙ出力"_s, u"印　刷"_s,
                u"ﾌｧｲﾙ読込"_s, "",
                u"歩掛読込"_s, u"別工登録"_s,
                u"行削除"_s,   u"前行ｺﾋﾟｰ"_s,
                u"見積参照"_s, u"小 計"_s,
                u"部材ALL"_s,  u"掛率変更"_s,
                u"全選択"_s,   ""},
               {kMemo, u"集計表にページを切り替えます。"_s, u"明細書にページを切り替えます。"_s,
                u"表示中の内訳書をＣＳＶファイルに出力します。"_s, u"原価・単価を掛け率で調整します。"_s,
                u"内訳書の行を全て選択した状態にします。"_s}},
        KeyRow{"Detail",
               4,
               false,
               {u"メモ参照"_s,
                "",
                u"行挿入"_s,
                u"↑内訳書"_s,
                "",
                u"過去単価参照"_s,
                u"部材登録"_s,
                u"→実行"_s,
                u"ﾌｧｲﾙ出力"_s,
                u"印　刷"_s,
                u"ﾌｧｲﾙ読込"_s,
                "",
                "",
                u"別工登録"_s,
                u"行削除"_s,
                u"前行ｺﾋﾟｰ"_s,
                u"見積参照"_s,
                u"小 計"_s,
                u"部材ALL"_s,
                "",
                u"全選択"_s,
                ""},
               {kMemo, u"内訳書にページを切り替えます。"_s, "",
                u"表示中の明細書をＣＳＶファイルに出力します。"_s, "",
                u"明細書の行を全て選択した状態にします。"_s}}),
    [](const ::testing::TestParamInfo<KeyRow>& info) { return std::string(info.param.name); });

TEST_F(SheetEditor, MenusOfTheSheetPages) {
    addEstimate();
    // The items of the shell, the row editing and the rate change, where they are not built yet.
    auto* menu = ui::componentAs<ui::MainMenu>(form->findComponent("MainMenu1"));
    if (!menu) menu = new ui::MainMenu(form, "MainMenu1");
    for (const char* name :
         {"File1", "N16", "CAD1", "N7", "MenuItem1", "He1", "Print1", "N37", "Cut1", "N4"}) {
        if (!form->findComponent(QString::fromLatin1(name)))
            new ui::MenuItem(menu, QString::fromLatin1(name));
        ui::componentAs<ui::MenuItem>(form->findComponent(QString::fromLatin1(name)))
            ->setEnabled(QByteArray(name) != "N4");
    }
    auto enabled = [&](const char* name) {
        return ui::componentAs<ui::MenuItem>(form->findComponent(QString::fromLatin1(name)))->enabled();
    };
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet2);  // the summary page, not left from the cover, whose hide sets menus of its own
    EXPECT_FALSE(enabled("File1") || enabled("N16") || enabled("CAD1"));
    EXPECT_TRUE(enabled("N7") && enabled("MenuItem1") && enabled("He1") && enabled("Print1"));
    EXPECT_TRUE(enabled("N37") && enabled("Cut1") && enabled("N4"));
    clickTab(form->TabSheet3);
    EXPECT_TRUE(enabled("N7") && enabled("He1"));
    clickTab(form->TabSheet4);
    EXPECT_FALSE(enabled("N7"));
    EXPECT_TRUE(enabled("N4") && enabled("He1"));
}

TEST_F(SheetEditor, BreakdownLineWithoutDetailsGetsAFirstDetailLine) {
    addEstimate();
    addLine("M_2W", sheettest::lineAt(13, 5, 0, 0, u"新設工事"_s, {{"KAMOKU", int64_t(9999)}}));
    addLine("M_2W", sheettest::lineAt(14, 5, 1, 0, u"配管"_s));
    clickTab(form->TabSheet2);
    gNoRecalc = 1;
    dm->IBT_01->setRecNo(5);
    clickTab(form->TabSheet3);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"配管"_s}));
    clickTab(form->TabSheet4);
    EXPECT_EQ(rows("select CNT,L_KUBUN,M_KUBUN,S_KUBUN from M_2W3"),
              (std::vector<Row>{{{"CNT", "1"}, {"L_KUBUN", "5"}, {"M_KUBUN", "1"}, {"S_KUBUN", "1"}}}));
    EXPECT_EQ(dm->IBT_03->recordCount(), 1);
    EXPECT_EQ(form->E_KIN_MITU3->text(), "");
}

TEST_F(SheetEditor, SummaryLineWithoutBreakdownGetsAFirstBreakdownLine) {
    addLine("M_2W", sheettest::lineAt(1, 3, 0, 0, u"新規"_s));
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    EXPECT_EQ(rows("select CNT,L_KUBUN,M_KUBUN,S_KUBUN from M_2W2"),
              (std::vector<Row>{{{"CNT", "1"}, {"L_KUBUN", "3"}, {"M_KUBUN", "1"}, {"S_KUBUN", "0"}}}));
    EXPECT_TRUE(form->DBGrid2->focused());
    EXPECT_EQ(form->E_KIN_MITU2->text(), "");
}

TEST_F(SheetEditor, SubtotalSummaryLineRefusesTheBreakdownAndKeepsTheSummaryEdits) {
    addEstimate();
    clickTab(form->TabSheet2);
    db::Table& summary = *dm->IBT_01;
    summary.setRecNo(2);
    summary.edit();
    summary.fieldByName("NAME01").setString(u"内装改修工事"_s);
    summary.post();
    gNoRecalc = 1;
    summary.setRecNo(3);  // the subtotal row
    expectNotice(u"集計表が小計行です。"_s);
    clickTab(form->TabSheet3);

    EXPECT_EQ(scalar("select NAME01 from M_2W where L_KUBUN=2 and M_KUBUN=0"), u"内装改修工事"_s);
    EXPECT_EQ(scalar("select count(*) from M_2W2"), "0");
    EXPECT_FALSE(dm->IBT_02->active());
    EXPECT_EQ(gFocusHold, 1);
    EXPECT_EQ(gNoRecalc, 1);
    EXPECT_EQ(gActiveSheet, 1);
    EXPECT_EQ(summary.recNo(), 3);

    clickTab(form->TabSheet2);
    EXPECT_EQ(writeBacks, (WriteBacks{1, 0, 0}));
    EXPECT_EQ(gFocusHold, 0);
    EXPECT_EQ(names(summary).at(1), u"内装改修工事"_s);
}

TEST_F(SheetEditor, DetailTabStraightFromTheSummaryTakesInBothLevels) {
    addEstimate();
    clickTab(form->TabSheet2);
    dm->IBT_01->setRecNo(2);
    clickTab(form->TabSheet4);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"床"_s}));
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"フローリング"_s}));
    EXPECT_EQ(writeBacks, (WriteBacks{1, 0, 0}));
    EXPECT_EQ(gContextLargeCode, 0);
    EXPECT_EQ(gActiveSheet, 3);
}

TEST_F(SheetEditor, DetailTabUnderASubtotalSummaryLineIsRefused) {
    addEstimate();
    clickTab(form->TabSheet2);
    gNoRecalc = 1;
    dm->IBT_01->setRecNo(3);
    expectNotice(u"集計表が小計行です。"_s);
    expectNotice(u"中項目のデーターが有りません。"_s);
    clickTab(form->TabSheet4);
    EXPECT_EQ(gActiveSheet, 1);
    EXPECT_EQ(scalar("select count(*) from M_2W3"), "0");
}

TEST_F(SheetEditor, ReturningKeepsTheLinesChosenAbove) {
    addEstimate();
    clickTab(form->TabSheet2);
    dm->IBT_01->setRecNo(1);
    clickTab(form->TabSheet3);
    gNoRecalc = 1;
    dm->IBT_02->setRecNo(2);
    clickTab(form->TabSheet4);
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"舗装"_s}));
    clickTab(form->TabSheet3);
    EXPECT_EQ(dm->IBT_02->recNo(), 2);
    clickTab(form->TabSheet2);
    gNoRecalc = 1;
    dm->IBT_01->setRecNo(2);
    clickTab(form->TabSheet3);
    EXPECT_EQ(dm->IBT_01->recNo(), 2);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"床"_s}));
    clickTab(form->TabSheet2);
    EXPECT_EQ(dm->IBT_01->recNo(), 2);
}

// The sheet left is written back and closed by the page change; when the take-in of the page shown fails
// after that write-back, the sheet left is open again on its lines, as the write-back left it.
TEST_F(SheetEditor, ATakeInFailingAfterTheWriteBackLeavesTheSheetLeftOpen) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    run("CREATE EXCEPTION E_INJECTED 'injected failure'");
    run("CREATE TRIGGER M_2W2_INJECTED FOR M_2W2 BEFORE INSERT AS BEGIN EXCEPTION E_INJECTED; END");

    harness().script().expectError("injected failure");
    clickTab(form->TabSheet3);
    harness().script().verifyDone();
    EXPECT_EQ(writeBacks, (WriteBacks{1, 1, 1}));
    ASSERT_TRUE(dm->IBT_03->active());
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"掘削"_s, u"残土処分"_s}));

    // Once the take-in works again, the breakdown page is shown from the lines written back.
    run("DROP TRIGGER M_2W2_INJECTED");
    clickTab(form->TabSheet4);
    clickTab(form->TabSheet3);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"土工事"_s, u"舗装工事"_s}));
    EXPECT_FALSE(dm->IBT_03->active());
    EXPECT_EQ(scalar("select list(NAME01) from (select NAME01 from M_2W where L_KUBUN=1 and M_KUBUN=1 and "
                     "S_KUBUN>0 order by CNT)"),
              u"掘削,残土処分"_s);
}

TEST_F(SheetEditor, CompoundSummaryLineShowsFourDecimalsBelowIt) {
    addEstimate();
    clickTab(form->TabSheet2);
    gNoRecalc = 1;
    dm->IBT_01->setRecNo(4);
    clickTab(form->TabSheet3);
    EXPECT_EQ(dm->IBT_02->fieldByName("M_KAZU").displayText(), "1.2345");
    EXPECT_EQ(form->SBS_01->caption(), u"歩掛登録"_s);
    clickTab(form->TabSheet2);
    EXPECT_EQ(form->SBS_01->caption(), "");
    gNoRecalc = 1;
    dm->IBT_01->setRecNo(1);
    clickTab(form->TabSheet3);
    EXPECT_EQ(dm->IBT_02->fieldByName("M_KAZU").displayText(), "1.00");
    EXPECT_EQ(form->SBS_01->caption(), "");
}

TEST_F(SheetEditor, NotesFollowTheBoxAndLeaveAfterThreeTakeIns) {
    addEstimate();
    form->CheckBox1->setChecked(true);
    clickTab(form->TabSheet2);
    EXPECT_FALSE(form->Memo1->visible());
    EXPECT_EQ(form->Memo1->top(), 250);
    form->CheckBox1->setChecked(false);
    clickTab(form->TabSheet3);
    EXPECT_TRUE(form->Memo2->visible());
    clickTab(form->TabSheet4);
    EXPECT_EQ(form->Memo3->top(), 250);
    ASSERT_EQ(gTakeInCount, 3);
    clickTab(form->TabSheet3);
    for (ui::Memo* m : {form->Memo1, form->Memo2, form->Memo3})
        EXPECT_EQ(m->top(), -1000) << m->name().toStdString();
}

}  // namespace
