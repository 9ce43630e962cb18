#include "lookups/customer_search.h"

#include "common/width.h"
#include "editor/globals.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "lookups/staff_search.h"
#include "os/width.h"
#include "ui/key.h"

namespace {

// The columns the list declares, so a master without one of them is refused when the list opens.
struct Declared {
    const char* name;
    db::FieldType type;
};
const Declared kColumns[] = {
    {"T_CD", db::FieldType::Integer},        {"CD_SITEN", db::FieldType::Integer},
    {"T_KEY", db::FieldType::String},        {"T_NAME01", db::FieldType::String},
    {"T_NAME02", db::FieldType::String},     {"T_NAME03", db::FieldType::String},
    {"T_ZIP_CD", db::FieldType::String},     {"T_ADD_1", db::FieldType::String},
    {"T_ADD_2", db::FieldType::String},      {"T_DAIHYOU", db::FieldType::String},
    {"T_BUSYO", db::FieldType::String},      {"T_TANTOU", db::FieldType::String},
    {"T_TEL", db::FieldType::String},        {"T_FAX", db::FieldType::String},
    {"CD_TANTOU_1", db::FieldType::Integer}, {"CD_TANTOU_2", db::FieldType::Integer},
    {"CD_TIKU", db::FieldType::Integer},     {"KU_KAISYU", db::FieldType::Integer},
    {"KU_UKEOI", db::FieldType::Integer},    {"KU_SEIKYU", db::FieldType::Integer},
    {"KU_RANK", db::FieldType::Integer},     {"KU_MENDAN", db::FieldType::Integer},
    {"KU_EIGYOU", db::FieldType::Integer},   {"KU_T_KETA", db::FieldType::Integer},
    {"KU_G_KETA", db::FieldType::Integer},   {"KU_TAX", db::FieldType::Integer},
    {"KU_TAX_K", db::FieldType::Integer},    {"KU_KIN_K", db::FieldType::Integer},
    {"BIKOU_01", db::FieldType::String},     {"BIKOU_02", db::FieldType::String},
    {"BIKOU_03", db::FieldType::String},     {"BIKOU_04", db::FieldType::String},
    {"BIKOU_05", db::FieldType::String},     {"BIKOU_06", db::FieldType::String},
    {"BIKOU_07", db::FieldType::String},     {"BIKOU_08", db::FieldType::String},
    {"BIKOU_09", db::FieldType::String},     {"BIKOU_10", db::FieldType::String},
    {"KIN_01", db::FieldType::Float},        {"KIN_02", db::FieldType::Float},
    {"KIN_03", db::FieldType::Float},        {"KIN_04", db::FieldType::Float},
    {"DATE_BIRTH", db::FieldType::DateTime}, {"KU_SIME", db::FieldType::Integer},
    {"KU_HARAI", db::FieldType::Integer},    {"E_DATE01", db::FieldType::DateTime},
    {"E_DATE02", db::FieldType::DateTime},   {"E_DATE03", db::FieldType::DateTime},
    {"E_DATE04", db::FieldType::DateTime},   {"PC_NAME", db::FieldType::String},
};

// The columns a title click or a search may order by.
const QStringList kSortColumns = {"T_CD", "T_KEY", "T_NAME01", "T_ADD_1", "T_TEL"};

const QString kShortName = QStringLiteral(u"顧客名");

// An order clause of the items, each column once: a column repeated after its first item orders nothing,
// and without the repeat the engine can walk the master's index of that order (db/schema.sql) instead of
// sorting every row.
QString orderBy(const QStringList& items) {
    QStringList kept, columns;
    for (const QString& item : items) {
        const QString column = item.section(u' ', 0, 0).toUpper();
        if (columns.contains(column)) continue;
        columns << column;
        kept << item;
    }
    return QStringLiteral("order by ") + kept.join(u',');
}

// A staff code as the filter reads it: a whole number above 0, else none.
int staffCode(const ui::Edit& e) { return std::max(0, lookups::wholeNumber(e.text())); }

db::Query* staffQuery() { return Form_tantou_sel ? Form_tantou_sel->IBQuery1 : nullptr; }

void restartEditorTransaction() {
    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    db::Transaction* tx = lookups::editorTransaction(QStringLiteral("IBTransaction1"));
    if (shared && tx) lookups::restartTransaction(*shared, *tx, false);
}

}  // namespace

namespace lookups {

QString customerShortName(const QString& name03, const QString& name01) {
    if (!name03.isEmpty()) return name03;
    QString t = name01;
    t.replace(QStringLiteral(u"株式会社"), QStringLiteral(u"㈱"));
    t.replace(QStringLiteral(u"有限会社"), QStringLiteral(u"㈲"));
    t.remove(u' ');
    return t;
}

}  // namespace lookups

