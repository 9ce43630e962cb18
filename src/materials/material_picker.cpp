// The material picker: its controls, the set-up at every showing and the movement between the levels.
#include "materials/material_picker.h"

#include "common/file_helpers.h"
#include "common/globals.h"
#include "db/database.h"
#include "editor/globals.h"
#include "lookups/pick_list.h"
#include "materials/material_globals.h"
#include "os/path.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace {

const QString kLarge = QStringLiteral("select BL_KUBUN, NAME01,NAME02 from MAS_KOUSYU_01");
const QString kMiddle = QStringLiteral("select BL_KUBUN, BM_KUBUN, NAME01,NAME02 from MAS_KOUSYU_02");
const QString kAllLarge = QStringLiteral(u"大工種ALL");
const QString kAllMiddle = QStringLiteral(u"中工種ALL");
const QString kAllMaterials = QStringLiteral(u"部材ALL");
constexpr int kShortTop = 155;  // Panel1 with the lists closed
constexpr int kListTop = 54;    // the category lists' top within Panel4

ui::DbGrid* categoryList(ui::Control* parent, const QString& name, db::DataSource* source, int left) {
    auto* grid = new ui::DbGrid(parent, name);
    grid->setBounds(left, kListTop, 250, 300);
    grid->setReadOnly(true);
    grid->setOption(ui::GridOption::Editing, false);
    grid->setOption(ui::GridOption::Titles, false);
    grid->setOption(ui::GridOption::Indicator, false);
    grid->setOption(ui::GridOption::RowSelect, true);
    grid->setOption(ui::GridOption::MultiSelect, true);
    grid->columns().add().setFieldName(QStringLiteral("NAME01"));
    grid->setDataSource(source);
    grid->setVisible(false);
    return grid;
}

ui::Memo* helpMemo(ui::Control* parent, const QString& name, const QStringList& lines) {
    auto* memo = new ui::Memo(parent, name);
    memo->setBounds(530, 4, 340, 350);
    memo->setReadOnly(true);
    memo->setTabStop(false);
    memo->setFontColor(ui::colors::Blue);
    memo->setLines(lines);
    memo->setVisible(false);
    return memo;
}

ui::Edit* header(ui::Control* parent, const QString& name, const QString& text, int left) {
    auto* e = new ui::Edit(parent, name);
    e->setBounds(left, 4, 250, 22);
    e->setReadOnly(true);
    e->setTabStop(false);
    e->setText(text);
    return e;
}

db::Query* categoryQuery(ui::Component& owner, const QString& name, db::Database* shared,
                         db::Transaction* tx) {
    return owner.hold<db::Query>(name, shared, tx);
}

// The dataset's controls follow it again however often a pick switched them off.
void enableFully(db::Dataset& ds) {
    while (ds.controlsDisabled()) ds.enableControls();
}

}  // namespace

TForm_bu_sel::TForm_bu_sel() {
    setCaption(QStringLiteral(u"部材選択"));
    setClientWidth(891);
    setClientHeight(609);
    setBorderIcons(true, false, false);

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    IBTransaction1->setParams({QStringLiteral("concurrency, nowait")});
    IBTransaction2 = hold<db::Transaction>(QStringLiteral("IBTransaction2"), shared);
    IBTransaction2->setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
    Q_dai = categoryQuery(*this, QStringLiteral("Q_dai"), shared, IBTransaction1);
    Q_cyuu = categoryQuery(*this, QStringLiteral("Q_cyuu"), shared, IBTransaction1);
    Q_bu = hold<db::Query>(QStringLiteral("Q_bu"), shared, IBTransaction2);
    IBQ_trad = hold<db::Query>(QStringLiteral("IBQ_trad"), shared, IBTransaction1);
    IBQ_trad->sql().setText(QStringLiteral("select T_CD, T_KEY, T_NAME01, T_NAME03 from MAS_SIIRE"));
    DS_dai = hold<db::DataSource>(QStringLiteral("DS_dai"), Q_dai);
    DS_cyuu = hold<db::DataSource>(QStringLiteral("DS_cyuu"), Q_cyuu);
    DS_bu = hold<db::DataSource>(QStringLiteral("DS_bu"), Q_bu);
    for (db::DataSource* s : {DS_dai, DS_cyuu, DS_bu}) s->setAutoEdit(false);

    // The material list's fields; the calculated ones give the line's column names.
    using db::FieldType;
    for (const char* f : {"BL_KUBUN", "BM_KUBUN", "BS_KUBUN", "S_CD", "KU_KAMOKU", "KETA"})
        Q_bu->addField(QString::fromLatin1(f), FieldType::Integer);
    for (const char* f : {"NAME01", "NAME02", "NAME03", "B_CD", "TANI"})
        Q_bu->addField(QString::fromLatin1(f), FieldType::String);
    Q_bu->addField(QStringLiteral("KIN_01"), FieldType::Float).setDisplayFormat(QStringLiteral("#,###"));
    Q_bu->addField(QStringLiteral("KIN_02"), FieldType::Float).setDisplayFormat(QStringLiteral("#,###"));
    Q_bu->addField(QStringLiteral("KIN_06"), FieldType::Currency);
    Q_bu->addCalculatedField(QStringLiteral("KOUSYU"), FieldType::Integer);
    Q_bu->addCalculatedField(QStringLiteral("TAN"), FieldType::String, 12);
    Q_bu->addCalculatedField(QStringLiteral("KAMOKU"), FieldType::Integer);
    Q_bu->addCalculatedField(QStringLiteral("T_CD_2"), FieldType::Integer);

    buildTop();
    buildMaterials();
    wire();
}

