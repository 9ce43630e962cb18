// The sheet pages: a header with the cover's names, the parent lines with their navigators, a grid over each
// sheet table with its totals below, the usage notes, and the hidden sheet commands.
#include <algorithm>
#include <utility>
#include <vector>

#include "common/amount_box.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_pages_screen.h"

namespace {

const ui::Font kTotalsFont(QStringLiteral(u"ＭＳ ゴシック"), 16);
const ui::Font kNotesFont(QStringLiteral(u"ＭＳ ゴシック"), 13);
constexpr int kTotalsHeight = 36;
constexpr int kHeadHeight = 30;
constexpr int kParentRowHeight = 28;

struct DefaultColumn {
    const char16_t* field;
    const char16_t* title;
    int width;
    int alignment;
};

// The estimate view until the layout files give the columns.
const DefaultColumn kColumns[] = {
    {u"№", u"№", 32, 1},
    {u"NAME01", u"名称", 240, 0},
    {u"NAME02", u"摘要", 200, 0},
    {u"M_KAZU", u"数量", 72, 1},
    {u"TAN", u"単位", 48, 0},
    {u"KIN_02", u"単価", 90, 1},
    {u"見積金額", u"見積金額", 100, 1},
    {u"NAME03", u"備考", 140, 0},
    {u"J_KAZU", u"実行数量", 72, 1},
    {u"KIN_01", u"実行単価", 90, 1},
    {u"実行金額", u"実行金額", 100, 1},
    {u"粗利益", u"粗利益", 90, 1},
    {u"利益率", u"利益率", 72, 1},
    {u"科目", u"科目", 48, 0},
    {u"S_NAME", u"仕入先", 120, 0},
    {u"E_DATE02", u"確認", 48, 2},
    {u"E_DATE03", u"変更", 48, 2},
};

const char16_t* const kNotes[3] = {
    u"【集計表】\r\n名称・摘要：大項目の名称と摘要を入力します。\r\n数量・単位・単価：入力すると金額を計算し"
    u"ます。\r\n"
    u"備考：印刷される備考です。\r\n確認・変更：Spaceキーで日付を付け外しします。\r\nF6キーで選択行の内訳書に"
    u"進みます。",
    u"【内訳書】\r\n名称・摘要：中項目の名称と摘要を入力します。\r\n数量・単位・単価：入力すると金額を計算し"
    u"ます。\r\n"
    u"備考：印刷される備考です。\r\n確認・変更：Spaceキーで日付を付け外しします。\r\nF6キーで明細書、F5キーで"
    u"集計表に戻ります。",
    u"【明細書】\r\n名称・摘要：材料や作業の名称と規格を入力します。\r\n数量・単位・単価：入力すると金額を計"
    u"算します。\r\n"
    u"備考：印刷される備考です。\r\n確認・変更：Spaceキーで日付を付け外しします。\r\nF5キーで内訳書に戻ります"
    u"。",
};

ui::Edit* headEdit(ui::Panel* head, const QString& name, int left, int width, bool readOnly) {
    auto* e = new ui::Edit(head, name);
    e->setBounds(left, 3, width, 24);
    e->setReadOnly(readOnly);
    e->setTabStop(false);
    return e;
}

ui::Label* fieldLabel(ui::Control* parent, const QString& name, const QString& text, int left) {
    auto* l = new ui::Label(parent, name);
    l->setCaption(text);
    l->setBounds(left, 6, 72, 20);
    return l;
}

ui::Panel* parentStrip(ui::TabSheet* page, const QString& name, int rows) {
    auto* strip = new ui::Panel(page, name);
    strip->setAlign(ui::Align::Top);
    strip->setHeight(rows * kParentRowHeight);
    strip->setBevelOuter(ui::Bevel::None);
    return strip;
}

// A read-only field of the parent line; its hint says what a double-click does.
ui::DbEdit* parentField(ui::Panel* strip, const QString& name, const QString& field, int left, int top,
                        int width, const QString& hint) {
    auto* e = new ui::DbEdit(strip, name);
    e->setDataField(field);
    e->setBounds(left, top, width, 24);
    e->setReadOnly(true);
    e->setTabStop(false);
    e->setHint(hint);
    e->setShowHint(true);
    return e;
}

// The current line's fields, read-only, in two rows under the grid. The prices and amounts are wide enough
// for every figure up to the largest amount of a line ("-999,999,999,999,999" in the panel's font).
struct LineField {
    const char* name;
    const char16_t* field;
    const char16_t* caption;
    int row, labelLeft, left, width;
    bool right;
    bool amount;
};
const LineField kLineFields[] = {
    {"NAME01", u"NAME01", u"名称", 0, 8, 64, 280, false, false},
    {"NAME02", u"NAME02", u"摘要", 0, 356, 412, 220, false, false},
    {"M_KAZU", u"M_KAZU", u"数量", 0, 644, 700, 80, true, false},
    {"TAN", u"TAN", u"単位", 0, 792, 836, 44, false, false},
    {"KIN_02", u"KIN_02", u"単価", 0, 892, 920, 116, true, true},
    {"MITU", u"見積金額", u"見積金額", 0, 1048, 1114, 116, true, true},
    {"ARARI", u"粗利益", u"粗利益", 0, 1242, 1284, 116, true, true},
    {"NAME03", u"NAME03", u"備考", 1, 8, 64, 280, false, false},
    {"KAMOKU", u"科目", u"科目", 1, 356, 412, 50, false, false},
    {"S_NAME", u"S_NAME", u"仕入先", 1, 470, 516, 116, false, false},
    {"J_KAZU", u"J_KAZU", u"実行数量", 1, 644, 700, 80, true, false},
    {"KIN_01", u"KIN_01", u"原価", 1, 792, 836, 200, true, true},
    {"JITU", u"実行金額", u"実行金額", 1, 1048, 1114, 116, true, true},
    {"RITU", u"利益率", u"利益率", 1, 1242, 1284, 116, true, false},
};

// The fields' places are designed for a panel of this width. A narrower one (a laptop screen) takes the
// difference from the boxes of the first column, 名称 and 備考, down to kNarrowestName, and moves the fields
// right of them over by as much, so that the last ones, 粗利益 and 利益率, stay on the page.
constexpr int kLinePanelWidth = 1408;
constexpr int kNarrowestName = 140;

void placeLineFields(const std::vector<std::pair<ui::Label*, ui::DbEdit*>>& fields, int width) {
    const int given = std::clamp(kLinePanelWidth - width, 0, kLineFields[0].width - kNarrowestName);
    for (size_t i = 0; i < fields.size(); ++i) {
        const LineField& f = kLineFields[i];
        const int top = 4 + f.row * 27;
        const bool first = f.labelLeft == kLineFields[0].labelLeft;
        const int shift = first ? 0 : given;
        fields[i].first->setBounds(f.labelLeft - shift, top + 3, f.left - f.labelLeft - 4, 20);
        fields[i].second->setBounds(f.left - shift, top, first ? f.width - given : f.width, 24);
    }
}

ui::Panel* linePanel(ui::TabSheet* page, const QString& name) {
    auto* panel = new ui::Panel(page, name);
    panel->setAlign(ui::Align::Bottom);
    panel->setHeight(58);
    panel->setBevelOuter(ui::Bevel::None);
    std::vector<std::pair<ui::Label*, ui::DbEdit*>> fields;
    for (const LineField& f : kLineFields) {
        auto* l = new ui::Label(panel, name + QStringLiteral("_L_") + QString::fromLatin1(f.name));
        l->setCaption(QString::fromUtf16(f.caption));
        auto* e = new ui::DbEdit(panel, name + QLatin1Char('_') + QString::fromLatin1(f.name));
        e->setDataField(QString::fromUtf16(f.field));
        if (f.right) e->setAlignment(ui::Alignment::Right);
        if (f.amount) sayWhenAmountTooLarge(*e);
        e->setReadOnly(true);
        e->setTabStop(false);
        fields.emplace_back(l, e);
    }
    placeLineFields(fields, panel->clientWidth());
    panel->setNarrowestWidth(kLinePanelWidth - (kLineFields[0].width - kNarrowestName));
    panel->onResize = [panel, fields](ui::Component*) { placeLineFields(fields, panel->clientWidth()); };
    return panel;
}

struct ParentRowNames {
    const char* label;
    const char* number;
    const char* name;
    const char* navigator;
};

// One parent line: its caption, number and name, and the navigator over its sheet table.
ui::DbNavigator* parentRow(ui::Panel* strip, int top, const ParentRowNames& names, const QString& caption,
                           const QString& sheet, const QString& hint, ui::DbEdit*& number,
                           ui::DbEdit*& name) {
    fieldLabel(strip, QString::fromLatin1(names.label), caption, 8)->setTop(top + 6);
    number =
        parentField(strip, QString::fromLatin1(names.number), QStringLiteral(u"№"), 84, top + 2, 40, hint);
    name = parentField(strip, QString::fromLatin1(names.name), QStringLiteral("NAME01"), 128, top + 2, 330,
                       hint);
    auto* n = new ui::DbNavigator(strip, QString::fromLatin1(names.navigator));
    n->setBounds(466, top + 2, 120, 24);
    n->setTabStop(false);
    n->setHint(ui::NavButton::First, sheet + QStringLiteral(u"の最初のレコード"));
    n->setHint(ui::NavButton::Prior, sheet + QStringLiteral(u"の前のレコード"));
    n->setHint(ui::NavButton::Next, sheet + QStringLiteral(u"の次のレコード"));
    n->setHint(ui::NavButton::Last, sheet + QStringLiteral(u"の最後のレコード"));
    return n;
}

}  // namespace