TKYAKU_SEL::TKYAKU_SEL() {
    setCaption(QStringLiteral(u"顧客検索"));
    setClientWidth(772);
    setClientHeight(582);
    setBorderIcons(true, false, false);
    setPosition(ui::Position::MainFormCenter);

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    IBTransaction1->setParams({QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("read")});
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared,
                               lookups::editorTransaction(QStringLiteral("IBTransaction1")));
    for (const Declared& c : kColumns) IBQuery1->addField(QString::fromLatin1(c.name), c.type);
    IBQuery1->fieldByName(QStringLiteral("T_CD")).setDisplayFormat(QStringLiteral("#;'';#"));
    IBQuery1->addCalculatedField(kShortName, db::FieldType::String, 80);
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(95);
    BitBtn1 = new ui::BitButton(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->setKind(ui::BitButtonKind::Cancel);
    BitBtn1->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn1->setBounds(680, 8, 80, 25);
    BitBtn2 = new ui::BitButton(Panel1, QStringLiteral("BitBtn2"));
    BitBtn2->setCaption(QStringLiteral("OK"));
    BitBtn2->setModalResult(ui::ModalResult::Ok);
    BitBtn2->setBounds(590, 8, 80, 25);
    Label1 = new ui::Label(Panel1, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral(u"検索キー"));
    Label1->setBounds(8, 12, 60, 16);
    T_NAME = new ui::Edit(Panel1, QStringLiteral("T_NAME"));
    T_NAME->setBounds(72, 8, 250, 24);
    T_NAME->setImeMode(ui::ImeMode::Katakana);
    T_NAME->setHint(QStringLiteral(u"電話番号の下４桁、ﾌﾘｶﾞﾅ･名称の一部で検索できます。"));
    T_NAME->setShowHint(true);
    CheckBox2 = new ui::CheckBox(Panel1, QStringLiteral("CheckBox2"));
    CheckBox2->setCaption(QStringLiteral(u"検索 先頭一致"));
    CheckBox2->setBounds(334, 11, 120, 18);
    Label2 = new ui::Label(Panel1, QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral(u"↑ 検索キー・名前・電話番号の下4桁で検索できます。"));
    Label2->setBounds(72, 36, 380, 16);
    Label2->setFontColor(ui::colors::Blue);
    Label4 = new ui::Label(Panel1, QStringLiteral("Label4"));
    Label4->setCaption(QStringLiteral(u"↓　Deleteキーで初期化します。"));
    Label4->setBounds(460, 40, 250, 16);
    Label4->setFontColor(ui::colors::Blue);
    Label3 = new ui::Label(Panel1, QStringLiteral("Label3"));
    Label3->setCaption(QStringLiteral(u"営業担当"));
    Label3->setBounds(390, 66, 60, 16);
    E_TAN_CD = new ui::Edit(Panel1, QStringLiteral("E_TAN_CD"));
    E_TAN_CD->setBounds(460, 62, 60, 24);
    E_TAN_CD->setImeMode(ui::ImeMode::Closed);
    E_TAN_CD->setTabStop(false);
    E_TAN_CD->setHint(QStringLiteral(u"ダブルクリックで担当者を選択できます。"));
    E_TAN_CD->setShowHint(true);
    ComboBox1 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox1"));
    ComboBox1->setBounds(526, 62, 180, 24);
    ComboBox1->setTabStop(false);
    ComboBox1->setHint(QStringLiteral(u"プルダウンで担当者を選択できます。"));
    ComboBox1->setShowHint(true);
    Button1 = new ui::Button(Panel1, QStringLiteral("Button1"));
    Button1->setCaption(QStringLiteral(u"検索"));
    Button1->setBounds(330, 60, 50, 25);
    Button1->setVisible(false);

    DBGrid1 = new ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    DBGrid1->setReadOnly(true);
    DBGrid1->setOption(ui::GridOption::Editing, false);
    DBGrid1->setOption(ui::GridOption::RowSelect, true);
    struct Col {
        const QString field;
        const char16_t* title;
        int width;
    };
    {
        const ui::ColumnsUpdate update(*DBGrid1);
        for (const Col& c :
             {Col{"T_CD", u"顧客CD", 70}, Col{"T_KEY", u"キー", 100}, Col{kShortName, u"名称", 192},
              Col{"T_ADD_1", u"住所", 261}, Col{"T_TEL", u"電話番号", 125}}) {
            ui::GridColumn& col = DBGrid1->columns().add();
            col.setFieldName(c.field);
            col.setTitleCaption(QString::fromUtf16(c.title));
            col.setTitleAlignment(int(ui::Alignment::Center));
            col.setWidth(c.width);
        }
    }
    DBGrid1->setDataSource(DataSource1);

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
    T_NAME->onKeyPress = [this](ui::Component* s, QChar& k) { T_NAMEKeyPress(s, k); };
    CheckBox2->onClick = [this](ui::Component* s) { CheckBox2Click(s); };
    E_TAN_CD->onChange = [this](ui::Component* s) { E_TAN_CDChange(s); };
    E_TAN_CD->onDblClick = [this](ui::Component* s) { E_TAN_CDDblClick(s); };
    ComboBox1->onDropDown = [this](ui::Component* s) { ComboBox1DropDown(s); };
    ComboBox1->onClick = [this](ui::Component* s) { ComboBox1Click(s); };
    DBGrid1->onTitleClick = [this](ui::Component* s, ui::GridColumn& c) { DBGrid1TitleClick(s, c); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    DBGrid1->onKeyPress = [this](ui::Component* s, QChar& k) { DBGrid1KeyPress(s, k); };
    BitBtn2->onClick = [this](ui::Component* s) { BitBtn2Click(s); };
    IBQuery1->onCalcFields = [this](db::Dataset& ds) { IBQuery1CalcFields(ds); };
}

TKYAKU_SEL::~TKYAKU_SEL() {
    if (KYAKU_SEL == this) KYAKU_SEL = nullptr;
}

sheets::Bindings TKYAKU_SEL::composeFilter(bool reading) {
    db::Query& q = *IBQuery1;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from MAS_TOKUI"));
    q.sql().add(QStringLiteral("where e_date04 is null"));
    if (gCustomerPositiveOnly == 1) q.sql().add(QStringLiteral("and T_CD>0"));
    if (const int staff = staffCode(*E_TAN_CD); staff > 0)
        q.sql().add("and T_CD>0 and CD_TANTOU_1=" + QString::number(staff));
    const QString key = T_NAME->text();
    if (key.isEmpty()) return {};
    const std::optional<int> number = lookups::decimalNumber(key);
    const QString r = reading ? ToHalfWidth(ToKatakana(key)) : key;
    if (number && *number > 0 && key.size() == 4) {
        q.sql().add(QStringLiteral("and T_CD>0 and (T_TEL like :TEL or T_CD = :CD)"));
        return {{"TEL", u'%' + key}, {"CD", db::Value(int64_t(*number))}};
    }
    if (number && *number > 0) {
        q.sql().add(QStringLiteral("and T_CD>0 and T_CD = :CD"));
        return {{"CD", db::Value(int64_t(*number))}};
    }
    const QString lead = CheckBox2->checked() ? QString() : QStringLiteral("%");
    q.sql().add(QStringLiteral("and T_CD>0 and (T_KEY like :R or T_KEY like :K or T_NAME01 like :N)"));
    return {{"R", lead + r + u'%'}, {"K", lead + key + u'%'}, {"N", u'%' + key + u'%'}};
}

void TKYAKU_SEL::openOrFallBack(const sheets::Bindings& values) {
    try {
        // Bound after the last line: a change of the text clears the values.
        for (const auto& [name, value] : values) IBQuery1->paramByName(name).setValue(value);
        IBQuery1->open();
        return;
    } catch (const std::exception&) {
        // Every live customer instead, as the list always showed after a failing search.
    }
    db::Query& q = *IBQuery1;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from MAS_TOKUI"));
    q.sql().add(gCustomerPositiveOnly == 1 ? QStringLiteral("where E_DATE04 is null and T_CD>0")
                                           : QStringLiteral("where E_DATE04 is null"));
    q.open();
}

void TKYAKU_SEL::Button1Click(ui::Component*) {
    IBTransaction1->setActive(false);
    IBTransaction1->setActive(true);
    if (!kSortColumns.contains(gCustomerSortField)) gCustomerSortField = QStringLiteral("T_KEY");
    const sheets::Bindings values = composeFilter(true);
    IBQuery1->sql().add(orderBy({gCustomerSortField + (gCustomerSortDesc == 1 ? QStringLiteral(" desc") : QString()),
                                 QStringLiteral("T_Key"), QStringLiteral("T_CD")}));
    openOrFallBack(values);
}

void TKYAKU_SEL::DBGrid1TitleClick(ui::Component*, ui::GridColumn& column) {
    if (!IBQuery1->active()) return;
    const QString field = column.fieldName() == kShortName ? QStringLiteral("T_NAME01") : column.fieldName();
    if (!kSortColumns.contains(field)) return;
    gCustomerSortField = field;
    IBTransaction1->setActive(false);
    IBTransaction1->setActive(true);
    const sheets::Bindings values = composeFilter(false);
    IBQuery1->sql().add(orderBy({gCustomerSortField + (gCustomerSortDesc == 0 ? QString() : QStringLiteral(" desc")),
                                 QStringLiteral("T_Key")}));
    gCustomerSortDesc = gCustomerSortDesc == 0 ? 1 : 0;
    openOrFallBack(values);
}

void TKYAKU_SEL::IBQuery1CalcFields(db::Dataset& ds) {
    ds.fieldByName(kShortName)
        .setValue(db::Value(lookups::customerShortName(lookups::textOf(ds, QStringLiteral("T_NAME03")),
                                                       lookups::textOf(ds, QStringLiteral("T_NAME01")))));
}

void TKYAKU_SEL::FormShow(ui::Component*) {
    DBGrid1->columns()[0].setWidth(70);
    if (db::Database* shared = IBQuery1->database()) lookups::restartTransaction(*shared, *IBTransaction1, true);
    T_NAME->setFocus();
    Button1->click();
}

void TKYAKU_SEL::FormClose(ui::Component*, ui::CloseAction&) {
    IBTransaction1->setActive(false);
    gCustomerSortDesc = 0;
}

void TKYAKU_SEL::T_NAMEKeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    Button1->click();
    if (IBQuery1->active() && !IBQuery1->isEmpty())
        DBGrid1->setFocus();
    else if (T_NAME->text().isEmpty() && lookups::wholeNumber(E_TAN_CD->text()) == 0)
        setModalResult(ui::ModalResult::Cancel);
}