TForm_bu_sel::~TForm_bu_sel() {
    if (Form_bu_sel == this) Form_bu_sel = nullptr;
}

void TForm_bu_sel::buildTop() {
    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(kShortTop);

    Panel6 = new ui::Panel(Panel1, QStringLiteral("Panel6"));
    Panel6->setAlign(ui::Align::Top);
    Panel6->setHeight(35);
    BitBtn2 = new ui::BitButton(Panel6, QStringLiteral("BitBtn2"));
    BitBtn2->setCaption(QStringLiteral("OK"));
    BitBtn2->setModalResult(ui::ModalResult::Ok);
    BitBtn2->setBounds(8, 5, 90, 25);
    BitBtn2->setHint(QStringLiteral(u"選択された工種又は、部材を取込みます。"));
    Button1 = new ui::Button(Panel6, QStringLiteral("Button1"));
    Button1->setCaption(QStringLiteral(u"区分リセット"));
    Button1->setBounds(110, 5, 100, 25);
    Button1->setHint(QStringLiteral(u"大項目・中項目に関係なく全ての部材を表示します。"));
    BitBtn6 = new ui::BitButton(Panel6, QStringLiteral("BitBtn6"));
    BitBtn6->setCaption(QStringLiteral(u"工種ALL"));
    BitBtn6->setBounds(222, 5, 100, 25);
    BitBtn6->setShowHint(true);
    BitBtn6->setParentShowHint(false);
    CheckBox4 = new ui::CheckBox(Panel6, QStringLiteral("CheckBox4"));
    CheckBox4->setCaption(QStringLiteral(u"区分ＡＬＬ"));
    CheckBox4->setBounds(336, 9, 110, 18);

    buildKeywords();
    buildCategories();
}

