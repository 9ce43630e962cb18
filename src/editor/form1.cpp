#include "editor/form1.h"

#include <tuple>

#include "editor/globals.h"
#include "editor/views.h"

TForm1* Form1 = nullptr;

namespace {

using Command = void (TForm1::*)(ui::Component*);

const std::array<const char16_t*, 12> kKeyRowCaptions = {u"Ｈｅｌｐ", u"",         u"登　録", u"初期化",
                                                         u"見積一覧", u"↓",        u"",       u"部材登録",
                                                         u"→実行",    u"ファイル", u"印　刷", u"終　了"};
const std::array<const char16_t*, 12> kShiftRowCaptions = {u"復 旧",    u"",         u"",       u"行削除",
                                                           u"前行ｺﾋﾟｰ", u"見積参照", u"小　計", u"部材ALL",
                                                           u"掛率変更", u"",         u"",       u"切　替"};
const std::array<Command, 12> kKeyRowCommands = {&TForm1::SB01Click, &TForm1::SB02Click, &TForm1::SB03Click,
                                                 &TForm1::SB04Click, &TForm1::SB05Click, &TForm1::SB06Click,
                                                 &TForm1::SB07Click, &TForm1::SB08Click, &TForm1::SB09Click,
                                                 &TForm1::SB10Click, &TForm1::SB11Click, &TForm1::SB12Click};
const std::array<Command, 12> kShiftRowCommands = {
    &TForm1::SBS_01Click, &TForm1::SBS_02Click, &TForm1::SBS_03Click, &TForm1::SBS_04Click,
    &TForm1::SBS_05Click, &TForm1::SBS_06Click, &TForm1::SBS_07Click, &TForm1::SBS_08Click,
    &TForm1::SBS_09Click, &TForm1::SBS_10Click, &TForm1::SBS_11Click, &TForm1::SBS_12Click};

constexpr int kKeyRowHeight = 22;
constexpr int kLegendHeight = 20;

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

}  // namespace

TForm1::TForm1() : ui::Form(QStringLiteral("Form1")) {
    Form1 = this;
    setCaption(QStringLiteral(u"見積作成"));
    setKeyPreview(true);
    setBounds(0, 0, 1024, 768);
    buildConnections();
    buildKeyBar();
    buildPages();
    buildCoverPage();
    buildSheetPages();
    buildMenuBar();
    buildEditing();
    buildRateChange();
    buildShell();

    onCreate = [this](ui::Component* s) { FormCreate(s); };
    onShow = [this](ui::Component* s) { FormShow(s); };
    onResize = [this](ui::Component* s) { FormResize(s); };
    onKeyDown = [this](ui::Component* s, int& key, ui::Shift shift) { FormKeyDown(s, key, shift); };
    onKeyUp = [this](ui::Component* s, int& key, ui::Shift shift) { FormKeyUp(s, key, shift); };
    onKeyPress = [this](ui::Component* s, QChar& key) { FormKeyPress(s, key); };
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
    // It names one of the editor's controls.
    gLastFocused = nullptr;
}

void TForm1::buildConnections() {
    IBDatabase1 = hold<db::Database>(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), IBDatabase1);
    IBTransaction1->setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});

    // The local working copy; both transactions read what the other committed.
    IBDatabase2 = hold<db::Database>(QStringLiteral("IBDatabase2"));
    const QStringList localParams = {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                     QStringLiteral("nowait")};
    IBTransaction2 = hold<db::Transaction>(QStringLiteral("IBTransaction2"), IBDatabase2);
    IBTransaction2->setParams(localParams);
    IBTransaction3 = hold<db::Transaction>(QStringLiteral("IBTransaction3"), IBDatabase2);
    IBTransaction3->setParams(localParams);
    IBQuery2 = hold<db::Query>(QStringLiteral("IBQuery2"), IBDatabase2, IBTransaction2);
}

