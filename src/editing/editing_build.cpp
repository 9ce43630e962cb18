// The edit menu, the hidden calculator command and the sheet grids' events of row and grid editing.
#include <tuple>

#include "editor/form1.h"
#include "ui/key.h"

namespace {

using Command = void (TForm1::*)(ui::Component*);

struct RowItem {
    ui::MenuItem* TForm1::*item;
    const char* name;
    const char16_t* caption;
    const char16_t* hint;
    int key;
    ui::Shift shift;
};

constexpr ui::Shift kCtrl{ui::Shift::Ctrl};

const RowItem kRowItems[] = {
    {&TForm1::N37, "N37", u"前行コピー", u"１行前の内容をコピーして挿入貼付けします。", ui::Key::letter('Z'),
     kCtrl},
    {&TForm1::Cut1, "Cut1", u"切り取り", u"選択された行を切り取ります。", ui::Key::letter('X'), kCtrl},
    {&TForm1::Copy1, "Copy1", u"コピー", u"選択された行をコピーします。", ui::Key::letter('C'), kCtrl},
    {&TForm1::N6, "N6", u"貼り付け", u"切り取り・コピーで記憶された内容を貼り付けます。",
     ui::Key::letter('V'), kCtrl},
    {&TForm1::N25, "N25", u"行挿入", u"行を挿入します。", ui::Key::Insert, {}},
    {&TForm1::Delete1, "Delete1", u"削除", u"行を削除します。", ui::Key::Delete, kCtrl},
    {&TForm1::N4, "N4", u"小計行　挿入", u"小計行を挿入します。", ui::Key::letter('S'), kCtrl},
    {&TForm1::N13, "N13", u"全行選択", u"", ui::Key::letter('A'), kCtrl},
};

}  // namespace

