// The sheet pages: a grid over each sheet table with its totals below, and the hidden sheet commands.
#include "app/form1.h"
#include "sheets/dm2.h"
#include "sheets/sheet_pages_screen.h"

namespace {

const ui::Font kTotalsFont(QStringLiteral(u"ＭＳ ゴシック"), 16);
constexpr int kTotalsHeight = 36;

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
    {u"NAME02", u"規格", 200, 0},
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

}  // namespace

void TForm1::buildSheetPages() {
    new sheets::SheetPagesScreen(this);  // owned by the form; the data module finds it by name

    ui::TabSheet* pages[] = {TabSheet2, TabSheet3, TabSheet4};
    ui::DbGrid** grids[] = {&DBGrid1, &DBGrid2, &DBGrid3};
    ui::Panel** panels[] = {&Panel_total1, &Panel_total2, &Panel_total3};
    ui::Edit** totals[3][4] = {{&E_KIN_MITU1, &E_KIN_JITU1, &E_KIN_ARARI1, &E_KIN_RITU1},
                               {&E_KIN_MITU2, &E_KIN_JITU2, &E_KIN_ARARI2, &E_KIN_RITU2},
                               {&E_KIN_MITU3, &E_KIN_JITU3, &E_KIN_ARARI3, &E_KIN_RITU3}};
    const char16_t* captions[] = {u"見積金額", u"実行予算", u"粗利益", u"利益率"};
    const char* totalNames[] = {"E_KIN_MITU", "E_KIN_JITU", "E_KIN_ARARI", "E_KIN_RITU"};
    const char* labelNames[] = {"L_KIN_MITU", "L_KIN_JITU", "L_KIN_ARARI", "L_KIN_RITU"};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        auto* panel = new ui::Panel(pages[i], "Panel_total" + n);
        panel->setAlign(ui::Align::Bottom);
        panel->setHeight(kTotalsHeight);
        panel->setBevelOuter(ui::Bevel::None);
        panel->setFont(kTotalsFont);
        *panels[i] = panel;
        int x = 8;
        for (int k = 0; k < 4; ++k) {
            auto* label = new ui::Label(panel, labelNames[k] + n);
            label->setCaption(QString::fromUtf16(captions[k]));
            label->setBounds(x, 8, 72, 22);
            auto* e = new ui::Edit(panel, totalNames[k] + n);
            e->setBounds(x + 76, 6, k == 3 ? 96 : 150, 24);
            e->setAlignment(ui::Alignment::Right);
            e->setReadOnly(true);
            e->setTabStop(false);
            *totals[i][k] = e;
            x += k == 3 ? 180 : 240;
        }

        auto* grid = new ui::DbGrid(pages[i], QStringLiteral("DBGrid") + n);
        grid->setAlign(ui::Align::Client);
        grid->setColor(ui::colors::SkyBlue);
        for (const DefaultColumn& c : kColumns) {
            ui::GridColumn& col = grid->columns().add();
            col.setFieldName(QString::fromUtf16(c.field));
            col.setTitleCaption(QString::fromUtf16(c.title));
            col.setWidth(c.width);
            col.setAlignment(c.alignment);
            if (c.field[0] >= 0x3000) col.setReadOnly(true);  // computed columns
        }
        *grids[i] = grid;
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
}