void TForm1::buildKeyBar() {
    Panel6 = new ui::Panel(this, QStringLiteral("Panel6"));
    Panel6->setBevelOuter(ui::Bevel::None);
    Panel6->setAlign(ui::Align::Top);
    Panel6->setHeight(kKeyRowHeight + kLegendHeight);

    ToolBar3 = new ui::ToolBar(Panel6, QStringLiteral("ToolBar3"));
    ToolBar3->setHeight(kKeyRowHeight);
    ToolBar1 = new ui::ToolBar(Panel6, QStringLiteral("ToolBar1"));
    ToolBar1->setHeight(kKeyRowHeight);
    ToolBar1->setVisible(false);
    ToolBar2 = new ui::ToolBar(Panel6, QStringLiteral("ToolBar2"));
    ToolBar2->setAlign(ui::Align::Bottom);
    ToolBar2->setHeight(kLegendHeight);

    for (int i = 0; i < 12; ++i) {
        auto* key = new ui::SpeedButton(ToolBar3, QStringLiteral("SB") + twoDigits(i + 1));
        key->setCaption(QString::fromUtf16(kKeyRowCaptions[i]));
        key->setHeight(kKeyRowHeight);
        key->onClick = [this, i](ui::Component* s) { (this->*kKeyRowCommands[i])(s); };
        keyRow[i] = key;

        auto* shifted = new ui::SpeedButton(ToolBar1, QStringLiteral("SBS_") + twoDigits(i + 1));
        shifted->setCaption(QString::fromUtf16(kShiftRowCaptions[i]));
        shifted->setHeight(kKeyRowHeight);
        shifted->onClick = [this, i](ui::Component* s) { (this->*kShiftRowCommands[i])(s); };
        shiftRow[i] = shifted;

        auto* legend = new ui::Label(ToolBar2, QStringLiteral("label") + twoDigits(i + 1));
        legend->setAutoSize(false);
        legend->setAlignment(ui::Alignment::Center);
        legend->setCaption(QStringLiteral("F") + QString::number(i + 1));
        legend->setHeight(kLegendHeight);
        legendRow[i] = legend;
    }
    std::tie(SB01, SB02, SB03, SB04, SB05, SB06, SB07, SB08, SB09, SB10, SB11, SB12) = std::tuple_cat(keyRow);
    views::gShownView = SB09->caption();
    std::tie(SBS_01, SBS_02, SBS_03, SBS_04, SBS_05, SBS_06, SBS_07, SBS_08, SBS_09, SBS_10, SBS_11, SBS_12) =
        std::tuple_cat(shiftRow);
    std::tie(label01, label02, label03, label04, label05, label06, label07, label08, label09, label10,
             label11, label12) = std::tuple_cat(legendRow);
}

void TForm1::buildPages() {
    StatusBar1 = new ui::StatusBar(this, QStringLiteral("StatusBar1"));
    SaveDialog1 = new ui::SaveDialog(this, QStringLiteral("SaveDialog1"));
    OpenDialog1 = new ui::OpenDialog(this, QStringLiteral("OpenDialog1"));
    PageControl1 = new ui::PageControl(this, QStringLiteral("PageControl1"));
    PageControl1->setAlign(ui::Align::Client);
    // Enter and the arrows wrap within the page's fields, never through the page control itself.
    PageControl1->setTabStop(false);
    const std::array<const char16_t*, 4> captions = {u"　表　題　", u"　集計表　", u"　内訳書　",
                                                     u"　明細書　"};
    std::array<ui::TabSheet*, 10> pages{};
    for (int i = 0; i < 10; ++i) {
        const QString caption = i < 4 ? QString::fromUtf16(captions[i]) : QString();
        pages[i] =
            new ui::TabSheet(PageControl1, QStringLiteral("TabSheet") + QString::number(i + 1), caption);
    }
    std::tie(TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6, TabSheet7, TabSheet8,
             TabSheet9, TabSheet10) = std::tuple_cat(pages);
    // Over the pages, so it shows whatever page is active.
    ProgressBar1 = new ui::ProgressBar(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setBounds(312, 360, 400, 20);
    ProgressBar1->setVisible(false);
}

void TForm1::Find_jump(bool forward) {
    if (ui::Control* next = findNextControl(activeControl(), forward)) next->setFocus();
}
