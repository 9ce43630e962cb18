// The cover page's show and hide handlers: the sheet left written back, the keys and menus of cover editing,
// the cover's totals from the summary lines.
#include "common/number_text.h"
#include "cover/kept_read.h"
#include "db/query.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "editor/shell_access.h"
#include "editor/siblings.h"
#include "editor/views.h"
#include "lookups/work_type_pickers.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/screen.h"

namespace {

struct KeyText {
    ui::SpeedButton* TForm1::*key;
    const char16_t* caption;
    const char16_t* hint;
};

// The keys of cover editing; SB05 follows its own rule, SB01 and SBS_12 keep theirs.
const KeyText kCoverKeys[] = {
    {&TForm1::SB02, u"見積呼出", u"見積一覧表から見積を呼び出します。"},
    {&TForm1::SB03, u"登 録", u"編集中の見積を登録します。"},
    {&TForm1::SB04, u"新規作成", u"編集中の見積を消して新規入力状態にします。"},
    {&TForm1::SB06, u"集計表↓", u"見積集計表へページを切り替えます。"},
    {&TForm1::SB07, u"", u""},
    {&TForm1::SB08, u"過去単価",
     u"単価マスターの切り替えで単価が変わった場合、直近に出した見積書の単価から単価を上書きする事が出来ます"
     u"。"},
    {&TForm1::SB09, u"→見積", u"見積書に画面を切り替えます。"},
    {&TForm1::SB10, u"", u""},
    {&TForm1::SB11, u"印　刷", u"見積書・実行予算書を印刷します。"},
    {&TForm1::SB12, u"終　了", u"見積システムを終了します。"},
    {&TForm1::SBS_01, u"復 旧", u""},
    {&TForm1::SBS_02, u"", u""},
    {&TForm1::SBS_03, u"別工登録", u"見積書を見積番号を変えて新規登録します。"},
    {&TForm1::SBS_04, u"", u""},
    {&TForm1::SBS_05, u"", u""},
    {&TForm1::SBS_06, u"", u""},
    {&TForm1::SBS_07, u"", u""},
    {&TForm1::SBS_08, u"", u""},
    {&TForm1::SBS_09, u"掛率変更", u"原価・単価を掛け率で調整します。"},
    {&TForm1::SBS_10, u"確認解除", u"確認日付を全てクリアーします。"},
    {&TForm1::SBS_11, u"変更解除", u"変更日付を全てクリアーします。"},
};

// Menu items enabled while the cover is shown, and those enabled while a sheet is; the cover's show and hide
// switch both sets (File1 and CAD1 only come on with the cover).
const char* const kCoverItems[] = {"He1", "N7"};
const char* const kSheetItems[] = {"N13", "N37", "Cut1", "Copy1", "N6", "N25", "Delete1", "N4"};

void enableItem(const TForm1& form, const char* name, bool enabled) {
    if (auto* item = ui::componentAs<ui::MenuItem>(form.findComponent(QString::fromLatin1(name))))
        item->setEnabled(enabled);
}

void enableMenus(const TForm1& form, bool coverShown) {
    for (const char* name : kCoverItems) enableItem(form, name, coverShown);
    for (const char* name : kSheetItems) enableItem(form, name, !coverShown);
}

}  // namespace

void TForm1::focusYearField(bool longForm) {
    if (longForm) E_TOKUISAKI_NAME->setFocus();
    NEN01->setFocus();
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    gLastFocused = NEN01;
    TUKI01->setFocus();
    NEN01->setFocus();
}