void TForm1::buildEditing() {
    ui::MainMenu* bar = menu() ? menu() : new ui::MainMenu(this, QStringLiteral("MainMenu1"));
    MenuItem1 = new ui::MenuItem(bar, QStringLiteral("MenuItem1"), QStringLiteral(u"編集 &C"));
    for (const RowItem& r : kRowItems) {
        auto* item = new ui::MenuItem(MenuItem1, QString::fromLatin1(r.name), QString::fromUtf16(r.caption));
        item->setHint(QString::fromUtf16(r.hint));
        item->setShortcut(r.key, r.shift);
        // The cover is the page shown first; the sheet pages enable the row items.
        item->setEnabled(false);
        this->*r.item = item;
    }

    Button13 = new ui::Button(TabSheet4, QStringLiteral("Button13"));
    Button13->setCaption(QStringLiteral(u"電卓"));
    Button13->setVisible(false);
    Button2 = new ui::Button(TabSheet4, QStringLiteral("Button2"));
    Button2->setCaption(QStringLiteral(u"部材取込"));
    Button2->setVisible(false);
    Button19 = new ui::Button(TabSheet4, QStringLiteral("Button19"));
    Button19->setCaption(QStringLiteral(u"ファイル読込"));
    Button19->setVisible(false);
    buildZeroQuantityKeys();
    DBE_S_KETA = new ui::DbEdit(TabSheet2, QStringLiteral("DBE_S_KETA"));
    DBE_S_KETA_2 = new ui::DbEdit(TabSheet3, QStringLiteral("DBE_S_KETA_2"));
    for (ui::DbEdit* e : {DBE_S_KETA, DBE_S_KETA_2}) {
        e->setDataField(QStringLiteral("KU_S_KETA"));
        e->setReadOnly(true);
        e->setTabStop(false);
        e->setVisible(false);
    }

    // The previous-line copy and the subtotal row are the Shift keys' commands.
    N37->onClick = [this](ui::Component*) { SBS_05->click(); };
    N4->onClick = [this](ui::Component*) { SBS_07->click(); };
    const std::pair<ui::MenuItem*, Command> commands[] = {
        {Cut1, &TForm1::Cut1Click}, {Copy1, &TForm1::Copy1Click},     {N6, &TForm1::N6Click},
        {N25, &TForm1::N25Click},   {Delete1, &TForm1::Delete1Click}, {N13, &TForm1::N13Click}};
    for (const auto& [item, command] : commands)
        item->onClick = [this, command](ui::Component* s) { (this->*command)(s); };
    Button13->onClick = [this](ui::Component* s) { Button13Click(s); };
    Button2->onClick = [this](ui::Component* s) { Button2Click(s); };
    Button19->onClick = [this](ui::Component* s) { Button19Click(s); };
    for (ui::DbGrid* grid : {DBGrid1, DBGrid2, DBGrid3}) {
        // Tab moves between the cells, so a number cell is stored and recomputed when Tab leaves it.
        grid->setOption(ui::GridOption::Tabs, true);
        grid->onKeyPress = [this](ui::Component* s, QChar& key) { DBGrid1KeyPress(s, key); };
        grid->onKeyDown = [this](ui::Component* s, int& key, ui::Shift shift) {
            DBGrid1KeyDown(s, key, shift);
        };
        grid->onCellClick = [this](ui::Component* s, ui::GridColumn& column) { DBGrid1CellClick(s, column); };
        grid->onColExit = [this](ui::Component* s) { DBGrid1ColExit(s); };
        grid->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
        grid->onColEnter = [this](ui::Component* s) { DBGrid1ColEnter(s); };
        grid->onMouseEnter = [this](ui::Component* s) { DBGrid1MouseEnter(s); };
    }
    using Draw =
        void (TForm1::*)(ui::Component*, ui::Canvas&, const QRect&, int, ui::GridColumn&, ui::GridDrawState);
    const std::pair<ui::DbGrid*, Draw> painters[] = {{DBGrid1, &TForm1::DBGrid1DrawColumnCell},
                                                     {DBGrid2, &TForm1::DBGrid2DrawColumnCell},
                                                     {DBGrid3, &TForm1::DBGrid3DrawColumnCell}};
    for (const auto& [grid, draw] : painters)
        grid->onDrawColumnCell = [this, draw](ui::Component* s, ui::Canvas& c, const QRect& r, int i,
                                              ui::GridColumn& col,
                                              ui::GridDrawState st) { (this->*draw)(s, c, r, i, col, st); };
    DBGrid1->onMouseMove = [this](ui::Component* s, ui::Shift, int, int) { DBGrid1MouseMove(s); };
    DBE_S_KETA->onChange = [this](ui::Component* s) { DBE_S_KETAChange(s); };
    DBE_S_KETA_2->onChange = [this](ui::Component* s) { DBE_S_KETA_2Change(s); };

    Memo1->onEnter = [this](ui::Component* s) { Memo1Enter(s); };
    Memo2->onEnter = [this](ui::Component* s) { Memo2Enter(s); };
    Memo3->onEnter = [this](ui::Component* s) { Memo3Enter(s); };
    TabSheet1->onEnter = [this](ui::Component* s) { TabSheet1Enter(s); };
    TabSheet2->onHide = [this](ui::Component* s) { TabSheet2Hide(s); };
    TabSheet3->onHide = [this](ui::Component* s) { TabSheet3Hide(s); };
    TabSheet4->onHide = [this](ui::Component* s) { TabSheet4Hide(s); };
}

void TForm1::buildZeroQuantityKeys() {
    const std::tuple<ui::SpeedButton * TForm1::*, ui::Panel*, const char*, Command> keys[] = {
        {&TForm1::SpeedButton11, Panel_total1, "SpeedButton11", &TForm1::SpeedButton11Click},
        {&TForm1::SpeedButton10, Panel_total2, "SpeedButton10", &TForm1::SpeedButton10Click},
        {&TForm1::SpeedButton6, Panel_total3, "SpeedButton6", &TForm1::SpeedButton6Click}};
    for (const auto& [member, panel, name, command] : keys) {
        auto* key = new ui::SpeedButton(panel, QString::fromLatin1(name));
        key->setCaption(QStringLiteral(u"数量０削除 &0"));
        key->setHint(QStringLiteral(u"単位が空白でなく見積数量・実行数量が０の行を削除します。"));
        key->setShowHint(true);
        key->setBounds(940, 6, 120, 24);
        key->onClick = [this, command](ui::Component* s) { (this->*command)(s); };
        this->*member = key;
    }
}

ui::DbGrid* TForm1::sheetGrid(int level) const {
    switch (level) {
        case 1:
            return DBGrid1;
        case 2:
            return DBGrid2;
        case 3:
            return DBGrid3;
        default:
            return nullptr;
    }
}