void TForm_bu_sel::buildCategories() {
    Panel4 = new ui::Panel(Panel1, QStringLiteral("Panel4"));
    Panel4->setAlign(ui::Align::Client);
    Edit6 = header(Panel4, QStringLiteral("Edit6"), QStringLiteral(u"大項目名"), 8);
    Edit7 = header(Panel4, QStringLiteral("Edit7"), QStringLiteral(u"中項目名"), 266);
    DBComboBox1 = new ui::DbComboBox(Panel4, QStringLiteral("DBComboBox1"));
    DBComboBox1->setBounds(8, 28, 250, 24);
    DBComboBox1->setDataSource(DS_dai);
    DBComboBox1->setDataField(QStringLiteral("NAME01"));
    DBComboBox1->setDropDownCount(0);
    DBComboBox2 = new ui::DbComboBox(Panel4, QStringLiteral("DBComboBox2"));
    DBComboBox2->setBounds(266, 28, 250, 24);
    DBComboBox2->setDataSource(DS_cyuu);
    DBComboBox2->setDataField(QStringLiteral("NAME01"));
    DBComboBox2->setDropDownCount(0);
    DBGrid1 = categoryList(Panel4, QStringLiteral("DBGrid1"), DS_dai, 8);
    DBGrid2 = categoryList(Panel4, QStringLiteral("DBGrid2"), DS_cyuu, 266);

    Memo1 = helpMemo(Panel4, QStringLiteral("Memo1"),
                     {QStringLiteral(u"【大項目選択中】"), "", QStringLiteral(u"右矢印またはダブルクリックで"), QStringLiteral(u"中項目選択へ"), "",
                      QStringLiteral(u"ＥｎｔｅｒキーまたはＯＫボタン"), QStringLiteral(u"で選択大項目を見積書に出力"), "",
                      QStringLiteral(u"工種ＡＬＬボタンで大項目を"), QStringLiteral(u"全て選択見積書に出力")});
    Memo2 = helpMemo(Panel4, QStringLiteral("Memo2"),
                     {QStringLiteral(u"【中項目選択中】"), "", QStringLiteral(u"右矢印またはダブルクリックで"), QStringLiteral(u"部材選択へ"), "",
                      QStringLiteral(u"左矢印で大項目選択へ"), "", QStringLiteral(u"ＥｎｔｅｒキーまたはＯＫボタン"),
                      QStringLiteral(u"で選択中項目を見積書に出力"), "", QStringLiteral(u"工種ＡＬＬボタンで中項目を"),
                      QStringLiteral(u"全て選択見積書に出力")});
    Memo3 = helpMemo(Panel4, QStringLiteral("Memo3"),
                     {QStringLiteral(u"【 部材 / 工賃　選択中】"), QStringLiteral(u"検索キーで名称と摘要で部分検索出来ます。"),
                      QStringLiteral(u"ＥｎｔｅｒキーまたはＯＫボタンで選択")});
}

void TForm_bu_sel::buildKeywords() {
    Panel3 = new ui::Panel(Panel1, QStringLiteral("Panel3"));
    Panel3->setAlign(ui::Align::Bottom);
    Panel3->setHeight(60);
    Label1 = new ui::Label(Panel3, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral(u"検索キー 名称・摘要の文字列の一部を検索で絞り込みます。"));
    Label1->setBounds(8, 4, 460, 16);
    Edit8 = new ui::Edit(Panel3, QStringLiteral("Edit8"));
    Edit8->setBounds(8, 26, 200, 24);
    Edit8->setImeMode(ui::ImeMode::Hiragana);
    Label2 = new ui::Label(Panel3, QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral(u"＆"));
    Label2->setBounds(214, 30, 16, 16);
    Edit1 = new ui::Edit(Panel3, QStringLiteral("Edit1"));
    Edit1->setBounds(234, 26, 200, 24);
    Edit1->setImeMode(ui::ImeMode::Hiragana);
    RadioGroup1 = new ui::RadioGroup(Panel3, QStringLiteral("RadioGroup1"));
    RadioGroup1->setBounds(450, 2, 260, 52);
    RadioGroup1->setColumns(2);
    RadioGroup1->setItems({QStringLiteral(u"番号順"), QStringLiteral(u"名称50音順")});
    RadioGroup1->setItemIndex(0);

    Button2 = new ui::Button(Panel3, QStringLiteral("Button2"));
    Button2->setCaption(QStringLiteral(u"検索"));
    Button2->setBounds(720, 26, 60, 24);
    Button2->setVisible(false);
    DBEdit3 = new ui::DbEdit(Panel3, QStringLiteral("DBEdit3"));
    DBEdit3->setBounds(790, 26, 40, 24);
    DBEdit3->setDataSource(DS_dai);
    DBEdit3->setDataField(QStringLiteral("BL_KUBUN"));
    DBEdit3->setVisible(false);
    DBEdit4 = new ui::DbEdit(Panel3, QStringLiteral("DBEdit4"));
    DBEdit4->setBounds(836, 26, 40, 24);
    DBEdit4->setDataSource(DS_cyuu);
    DBEdit4->setDataField(QStringLiteral("BM_KUBUN"));
    DBEdit4->setVisible(false);
}