void TKYAKU_SEL::CheckBox2Click(ui::Component*) { Button1->click(); }

void TKYAKU_SEL::E_TAN_CDChange(ui::Component*) {
    if (E_TAN_CD->text().isEmpty()) {
        ComboBox1->setText(QString());
    } else if (db::Query* staff = staffQuery()) {
        staff->close();
        staff->sql().clear();
        staff->sql().add(QStringLiteral("SELECT * from MAS_SYAIN where DATE_02 is null"));
        staff->sql().add("and CD=" + QString::number(lookups::wholeNumber(E_TAN_CD->text())));
        staff->open();
        ComboBox1->setText(lookups::textOf(*staff, QStringLiteral("NAME")));
        staff->close();
    }
    Button1->click();
}

void TKYAKU_SEL::E_TAN_CDDblClick(ui::Component*) {
    restartEditorTransaction();
    if (!Form_tantou_sel || Form_tantou_sel->showModal() != ui::ModalResult::Ok) return;
    E_TAN_CD->setText(gStaffCode);
    ComboBox1->setText(gStaffName);
}

void TKYAKU_SEL::ComboBox1DropDown(ui::Component*) {
    restartEditorTransaction();
    db::Query* staff = staffQuery();
    if (!staff) return;
    staff->close();
    staff->sql().clear();
    staff->sql().add(QStringLiteral("SELECT * from MAS_SYAIN where DATE_02 is null"));
    staff->sql().add(QStringLiteral("and KU_E=1"));
    staff->sql().add(QStringLiteral("order by CD"));
    staff->open();
    QStringList names;
    for (; !staff->eof(); staff->next()) names << lookups::textOf(*staff, QStringLiteral("NAME"));
    ComboBox1->setItems(names);
    ComboBox1->setDropDownCount(std::max<int>(1, int(names.size())));
    staff->close();
}