void TForm1::coverTotalsFromLines() {
    gCoverCalcHold = 1;
    if (db::Table* summary = shell::dm2Table(QStringLiteral("IBT_01"))) summary->close();
    db::Query& q = shell::dm2Query(QStringLiteral("IBQ_CHK"));
    // The start-up sums them, and the cover's first showing right after it again.
    static cover::KeptRead kept;
    static double estimate = 0, cost = 0;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select sum(KIN_04) as KIN_04,sum(KIN_03) as KIN_03 from M_2W"));
    q.sql().add(QStringLiteral("where (KU_S_KETA>=0 or KU_S_KETA is null) and L_KUBUN>0 and M_KUBUN=0"));
    if (!kept.holds(q)) {
        kept.forget();
        q.open();
        estimate = TextToNumber(q.fieldByName(QStringLiteral("KIN_04")).asString());
        cost = TextToNumber(q.fieldByName(QStringLiteral("KIN_03")).asString());
        kept.keep(q);
    }
    const QString pattern = QStringLiteral("#,###");
    E_KIN_01->setText(text::formatFloat(pattern, estimate));
    E_KIN_05->setText(text::formatFloat(pattern, cost));
    q.close();
    gCoverCalcHold = 0;
    SB_KEISAN_1->click();
}

void TForm1::TabSheet1Show(ui::Component*) {
    if (!CheckBox1->checked())
        if (auto* memo = ui::componentAs<ui::Control>(findComponent(QStringLiteral("Memo1"))))
            memo->setVisible(true);
    ToolBar3->setVisible(true);
    ToolBar1->setVisible(false);

    // The page control still names the page being left.
    const ui::TabSheet* left = PageControl1->activePage();
    if (left == TabSheet4)
        SpeedButton17->click();
    else if (left == TabSheet3)
        SpeedButton15->click();
    else if (left == TabSheet2)
        SpeedButton12->click();

    NEN01->setFocus();
    gEmptyNameCell = 0;
    gActiveSheet = 0;
    File1->setEnabled(true);

    // The first showing (no page left) follows the start-up, which applied the view its key names: the key
    // keeps that caption, so the first F9 shows the next view.
    const bool firstShowing = left == TabSheet1;
    for (const KeyText& k : kCoverKeys) {
        if (firstShowing && k.key == &TForm1::SB09) continue;
        ui::SpeedButton* key = this->*k.key;
        key->setCaption(QString::fromUtf16(k.caption));
        key->setHint(QString::fromUtf16(k.hint));
    }
    gLaunchTarget = QStringLiteral("RQ_01_VIEW.exe");
    const bool listShown = siblingAvailable(gLaunchTarget) && !gProgramKey.contains(QLatin1String("QZN"));
    SB05->setCaption(listShown ? QStringLiteral(u"見積一覧") : QString());
    SB05->setHint(listShown ? QStringLiteral(u"見積の一覧表を参照します。") : QString());

    enableMenus(*this, true);
    CAD1->setEnabled(true);
    SB06->setEnabled(true);
    gContextLargeCode = 0;
    gContextMiddleCode = 0;
    for (const char* name : {"IBT_01", "IBT_02", "IBT_03"})
        if (db::Table* t = shell::dm2Table(QString::fromLatin1(name))) t->close();

    try {
        coverTotalsFromLines();
    } catch (const std::exception&) {
        // The cover keeps the totals it shows; the lines they are read from are not touched.
    }
    if (DM2) sheets::commitEditorWork(*DM2);
    focusYearField(true);
}

void TForm1::TabSheet1Hide(ui::Component*) {
    gEstimateSaved = 0;
    // On a sheet the key's caption records the view showing again, so its first press there changes the view.
    if (!views::gShownView.isEmpty()) SB09->setCaption(views::gShownView);
    enableMenus(*this, false);
    if (lookups::firmKeepsOwnWorkTypes()) SB02->setCaption(QStringLiteral(u"工種参照"));
    SB03->setCaption(QString());
    SBS_01->setCaption(QString());
    SBS_06->setCaption(QStringLiteral(u"見積参照"));
    SB08->setHint(QStringLiteral(u"編集中の行を指定して部材マスターに登録します。"));
    SB04->setHint(QStringLiteral(u"選択された位置に行を挿入します。"));
    SBS_09->setHint(QStringLiteral(u"原価・単価を掛け率で調整します。"));
    SBS_10->setHint(QStringLiteral(u"全ての確認日付を解除します。"));
    SBS_11->setHint(QStringLiteral(u"全ての変更日付を解除します。"));
}