void TForm_bu_sel::buildMaterials() {
    Panel2 = new ui::Panel(this, QStringLiteral("Panel2"));
    Panel2->setAlign(ui::Align::Client);
    DBGrid3 = new ui::DbGrid(Panel2, QStringLiteral("DBGrid3"));
    DBGrid3->setAlign(ui::Align::Client);
    DBGrid3->setReadOnly(true);
    DBGrid3->setOption(ui::GridOption::Editing, false);
    DBGrid3->setOption(ui::GridOption::RowSelect, true);
    DBGrid3->setOption(ui::GridOption::MultiSelect, true);
    DBGrid3->setHint(QStringLiteral(
        u"ダブルクリック又は、Enterキーで部材を取込みます。|複数行の選択は、Ctrlキーを押しながらマウスをクリック"
        u"するかShiftキーを押しながら↑↓キーで選択します。"));
    struct Col {
        const char* field;
        const char16_t* title;
        int width;
        ui::Alignment align;
    };
    {
        const ui::ColumnsUpdate update(*DBGrid3);
        for (const Col& c :
             {Col{"NAME01", u"名称", 267, ui::Alignment::Left},
              Col{"NAME02", u"摘要", 242, ui::Alignment::Left}, Col{"TAN", u"単位", 37, ui::Alignment::Left},
              Col{"KIN_01", u"原　価", 80, ui::Alignment::Right},
              Col{"KIN_02", u"単　価", 80, ui::Alignment::Right},
              Col{"NAME03", u"備考", 140, ui::Alignment::Left}}) {
            ui::GridColumn& col = DBGrid3->columns().add();
            col.setFieldName(QString::fromLatin1(c.field));
            col.setTitleCaption(QString::fromUtf16(c.title));
            col.setWidth(c.width);
            col.setAlignment(int(c.align));
        }
    }
    DBGrid3->setDataSource(DS_bu);

    // Escape cancels through it; it lies outside the visible area.
    BitBtn3 = new ui::BitButton(this, QStringLiteral("BitBtn3"));
    BitBtn3->setKind(ui::BitButtonKind::Cancel);
    BitBtn3->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn3->setBounds(-200, -200, 75, 25);
}