void TKYAKU_SEL::ComboBox1Click(ui::Component*) {
    restartEditorTransaction();
    db::Query* staff = staffQuery();
    if (staff && !ComboBox1->text().isEmpty()) {
        staff->close();
        staff->sql().clear();
        staff->sql().add(QStringLiteral("SELECT * from MAS_SYAIN where DATE_02 is null"));
        staff->sql().add(QStringLiteral("and NAME = :NAME"));
        staff->paramByName(QStringLiteral("NAME")).setValue(db::Value(ComboBox1->text()));
        staff->open();
        E_TAN_CD->setText(lookups::textOf(*staff, QStringLiteral("CD")));
    }
    if (staff) staff->close();
    if (E_TAN_CD->canFocus()) E_TAN_CD->setFocus();
}

void TKYAKU_SEL::DBGrid1DblClick(ui::Component*) { BitBtn2->click(); }

void TKYAKU_SEL::DBGrid1KeyPress(ui::Component*, QChar& key) { lookups::pickOnEnter(key, *BitBtn2); }

void TKYAKU_SEL::BitBtn2Click(ui::Component*) {
    // No customer, or one with code 0: the showing ends as cancelled and keeps the answer before.
    if (lookups::cancelEmptyPick(*this, *IBQuery1) || lookups::numberOf(*IBQuery1, QStringLiteral("T_CD")) == 0) {
        BitBtn1->click();
        return;
    }
    gCustomerCode = lookups::textOf(*IBQuery1, QStringLiteral("T_CD"));
    gCustomerName01 = lookups::textOf(*IBQuery1, QStringLiteral("T_NAME01"));
    gCustomerName02 = lookups::textOf(*IBQuery1, QStringLiteral("T_NAME02"));
}
