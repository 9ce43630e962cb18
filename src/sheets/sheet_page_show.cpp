// The show handlers of the summary, breakdown and detail pages: the sheet left written back, the parent
// sheets checked, the keys, hints and menus of the page, its sheet taken in and the focus in its grid.
#include <array>

#include <QTimer>
#include <QWidget>

#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_row_events.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "sheets/work_state.h"
#include "sheets/write_back.h"
#include "ui/component.h"

namespace {

using sheets::kBreakdown;
using sheets::kDetail;
using sheets::kSummary;

const QString kStatusText =
    QStringLiteral(u"Spaceキー又は、ダブルクリックで工種･部材選択ウィンドウが開き参照セットできます。");
// The firm whose breakdown and detail pages offer work types, budget totals and labour rates.
const QString kWorkTypeFirm = QStringLiteral(u"柳沢施工");

// A key's caption and hint on the summary, breakdown and detail page; null leaves what the key had. For the
// work-type firm the breakdown and detail pages take the firm's caption and may keep the hint.
struct KeyText {
    ui::SpeedButton* TForm1::*key;
    std::array<const char16_t*, 3> caption;
    std::array<const char16_t*, 3> hint;
    const char16_t* firmCaption = nullptr;
    bool firmKeepsHint = false;
};

constexpr const char16_t* kMemoHint =
    u"名称・摘要欄が空白の場合に参照ウィンドウからメモを取り込む事が出来ます。";
constexpr const char16_t* kPastPriceHint = u"過去の発注・仕入単価を参照します。";
constexpr const char16_t* kMaterialHint = u"編集中の行を部材マスターに登録します。";
constexpr const char16_t* kReadFileHint = u"ＣＳＶ形式のファイルを読み込んで貼付します。";
constexpr const char16_t* kAllMaterialsHint = u"編集中の全ての行を部材マスターに登録します。";
constexpr const char16_t* kRateHint = u"原価・単価を掛け率で調整します。";

const KeyText kSheetKeys[] = {
    {&TForm1::SB02,
     {u"メモ参照", u"メモ参照", u"メモ参照"},
     {kMemoHint, kMemoHint, kMemoHint},
     u"工種参照",
     true},
    {&TForm1::SB03, {u"", u"", u""}, {nullptr, nullptr, nullptr}},
    {&TForm1::SB04, {u"行挿入", u"行挿入", u"行挿入"}, {u"任意の行に空行を挿入します。", nullptr, nullptr}},
    {&TForm1::SB05,
     {u"↑表　題", u"↑集計表", u"↑内訳書"},
     {u"表題にページを切り替えます。", u"集計表にページを切り替えます。", u"内訳書にページを切り替えます。"}},
    {&TForm1::SB06,
     {u"内訳書↓", u"明細書↓", u""},
     {u"内訳書にページを切り替えます。", u"明細書にページを切り替えます。", u""}},
    {&TForm1::SB07,
     {u"過去単価参照", u"過去単価参照", u"過去単価参照"},
     {kPastPriceHint, kPastPriceHint, kPastPriceHint},
     u"予算集計",
     true},
    {&TForm1::SB08, {u"部材登録", u"部材登録", u"部材登録"}, {kMaterialHint, kMaterialHint, kMaterialHint}},
    {&TForm1::SB10,
     {u"ﾌｧｲﾙ出力", u"ﾌｧｲﾙ出力", u"ﾌｧｲﾙ出力"},
     {u"集計表をＣＳＶファイルに出力します。", u"表示中の内訳書をＣＳＶファイルに出力します。",
      u"表示中の明細書をＣＳＶファイルに出力します。"}},
    {&TForm1::SB12, {u"ﾌｧｲﾙ読込", u"ﾌｧｲﾙ読込", u"ﾌｧｲﾙ読込"}, {kReadFileHint, kReadFileHint, kReadFileHint}},
    {&TForm1::SBS_02, {u"", u"", u""}, {nullptr, nullptr, nullptr}, u"歩掛読込"},
    {&TForm1::SBS_03, {u"別工登録", u"別工登録", u"別工登録"}, {nullptr, nullptr, nullptr}},
    {&TForm1::SBS_04, {u"行削除", u"行削除", u"行削除"}, {u"任意の行を削除します。", nullptr, nullptr}},
    {&TForm1::SBS_05,
     {u"前行ｺﾋﾟｰ", u"前行ｺﾋﾟｰ", u"前行ｺﾋﾟｰ"},
     {u"一行前の行を挿入コピーします。", nullptr, nullptr}},
    {&TForm1::SBS_07,
     {u"小 計", u"小 計", u"小 計"},
     {u"集計表の任意の行に小径を挿入します。", nullptr, nullptr}},
    {&TForm1::SBS_08,
     {u"部材ALL", u"部材ALL", u"部材ALL"},
     {kAllMaterialsHint, kAllMaterialsHint, kAllMaterialsHint}},
    {&TForm1::SBS_09, {u"掛率変更", u"掛率変更", u""}, {kRateHint, kRateHint, u""}},
    {&TForm1::SBS_10,
     {u"全選択", u"全選択", u"全選択"},
     {u"集計表の行を全て選択した状態にします。", u"内訳書の行を全て選択した状態にします。",
      u"明細書の行を全て選択した状態にします。"}},
    {&TForm1::SBS_11, {u"", u"", u""}, {u"", u"", u""}},
};

void applyKeys(TForm1& f, int level) {
    const bool firm = level != kSummary && gUserFirm.contains(kWorkTypeFirm);
    for (const KeyText& k : kSheetKeys) {
        ui::SpeedButton* key = f.*k.key;
        const char16_t* caption = firm && k.firmCaption ? k.firmCaption : k.caption[level - 1];
        if (caption) key->setCaption(QString::fromUtf16(caption));
        const char16_t* hint = k.hint[level - 1];
        if (hint && !(firm && k.firmKeepsHint)) key->setHint(QString::fromUtf16(hint));
    }
    f.SB06->setEnabled(true);
    f.SB10->setEnabled(true);
}

// The menu items are found by name: the main menu and its items belong to the shell and the row editing.
void enableItem(const TForm1& f, const char* name, bool enabled) {
    if (auto* item = ui::componentAs<ui::MenuItem>(f.findComponent(QString::fromLatin1(name))))
        item->setEnabled(enabled);
}

void applyMenus(const TForm1& f, int level) {
    for (const char* name : {"File1", "N16", "CAD1"}) enableItem(f, name, false);
    enableItem(f, "N7", level != kDetail);
    for (const char* name :
         {"MenuItem1", "He1", "Print1", "N37", "Cut1", "Copy1", "N6", "N25", "Delete1", "N4"})
        enableItem(f, name, true);
}

// What every sheet page does first: the notes out of view after a few take-ins, the print program asked to
// close, the plain key row; and, once the page has painted, the write-backs' fixed statements prepared in the
// idle time (nothing once they are, or when the data module is gone by then).
void openSheetPage(TForm1& f) {
    QTimer::singleShot(0, f.widget(), [] {
        if (!DM2) return;
        try {
            sheets::prepareWriteBacksAhead(*DM2);
        } catch (const std::exception&) {
            // Nothing is lost: each statement is prepared at its own run, which reports what fails.
        }
    });
    if (gTakeInCount > 2)
        for (ui::Memo* m : {f.Memo1, f.Memo2, f.Memo3}) m->setTop(-1000);
    gPrintProcess.requestClose();
    f.ToolBar3->show();
    f.ToolBar1->hide();
    f.SBS_11->setCaption(QString());
}

int whole(const db::Table& t, const char* field) { return t.fieldByName(field).wholeNumber(); }

// The first line of an empty sheet, stored at once; the sheet table reopened on it.
void insertFirstLine(TDM2& dm, int level, int large, int middle, int small) {
    gNoRecalc = 1;
    db::Query& q = *dm.IBQ_touroku2;
    q.close();
    sheets::runSql(q,
                   {"Insert into " + sheets::sheetTableName(level), "(CNT,L_KUBUN,M_KUBUN,S_KUBUN)", "values",
                    "(:CNT,:L_KUBUN,:M_KUBUN,:S_KUBUN)"},
                   {{"CNT", int64_t(1)},
                    {"L_KUBUN", int64_t(large)},
                    {"M_KUBUN", int64_t(middle)},
                    {"S_KUBUN", int64_t(small)}});
    sheets::commitOn(q);
    db::Table& t = *dm.sheetTable(level);
    t.close();
    t.open();
}

// The current row's number; 1 when it cannot be read.
int rowNumber(const db::Table& t) {
    try {
        return std::max(1, t.recNo());
    } catch (...) {
        return 1;  // a closed table has no current row: the first is taken
    }
}

// The sheet grids stay hidden while a sheet page is being shown, so the column moves of the write-back and
// the take-in paint nothing (a shown grid repaints at once); they are shown again when the show ends,
// however it ends. The page left is hidden right after the show anyway.
class HiddenWhileShowing {
  public:
    explicit HiddenWhileShowing(const TForm1& f) : grids_{f.DBGrid1, f.DBGrid2, f.DBGrid3} {
        for (ui::DbGrid* g : grids_) g->hide();
    }
    ~HiddenWhileShowing() {
        for (ui::DbGrid* g : grids_) g->show();
    }
    HiddenWhileShowing(const HiddenWhileShowing&) = delete;
    HiddenWhileShowing& operator=(const HiddenWhileShowing&) = delete;