void TForm_bu_sel::wire() {
    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    DBComboBox1->onEnter = [this](ui::Component* s) { DBComboBox1Enter(s); };
    DBComboBox1->onDropDown = [this](ui::Component* s) { DBComboBox1DropDown(s); };
    DBGrid1->onEnter = [this](ui::Component* s) { DBGrid1Enter(s); };
    DBGrid1->onExit = [this](ui::Component* s) { DBGrid1Exit(s); };
    DBGrid1->onKeyPress = [this](ui::Component* s, QChar& k) { DBGrid1KeyPress(s, k); };
    DBGrid1->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { DBGrid1KeyDown(s, k, sh); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    DBComboBox2->onEnter = [this](ui::Component* s) { DBComboBox2Enter(s); };
    DBComboBox2->onDropDown = [this](ui::Component* s) { DBComboBox2DropDown(s); };
    DBGrid2->onEnter = [this](ui::Component* s) { DBGrid2Enter(s); };
    DBGrid2->onExit = [this](ui::Component* s) { DBGrid2Exit(s); };
    DBGrid2->onKeyPress = [this](ui::Component* s, QChar& k) { DBGrid2KeyPress(s, k); };
    DBGrid2->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { DBGrid2KeyDown(s, k, sh); };
    DBGrid2->onDblClick = [this](ui::Component* s) { DBGrid2DblClick(s); };
    DBGrid3->onEnter = [this](ui::Component* s) { DBGrid3Enter(s); };
    DBGrid3->onKeyPress = [this](ui::Component* s, QChar& k) { DBGrid3KeyPress(s, k); };
    DBGrid3->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { DBGrid3KeyDown(s, k, sh); };
    DBGrid3->onDblClick = [this](ui::Component* s) { DBGrid3DblClick(s); };
    Edit8->onEnter = [this](ui::Component* s) { Edit1Enter(s); };
    Edit1->onEnter = [this](ui::Component* s) { Edit1Enter(s); };
    Edit1->onKeyPress = [this](ui::Component* s, QChar& k) { Edit1KeyPress(s, k); };
    Edit1->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { Edit1KeyDown(s, k, sh); };
    Edit8->onKeyPress = [this](ui::Component* s, QChar& k) { Edit8KeyPress(s, k); };
    Edit8->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { Edit8KeyDown(s, k, sh); };
    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
    CheckBox4->onClick = [this](ui::Component* s) { CheckBox4Click(s); };
    BitBtn6->onClick = [this](ui::Component* s) { BitBtn6Click(s); };
    BitBtn6->onMouseEnter = [this](ui::Component* s) { BitBtn6MouseEnter(s); };
    RadioGroup1->onClick = [this](ui::Component* s) { RadioGroup1Click(s); };
    Button2->onClick = [this](ui::Component* s) { Button2Click(s); };
    BitBtn2->onClick = [this](ui::Component* s) { BitBtn2Click(s); };
    Q_bu->onCalcFields = [this](db::Dataset& ds) { Q_buCalcFields(ds); };
}

// ---------------------------------------------------------------------------------------------------------
// Showing

void TForm_bu_sel::FormShow(ui::Component*) {
    // Focus set here is entered once the showing begins; a control that had the focus when the picker
    // last closed is not entered again, so its enter rule runs below.
    ui::Control* const focusedBefore = activeControl();
    for (ui::DbGrid* g : {DBGrid1, DBGrid2}) g->columns()[0].setWidth(g->width() - 20);
    DBGrid3->columns()[0].setWidth(267);

    db::Database* shared = Q_dai->database();
    try {
        IBTransaction1->setActive(false);
        IBTransaction1->setActive(true);
    } catch (const std::exception&) {
        // One more try, then the connection is built anew; a failure of that reaches the error display.
        try {
            IBTransaction1->setActive(false);
            IBTransaction1->setActive(true);
        } catch (const std::exception&) {
            for (db::Transaction* tx : {IBTransaction2, IBTransaction1}) try {
                    tx->setActive(false);
                } catch (const std::exception&) {
                    // The disconnect below ends it.
                }
            shared->disconnect();
            shared->connect();
            IBTransaction1->setActive(true);
            IBTransaction2->setActive(true);
        }
    }
    try {
        IBTransaction2->setActive(false);
        IBTransaction2->setActive(true);
    } catch (const std::exception&) {
        // The search restarts it before it reads and reports a failure then.
    }
    for (db::Dataset* ds : {static_cast<db::Dataset*>(Q_dai), static_cast<db::Dataset*>(Q_cyuu),
                            static_cast<db::Dataset*>(Q_bu)})
        enableFully(*ds);

    // The program folder is the working folder the editor started in (the work area's exe folder).
    gProgramFolder = gCurrentDir.isEmpty() ? os::currentDir() : gCurrentDir;
    os::setCurrentDir(gProgramFolder);
    const bool faceToFace = FileSizeOf(QStringLiteral(u"..\\exe\\対面モード.txt")) > 0;
    if (ui::GridColumn* cost = lookups::columnOf(*DBGrid3, QStringLiteral("KIN_01")))
        cost->setVisible(!faceToFace);

    // The start-up makes the hand-over table; each showing empties it, or makes it again when it is gone.
    if (DM2) sheets::resetHandOverTable(*DM2->IBQ_touroku2);

    Edit8->setText(QString());
    Edit1->setText(QString());
    setTopHeight(kShortTop);

    ui::Control* target = nullptr;
    if (gContextLargeCode == 0) {
        Q_bu->close();
        openLarge(0);
        target = DBComboBox1;
    } else if (gContextMiddleCode == 0) {
        openLarge(gContextLargeCode);
        openMiddle(gContextLargeCode, 0);
        target = DBComboBox2;
    } else {
        openLarge(gContextLargeCode);
        openMiddle(gContextLargeCode, gContextMiddleCode);
        target = Edit8;
    }
    target->setFocus();
    setImeMode(ui::ImeMode::Open);
    if (CheckBox4->checked()) {
        target = Edit8;
        target->setFocus();
    }
    Edit8->setText(QString());
    Edit1->setText(QString());
    Memo3->setHeight(350);
    if (target == focusedBefore && target->onEnter) target->onEnter(target);
}

void TForm_bu_sel::FormClose(ui::Component*, ui::CloseAction&) {
    for (db::Query* q : {Q_dai, Q_bu, Q_cyuu, IBQ_trad}) q->close();
    IBTransaction2->setActive(false);
    IBTransaction1->setActive(false);
}

void TForm_bu_sel::setTopHeight(int h) {
    Panel1->setHeight(h);
    const int listHeight = std::max(40, Panel4->height() - kListTop - 4);
    for (ui::DbGrid* g : {DBGrid1, DBGrid2}) g->setHeight(listHeight);
}

void TForm_bu_sel::openLarge(int code) {
    Q_dai->close();
    Q_dai->sql().clear();
    Q_dai->sql().add(kLarge);
    if (code != 0) Q_dai->sql().add("where BL_KUBUN=" + QString::number(code));
    Q_dai->sql().add(QStringLiteral("order by CNT"));
    Q_dai->open();
}

void TForm_bu_sel::openMiddle(int large, int middle) {
    Q_cyuu->close();
    Q_cyuu->sql().clear();
    Q_cyuu->sql().add(kMiddle);
    Q_cyuu->sql().add("where BL_KUBUN=" + QString::number(large));
    if (middle != 0) Q_cyuu->sql().add("and BM_KUBUN=" + QString::number(middle));
    Q_cyuu->sql().add(QStringLiteral("order by CNT"));
    Q_cyuu->open();
}

void TForm_bu_sel::enterLevel(int level) {
    gMaterialPickLevel = level;
    BitBtn6->setCaption(level == 1 ? kAllLarge : level == 2 ? kAllMiddle : kAllMaterials);
    Memo1->setVisible(level == 1);
    Memo2->setVisible(level == 2);
    Memo3->setVisible(level == 3);
}

void TForm_bu_sel::showMaterialLevel() {
    DBGrid1->setVisible(false);
    DBGrid2->setVisible(false);
    DBGrid3->setVisible(true);
    setTopHeight(kShortTop);
    enterLevel(3);
}

// ---------------------------------------------------------------------------------------------------------
// Large work types

void TForm_bu_sel::DBComboBox1Enter(ui::Component*) {
    DBGrid1->setVisible(true);
    setTopHeight(clientHeight() - 120);
    Q_bu->close();
    openLarge(0);
    DBGrid1->setFocus();
}

void TForm_bu_sel::DBComboBox1DropDown(ui::Component*) {
    setTopHeight(clientHeight() - 120);
    DBGrid1->setVisible(true);
    DBGrid1->setFocus();
}

void TForm_bu_sel::DBGrid1Enter(ui::Component*) { enterLevel(1); }

void TForm_bu_sel::DBGrid1Exit(ui::Component*) {
    gContextLargeCode = lookups::numberOf(*Q_dai, QStringLiteral("BL_KUBUN"));
    DBGrid1->setVisible(false);
}

void TForm_bu_sel::DBGrid1KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    DBGrid1->selectedRows().setCurrentRowSelected(true);
    DBGrid1->setVisible(false);
    BitBtn2->click();
}