void TForm1::buildSheetPages() {
    new sheets::SheetPagesScreen(this);  // owned by the form; the data module finds it by name

    ui::TabSheet* pages[] = {TabSheet2, TabSheet3, TabSheet4};
    ui::DbGrid** grids[] = {&DBGrid1, &DBGrid2, &DBGrid3};
    ui::Panel** panels[] = {&Panel_total1, &Panel_total2, &Panel_total3};
    ui::Panel** heads[] = {&Panel_head2, &Panel_head3, &Panel_head4};
    ui::Edit** customers[] = {&E_TOKUISAKI_NAME2, &E_TOKUISAKI_NAME3, &E_TOKUISAKI_NAME4};
    ui::Edit** constructions[] = {&E_KOUJI_NAME2, &E_KOUJI_NAME3, &E_KOUJI_NAME4};
    ui::Memo** notes[] = {&Memo1, &Memo2, &Memo3};
    ui::Edit** totals[3][4] = {{&E_KIN_MITU1, &E_KIN_JITU1, &E_KIN_ARARI1, &E_KIN_RITU1},
                               {&E_KIN_MITU2, &E_KIN_JITU2, &E_KIN_ARARI2, &E_KIN_RITU2},
                               {&E_KIN_MITU3, &E_KIN_JITU3, &E_KIN_ARARI3, &E_KIN_RITU3}};
    const char16_t* captions[] = {u"見積金額", u"実行予算", u"粗利益", u"利益率"};
    const char* totalNames[] = {"E_KIN_MITU", "E_KIN_JITU", "E_KIN_ARARI", "E_KIN_RITU"};
    ui::Panel** linePanels[] = {&Pane_05, &Panel24, &Panel25};
    const char* linePanelNames[] = {"Pane_05", "Panel24", "Panel25"};
    const QString summaryHint =
        QStringLiteral(u"ダブルクリックで工種ウィンドウから集計表の工種を変更出来ます。");
    const QString breakdownHint =
        QStringLiteral(u"ダブルクリックで工種ウィンドウから内訳書の工種を変更出来ます。");
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        const QString p = QString::number(i + 2);
        auto* head = new ui::Panel(pages[i], "Panel_head" + p);
        head->setAlign(ui::Align::Top);
        head->setHeight(kHeadHeight);
        head->setBevelOuter(ui::Bevel::None);
        *heads[i] = head;
        fieldLabel(head, "L_TOKUISAKI" + p, QStringLiteral(u"得意先名"), 8);
        *customers[i] = headEdit(head, "E_TOKUISAKI_NAME" + p, 84, 330, true);
        fieldLabel(head, "L_KOUJI" + p, QStringLiteral(u"工事名"), 430);
        *constructions[i] = headEdit(head, "E_KOUJI_NAME" + p, 500, 420, false);

        if (i == 1) {
            Panel_parent3 = parentStrip(pages[i], QStringLiteral("Panel_parent3"), 1);
            DBNavigator1 = parentRow(Panel_parent3, 0, {"L_PARENT3", "DBEdit5", "DBEdit2", "DBNavigator1"},
                                     QStringLiteral(u"集計表名"), QStringLiteral(u"集計表"), summaryHint,
                                     DBEdit5, DBEdit2);
        }
        if (i == 2) {
            Panel_parent4 = parentStrip(pages[i], QStringLiteral("Panel_parent4"), 2);
            DBNavigator4 = parentRow(Panel_parent4, 0, {"L_PARENT4", "DBEdit3", "DBEdit1", "DBNavigator4"},
                                     QStringLiteral(u"集計表名"), QStringLiteral(u"集計表"), summaryHint,
                                     DBEdit3, DBEdit1);
            DBNavigator3 = parentRow(
                Panel_parent4, kParentRowHeight, {"L_PARENT4M", "DBEdit4", "DBEdit71", "DBNavigator3"},
                QStringLiteral(u"内訳書名"), QStringLiteral(u"内訳書"), breakdownHint, DBEdit4, DBEdit71);
        }

        auto* panel = new ui::Panel(pages[i], "Panel_total" + n);
        panel->setAlign(ui::Align::Bottom);
        panel->setHeight(kTotalsHeight);
        panel->setBevelOuter(ui::Bevel::None);
        panel->setFont(kTotalsFont);
        *panels[i] = panel;
        // The totals show every figure up to the largest amount of a line, and say so of one past it.
        const int amountWidth = wholeAmountWidth(kTotalsFont);
        int x = 8;
        for (int k = 0; k < 4; ++k) {
            // Label_01..Label_04 on the summary page, Label_05..Label_08 and Label_09..Label_12 below.
            const QString labelName = QStringLiteral("Label_%1").arg(4 * i + k + 1, 2, 10, QLatin1Char('0'));
            auto* label = new ui::Label(panel, labelName);
            label->setCaption(QString::fromUtf16(captions[k]));
            label->setBounds(x, 8, 72, 22);
            auto* e = new ui::Edit(panel, totalNames[k] + n);
            e->setBounds(x + 76, 6, k == 3 ? 96 : amountWidth, 24);
            e->setAlignment(ui::Alignment::Right);
            e->setReadOnly(true);
            e->setTabStop(false);
            if (k != 3) sayWhenAmountTooLarge(*e);
            *totals[i][k] = e;
            x += 76 + (k == 3 ? 96 : amountWidth) + 14;
        }

        *linePanels[i] = linePanel(pages[i], QString::fromLatin1(linePanelNames[i]));

        auto* grid = new ui::DbGrid(pages[i], QStringLiteral("DBGrid") + n);
        grid->setAlign(ui::Align::Client);
        grid->setColor(ui::colors::SkyBlue);
        {
            const ui::ColumnsUpdate update(*grid);
            for (const DefaultColumn& c : kColumns) {
                ui::GridColumn& col = grid->columns().add();
                col.setFieldName(QString::fromUtf16(c.field));
                col.setTitleCaption(QString::fromUtf16(c.title));
                col.setWidth(c.width);
                col.setAlignment(c.alignment);
                if (c.field[0] >= 0x3000) col.setReadOnly(true);  // computed columns
            }
        }
        *grids[i] = grid;

        auto* memo = new ui::Memo(pages[i], "Memo" + n);
        memo->setBounds(620, 250, 380, 150);
        memo->setFont(kNotesFont);
        memo->setColor(ui::colors::InfoBackground);
        memo->setReadOnly(true);
        memo->setTabStop(false);
        memo->setText(QString::fromUtf16(kNotes[i]));
        *notes[i] = memo;
    }

    auto command = [this](ui::Control* parent, const QString& name, const QString& caption) {
        auto* b = new ui::SpeedButton(parent, name);
        b->setCaption(caption);
        b->setVisible(false);
        return b;
    };
    SpeedButton9 = command(TabSheet2, QStringLiteral("SpeedButton9"), QStringLiteral(u"集計表取込"));
    SpeedButton12 = command(TabSheet2, QStringLiteral("SpeedButton12"), QStringLiteral(u"集計表登録"));
    SpeedButton16 = command(TabSheet3, QStringLiteral("SpeedButton16"), QStringLiteral(u"内訳書取込"));
    SpeedButton15 = command(TabSheet3, QStringLiteral("SpeedButton15"), QStringLiteral(u"内訳書登録"));
    SpeedButton18 = command(TabSheet4, QStringLiteral("SpeedButton18"), QStringLiteral(u"明細書取込"));
    SpeedButton17 = command(TabSheet4, QStringLiteral("SpeedButton17"), QStringLiteral(u"明細書登録"));
    Button1 = new ui::Button(TabSheet4, QStringLiteral("Button1"));
    Button1->setCaption(QStringLiteral(u"横計算"));
    Button1->setVisible(false);

    SpeedButton9->onClick = [this](ui::Component* s) { SpeedButton9Click(s); };
    SpeedButton16->onClick = [this](ui::Component* s) { SpeedButton16Click(s); };
    SpeedButton18->onClick = [this](ui::Component* s) { SpeedButton18Click(s); };
    SpeedButton12->onClick = [this](ui::Component* s) { SpeedButton12Click(s); };
    SpeedButton15->onClick = [this](ui::Component* s) { SpeedButton15Click(s); };
    SpeedButton17->onClick = [this](ui::Component* s) { SpeedButton17Click(s); };
    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
    for (ui::Edit* e : {E_KIN_MITU1, E_KIN_JITU1})
        e->onChange = [this](ui::Component* s) { E_KIN_MITU1Change(s); };
    for (ui::Edit* e : {E_KIN_MITU2, E_KIN_JITU2})
        e->onChange = [this](ui::Component* s) { E_KIN_MITU2Change(s); };
    for (ui::Edit* e : {E_KIN_MITU3, E_KIN_JITU3})
        e->onChange = [this](ui::Component* s) { E_KIN_MITU3Change(s); };

    TabSheet2->onShow = [this](ui::Component* s) { TabSheet2Show(s); };
    TabSheet3->onShow = [this](ui::Component* s) { TabSheet3Show(s); };
    TabSheet4->onShow = [this](ui::Component* s) { TabSheet4Show(s); };
    TabSheet2->onEnter = [this](ui::Component* s) { TabSheet2Enter(s); };
    TabSheet3->onEnter = [this](ui::Component* s) { TabSheet3Enter(s); };
    TabSheet4->onEnter = [this](ui::Component* s) { TabSheet4Enter(s); };
    for (ui::DbGrid* g : {DBGrid1, DBGrid2, DBGrid3}) {
        g->onEnter = [this](ui::Component* s) { DBGrid1Enter(s); };
        g->onExit = [this](ui::Component* s) { DBGrid1Exit(s); };
    }
    DBNavigator1->onBeforeAction = [this](ui::Component* s, ui::NavButton b) {
        DBNavigator1BeforeAction(s, b);
    };
    DBNavigator3->onBeforeAction = [this](ui::Component* s, ui::NavButton b) {
        DBNavigator3BeforeAction(s, b);
    };
    DBNavigator4->onBeforeAction = [this](ui::Component* s, ui::NavButton b) {
        DBNavigator4BeforeAction(s, b);
    };
    DBNavigator1->onButtonClick = [this](ui::Component* s, ui::NavButton b) { DBNavigator1Click(s, b); };
    DBNavigator3->onButtonClick = [this](ui::Component* s, ui::NavButton b) { DBNavigator3Click(s, b); };
    DBNavigator4->onButtonClick = [this](ui::Component* s, ui::NavButton b) { DBNavigator4Click(s, b); };
    for (ui::DbEdit* e : {DBEdit2, DBEdit5}) e->onDblClick = [this](ui::Component* s) { DBEdit2DblClick(s); };
    for (ui::DbEdit* e : {DBEdit1, DBEdit3}) e->onDblClick = [this](ui::Component* s) { DBEdit1DblClick(s); };
    for (ui::DbEdit* e : {DBEdit71, DBEdit4})
        e->onDblClick = [this](ui::Component* s) { DBEdit71DblClick(s); };
}