  private:
    std::array<ui::DbGrid*, 3> grids_;
};

// A refused page keeps the focus on its header, so the page change does not enter the grid of a sheet that
// has no parent to belong to.
void stayOutOfTheGrid(ui::Edit* header) {
    if (header->canFocus()) header->setFocus();
}

void focusGrid(ui::DbGrid* grid) {
    grid->show();
    grid->setFocus();
    grid->setSelectedIndex(1);
}

}  // namespace

void TForm1::TabSheet2Show(ui::Component*) {
    if (!DM2) return;
    TDM2& dm = *DM2;
    db::Table& summary = *dm.IBT_01;
    openSheetPage(*this);
    const HiddenWhileShowing painting(*this);
    // The breakdown and detail sheets are closed below: their write-backs need not read them again.
    sheets::SheetsClosedAfterWriteBack closedBelow;
    if (gFocusHold == 0) {
        if (gActiveSheet == kDetail) SpeedButton17->click();
        if (gActiveSheet == kBreakdown) SpeedButton15->click();
    }
    // The write-backs commit for the cover's totals, which another transaction reads; the take-in and the
    // rest of the show commit once, with commitEditorWork.
    const db::CommitHold takeIn(dm.localTransaction());
    gFocusHold = 0;
    applyKeys(*this, kSummary);
    applyMenus(*this, kSummary);

    {
        const sheets::ShownSheetTakeIn shown(dm, kSummary);
        SpeedButton9->click();
    }
    if (summary.isEmpty()) {
        insertFirstLine(dm, kSummary, sheets::nextLevelNumber(dm, kSummary), 0, 0);
    } else {
        const int middle = whole(summary, "BM_KUBUN");
        gContextLargeCode = middle == 0 ? 0 : whole(summary, "BL_KUBUN");
        gContextMiddleCode = middle;
        focusGrid(DBGrid1);
    }
    sheets::showSheetTotals(dm, kSummary);

    focusGrid(DBGrid1);
    // The summary line's row event during the take-in may have labelled it for the breakdown page.
    SBS_01->setCaption(QString());
    StatusBar1->setSimpleText(kStatusText);
    gForceSheetCalc = 0;
    gNoRecalc = 0;
    gActiveSheet = kSummary;
    dm.IBT_02->close();
    dm.IBT_03->close();
    closedBelow.tablesClosed();
    Memo1->setVisible(!CheckBox1->checked());
    sheets::commitEditorWork(dm);
}