void TForm_bu_sel::DBGrid1KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::Right) return;
    key = 0;
    DBComboBox2->setFocus();
}

void TForm_bu_sel::DBGrid1DblClick(ui::Component*) { DBComboBox2->setFocus(); }

// ---------------------------------------------------------------------------------------------------------
// Middle work types

void TForm_bu_sel::DBComboBox2Enter(ui::Component*) {
    DBGrid2->setVisible(true);
    openMiddle(gContextLargeCode, 0);
    DBGrid2->setFocus();
    setTopHeight(clientHeight() - 120);
    for (ui::Memo* m : {Memo1, Memo2, Memo3}) m->setHeight(400);
}

void TForm_bu_sel::DBComboBox2DropDown(ui::Component*) {
    DBGrid2->setVisible(true);
    setTopHeight(clientHeight() - 245);
    DBGrid2->setFocus();
}

void TForm_bu_sel::DBGrid2Enter(ui::Component*) { enterLevel(2); }

void TForm_bu_sel::DBGrid2Exit(ui::Component*) {
    Q_bu->close();
    DBGrid2->setVisible(false);
}

void TForm_bu_sel::DBGrid2KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    DBGrid2->selectedRows().setCurrentRowSelected(true);
    DBGrid2->setVisible(false);
    BitBtn2->click();
}

void TForm_bu_sel::DBGrid2KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key == ui::Key::Right) {
        key = 0;
        Edit8->setFocus();
    } else if (key == ui::Key::Left) {
        key = 0;
        DBComboBox1->setFocus();
    }
}

void TForm_bu_sel::DBGrid2DblClick(ui::Component*) { Edit8->setFocus(); }

// ---------------------------------------------------------------------------------------------------------
// Materials and keywords

void TForm_bu_sel::DBGrid3Enter(ui::Component*) {
    DBGrid1->setVisible(false);
    DBGrid2->setVisible(false);
    setTopHeight(kShortTop);
    enterLevel(3);
}

namespace {

bool namedMaterial(const db::Query& list) {
    return list.active() && !list.isEmpty() &&
           (!lookups::textOf(list, QStringLiteral("NAME01")).isEmpty() ||
            !lookups::textOf(list, QStringLiteral("NAME02")).isEmpty());
}

}  // namespace

void TForm_bu_sel::DBGrid3KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    if (!namedMaterial(*Q_bu)) return;
    DBGrid3->selectedRows().setCurrentRowSelected(true);
    BitBtn2->click();
}

void TForm_bu_sel::DBGrid3KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::Up) return;
    if (Q_bu->active() && !Q_bu->isEmpty() && !Q_bu->bof()) return;
    key = 0;
    Edit1->setFocus();
}

void TForm_bu_sel::DBGrid3DblClick(ui::Component*) {
    if (!namedMaterial(*Q_bu)) return;
    DBGrid3->selectedRows().setCurrentRowSelected(true);
    BitBtn2->click();
}

void TForm_bu_sel::Edit1Enter(ui::Component*) {
    showMaterialLevel();
    Button2->click();
}

void TForm_bu_sel::Edit1KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    Button2->click();
    if (Q_bu->active() && !Q_bu->isEmpty()) DBGrid3->setFocus();
}

void TForm_bu_sel::Edit1KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key == ui::Key::Down) {
        key = 0;
        DBGrid3->setFocus();
    } else if (key == ui::Key::Up || key == ui::Key::Left) {
        key = 0;
        Edit8->setFocus();
    }
}

void TForm_bu_sel::Edit8KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    Button2->click();
    Edit1->setFocus();
}

void TForm_bu_sel::Edit8KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key == ui::Key::Down || key == ui::Key::Right) {
        key = 0;
        Edit1->setFocus();
    } else if (key == ui::Key::Up) {
        key = 0;
        DBComboBox2->setFocus();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Switches

void TForm_bu_sel::Button1Click(ui::Component*) {
    Q_dai->close();
    Q_cyuu->close();
    Button2->click();
    Edit8->setFocus();
    CheckBox4->setChecked(true);
}

void TForm_bu_sel::CheckBox4Click(ui::Component*) {
    if (CheckBox4->checked()) {
        Q_dai->close();
        Q_dai->open();
        openMiddle(lookups::numberOf(*Q_dai, QStringLiteral("BL_KUBUN")), 0);
    }
    Edit8->setFocus();
}

void TForm_bu_sel::RadioGroup1Click(ui::Component*) { Button2->click(); }

void TForm_bu_sel::BitBtn6MouseEnter(ui::Component*) {
    const QString caption = BitBtn6->caption();
    if (caption == kAllLarge)
        BitBtn6->setHint(QStringLiteral(u"全ての大工種を選択し取り込みます。"));
    else if (caption == kAllMiddle)
        BitBtn6->setHint(QStringLiteral(u"表示中の全ての中工種を選択し取り込みます。"));
    else if (caption == kAllMaterials)
        BitBtn6->setHint(QStringLiteral(u"表示中の全ての部材を選択し取り込みます。"));
}

void TForm_bu_sel::BitBtn6Click(ui::Component*) {
    const QString caption = BitBtn6->caption();
    struct Level {
        db::Query* list;
        ui::DbGrid* grid;
        int level;
    };
    Level l{};
    if (caption == kAllLarge)
        l = {Q_dai, DBGrid1, 1};
    else if (caption == kAllMiddle)
        l = {Q_cyuu, DBGrid2, 2};
    else if (caption == kAllMaterials && Q_bu->active())
        l = {Q_bu, DBGrid3, 3};
    else if (caption == kAllMaterials) {
        Q_dai->close();
        Q_dai->open();
        openMiddle(lookups::numberOf(*Q_dai, QStringLiteral("BL_KUBUN")), 0);
        Button2->click();
        if (Q_bu->active() && !Q_bu->isEmpty()) DBGrid3->setFocus();
        return;
    } else {
        return;
    }
    // Every row marked; the list's controls stay off until the next showing, as after any multiple pick.
    if (l.list->active()) {
        l.list->disableControls();
        l.list->first();
        while (!l.list->eof()) {
            l.grid->selectedRows().setCurrentRowSelected(true);
            l.list->next();
        }
    }
    gMaterialPickLevel = l.level;
    BitBtn2->click();
}