void TForm1::TabSheet3Show(ui::Component*) {
    if (!DM2) return;
    TDM2& dm = *DM2;
    db::Table& summary = *dm.IBT_01;
    db::Table& breakdown = *dm.IBT_02;
    openSheetPage(*this);
    const HiddenWhileShowing painting(*this);
    const int summaryRow = rowNumber(summary);
    const int breakdownRow = rowNumber(breakdown);

    if (!summary.active()) SpeedButton9->click();
    if (summary.isEmpty()) {
        dm.screen().notice(QStringLiteral(u"集計表のデーターが有りません。"));
        stayOutOfTheGrid(E_KOUJI_NAME3);
        sheets::commitEditorWork(dm);
        return;
    }
    if (whole(summary, "KU_S_KETA") < 0) {
        // The summary sheet left keeps what was typed into it, though no breakdown is made here.
        if (gActiveSheet == kSummary) SpeedButton12->click();
        dm.screen().notice(QStringLiteral(u"集計表が小計行です。"));
        gNoRecalc = 1;
        stayOutOfTheGrid(E_KOUJI_NAME3);
        gFocusHold = 1;
        sheets::runSql(*dm.IBQ_touroku2, "delete from M_2W2");
        sheets::commitOn(*dm.IBQ_touroku2);
        breakdown.close();
        sheets::commitEditorWork(dm);
        return;
    }

    // The detail sheet is closed below: its write-back need not read it again.
    sheets::SheetsClosedAfterWriteBack closedBelow;
    if (gActiveSheet == kDetail) SpeedButton17->click();
    if (gActiveSheet == kSummary) {
        SpeedButton12->click();
        sheets::reopenAt(summary, summaryRow);
    }
    const db::CommitHold takeIn(dm.localTransaction());
    StatusBar1->setSimpleText(kStatusText);
    applyKeys(*this, kBreakdown);
    applyMenus(*this, kBreakdown);

    {
        const sheets::ShownSheetTakeIn shown(dm, kBreakdown);
        SpeedButton16->click();
    }
    gActiveSheet = kBreakdown;
    breakdown.close();
    breakdown.open();
    if (breakdown.isEmpty())
        insertFirstLine(dm, kBreakdown, whole(summary, "L_KUBUN"), sheets::nextLevelNumber(dm, kBreakdown),
                        0);
    else
        breakdown.setRecNo(breakdownRow);
    sheets::showSheetTotals(dm, kBreakdown);

    gForceSheetCalc = 0;
    dm.IBT_03->close();
    closedBelow.tablesClosed();
    E_KOUJI_NAME3->setFocus();
    focusGrid(DBGrid2);
    gNoRecalc = 0;

    const int ownLarge = whole(breakdown, "BL_KUBUN");
    gContextLargeCode = ownLarge > 0 ? ownLarge : whole(summary, "BL_KUBUN");
    gContextMiddleCode = whole(summary, "BM_KUBUN");
    gActiveSheet = kBreakdown;
    Memo2->setVisible(!CheckBox1->checked());
    sheets::applyParentKind(dm, kBreakdown);
    sheets::commitEditorWork(dm);
}

void TForm1::TabSheet4Show(ui::Component*) {
    if (!DM2) return;
    TDM2& dm = *DM2;
    db::Table& summary = *dm.IBT_01;
    db::Table& breakdown = *dm.IBT_02;
    db::Table& detail = *dm.IBT_03;
    openSheetPage(*this);
    const HiddenWhileShowing painting(*this);
    if (gActiveSheet == kSummary) SpeedButton12->click();
    if (gActiveSheet == kBreakdown) SpeedButton15->click();
    const db::CommitHold takeIn(dm.localTransaction());

    if (!summary.active()) {
        SpeedButton9->click();
        summary.close();
        summary.open();
    }
    if (summary.isEmpty()) {
        dm.screen().notice(QStringLiteral(u"大項目のデーターが有りません。"));
        stayOutOfTheGrid(E_KOUJI_NAME4);
        sheets::commitEditorWork(dm);
        return;
    }
    if (!breakdown.active()) {
        SpeedButton16->click();
        breakdown.close();
        breakdown.open();
    }
    if (breakdown.isEmpty()) {
        dm.screen().notice(QStringLiteral(u"中項目のデーターが有りません。"));
        stayOutOfTheGrid(E_KOUJI_NAME4);
        sheets::commitEditorWork(dm);
        return;
    }
    StatusBar1->setSimpleText(kStatusText);
    applyKeys(*this, kDetail);
    applyMenus(*this, kDetail);

    {
        const sheets::ShownSheetTakeIn shown(dm, kDetail);
        SpeedButton18->click();
    }
    detail.close();
    detail.open();
    if (detail.isEmpty()) {
        insertFirstLine(dm, kDetail, whole(summary, "L_KUBUN"), whole(breakdown, "M_KUBUN"),
                        sheets::nextLevelNumber(dm, kDetail));
    }
    sheets::showSheetTotals(dm, kDetail);

    E_KOUJI_NAME4->setFocus();
    gForceSheetCalc = 0;
    gNoRecalc = 0;
    gContextLargeCode = whole(breakdown, "BL_KUBUN");
    gContextMiddleCode = whole(breakdown, "BM_KUBUN");
    Memo3->setVisible(!CheckBox1->checked());
    DBGrid3->hide();
    gActiveSheet = kDetail;
    sheets::applyParentKind(dm, kDetail);
    detail.close();
    detail.open();
    // The column walk, while the grid is hidden, recomputes no line: none was changed since the take-in, and
    // the page being left is still the active one, whose line the recalculation would take.
    gNoRecalc = 1;
    for (int column : {0, 3, 4, 1}) DBGrid3->setSelectedIndex(column);
    gNoRecalc = 0;
    DBGrid3->show();
    DBGrid3->setFocus();
    sheets::commitEditorWork(dm);
}
