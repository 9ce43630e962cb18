#include "lookups/supplier_search.h"

#include "common/form_layout_file.h"
#include "common/width.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "lookups/work_type_pickers.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"
#include "ui/key.h"
#include "ui/measure.h"

namespace {

const QString kEveryRow = QStringLiteral("select * from MAS_SIIRE where E_DATE04 is null");
// The columns a title click may sort by: the grid's fields.
const QStringList kSortColumns = {"T_CD", "T_KEY", "T_NAME01", "T_TEL", "T_FAX", "KU_KOUSYU"};
// The supplier columns the work-type sort lists.
const QString kListed = QStringLiteral(
    "a.T_CD,a.T_NAME01,a.T_NAME02,a.T_NAME03,a.T_TEL,a.T_KEY,a.KU_TAX,a.T_FAX,a.T_TANTOU,a.T_ZIP_CD,a.T_ADD_1,"
    "a.T_ADD_2,a.KU_KOUSYU,a.KU_KAMOKU,a.KU_G_KETA,a.KU_KIN_K,a.KU_TAX_K,a.KIN_01,a.KIN_02,a.KIN_03,a.KU_HARAI,"
    "a.KU_SIME");
constexpr int kShortNameWidth = 172;

void bindAll(db::Query& q, const sheets::Bindings& values) {
    for (const auto& [name, value] : values) q.paramByName(name).setValue(value);
}

// One completion of the master, committed. A failure reaches the error display and the pick goes on: the
// dialog still answers with the supplier, and the master keeps what it had.
void writeBack(db::Query& q, const QStringList& lines, const sheets::Bindings& values) {
    try {
        sheets::runSql(q, lines, values);
        sheets::commitOn(q);
    } catch (const std::exception& e) {
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
    }
    q.close();
}

// The work-type code of Edit3: a whole number above 0, else none.
int workType(const ui::Edit& e) { return std::max(0, lookups::wholeNumber(e.text())); }

}  // namespace

namespace lookups {

QString supplierShortName(const QString& name01) {
    QString t = name01;
    t.replace(QStringLiteral(u"株式会社"), QStringLiteral(u"㈱"));
    t.replace(QStringLiteral(u"有限会社"), QStringLiteral(u"㈲"));
    t = ToHalfWidth(t);
    t.remove(u' ');
    t.remove(u'\u3000');
    return t;
}

}  // namespace lookups

Ttrad_sen2::Ttrad_sen2() {
    setCaption(QStringLiteral(u"業者選択"));
    setClientWidth(717);
    setClientHeight(592);
    setBorderIcons(true, false, false);
    setBounds(823, 225, 803, height());

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    IBTransaction1->setParams({QStringLiteral("concurrency, nowait")});
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared, IBTransaction1);
    IBQuery1->sql().setText(QStringLiteral("select * from MAS_SIIRE"));
    IBQ_touroku = hold<db::Query>(QStringLiteral("IBQ_touroku"), shared, IBTransaction1);
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(108);
    // The layout file lists the check boxes and edits in this order.
    CheckBox1 = new ui::CheckBox(Panel1, QStringLiteral("CheckBox1"));
    CheckBox1->setCaption(QStringLiteral(u"50音順"));
    CheckBox1->setBounds(470, 12, 90, 18);
    CheckBox1->setChecked(true);
    CheckBox2 = new ui::CheckBox(Panel1, QStringLiteral("CheckBox2"));
    CheckBox2->setCaption(QStringLiteral(u"検索 先頭一致"));
    CheckBox2->setBounds(470, 40, 120, 18);
    Label3 = new ui::Label(Panel1, QStringLiteral("Label3"));
    Label3->setCaption(QStringLiteral(u"工種CD"));
    Label3->setBounds(8, 12, 60, 16);
    Edit3 = new ui::Edit(Panel1, QStringLiteral("Edit3"));
    Edit3->setBounds(72, 8, 80, 24);
    Edit3->setImeMode(ui::ImeMode::Closed);
    Label1 = new ui::Label(Panel1, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral(u"検索キー"));
    Label1->setBounds(8, 42, 60, 16);
    Edit1 = new ui::Edit(Panel1, QStringLiteral("Edit1"));
    Edit1->setBounds(72, 38, 250, 24);
    Edit1->setImeMode(ui::ImeMode::Katakana);
    Edit1->setHint(QStringLiteral(u"電話番号の下４桁、ﾌﾘｶﾞﾅ･名称の一部で検索できます。"));
    Edit1->setShowHint(true);
    Label2 = new ui::Label(Panel1, QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral(u"↑ 検索キー・名前・電話番号の下4桁で検索できます。"));
    Label2->setBounds(72, 66, 380, 16);
    Label2->setFontColor(ui::colors::Blue);
    Label4 = new ui::Label(Panel1, QStringLiteral("Label4"));
    Label4->setCaption(QStringLiteral(u"検索ｷｰを指定した場合は、工種CDを無視して検索します。"));
    Label4->setBounds(72, 86, 420, 16);
    Label4->setFontColor(ui::colors::Blue);
    BitBtn1 = new ui::BitButton(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->setKind(ui::BitButtonKind::Cancel);
    BitBtn1->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn1->setBounds(700, 8, 80, 25);
    BitBtn2 = new ui::BitButton(Panel1, QStringLiteral("BitBtn2"));
    BitBtn2->setCaption(QStringLiteral("OK"));
    BitBtn2->setModalResult(ui::ModalResult::Ok);
    BitBtn2->setBounds(610, 8, 80, 25);
    Button1 = new ui::Button(Panel1, QStringLiteral("Button1"));
    Button1->setCaption(QStringLiteral(u"検索"));
    Button1->setBounds(330, 38, 50, 25);
    Button1->setVisible(false);

    DBGrid1 = new ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    DBGrid1->setReadOnly(true);
    DBGrid1->setImeMode(ui::ImeMode::Katakana);
    DBGrid1->setOption(ui::GridOption::Editing, false);
    DBGrid1->setOption(ui::GridOption::Indicator, false);
    DBGrid1->setOption(ui::GridOption::Tabs, true);
    lookups::addColumns(*DBGrid1,
                        {{"T_CD", u"仕入先CD", 80},
                         {"T_KEY", u"キー", 100},
                         {"T_NAME01", u"名称", 200},
                         {"T_TEL", u"TEL", 130},
                         {"T_FAX", u"FAX", 130},
                         {"KU_KOUSYU", u"工種CD", 70}},
                        true);
    DBGrid1->setDataSource(DataSource1);

    Memo1 = new ui::Memo(this, QStringLiteral("Memo1"));
    Memo1->setBounds(8, 120, 172, 58);
    Memo1->setWordWrap(true);
    Memo1->setFont(ui::Font(QStringLiteral(u"ＭＳ Ｐゴシック"), 16));
    Memo1->setVisible(false);

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
    Edit1->onKeyPress = [this](ui::Component* s, QChar& k) { Edit1KeyPress(s, k); };
    CheckBox1->onClick = [this](ui::Component* s) { CheckBox1Click(s); };
    CheckBox2->onClick = [this](ui::Component* s) { CheckBox2Click(s); };
    Edit3->onDblClick = [this](ui::Component* s) { Edit3DblClick(s); };
    DBGrid1->onTitleClick = [this](ui::Component* s, ui::GridColumn& c) { DBGrid1TitleClick(s, c); };
    DBGrid1->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { DBGrid1KeyDown(s, k, sh); };
    DBGrid1->onKeyPress = [this](ui::Component* s, QChar& k) { DBGrid1KeyPress(s, k); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    BitBtn2->onClick = [this](ui::Component* s) { BitBtn2Click(s); };
    BitBtn1->onClick = [this](ui::Component* s) { BitBtn1Click(s); };
}

Ttrad_sen2::~Ttrad_sen2() {
    if (trad_sen2 == this) trad_sen2 = nullptr;
}

QString Ttrad_sen2::firstLine(const QString& text) const {
    return ui::measure::firstLine(text, Memo1->font(), kShortNameWidth);
}

sheets::Bindings Ttrad_sen2::addKeyCondition(db::Query& q, bool sorted) {
    const QString key = Edit1->text();
    const QString reading = ToHalfWidth(ToKatakana(key));
    const std::optional<int> number = lookups::decimalNumber(key);
    const QString lead = CheckBox2->checked() ? QString() : QStringLiteral("%");
    if (number && *number > 0 && key.size() == 4) {
        q.sql().add(QStringLiteral("and T_CD > 0 and (T_TEL like :TEL or T_CD = :CD)"));
        return {{"TEL", u'%' + key}, {"CD", db::Value(int64_t(*number))}};
    }
    if (number && *number > 0) {
        q.sql().add(QStringLiteral("and T_CD > 0 and T_CD = :CD"));
        return {{"CD", db::Value(int64_t(*number))}};
    }
    if (key.contains(u'-') && key.size() > 5) {
        q.sql().add(QStringLiteral("and T_CD > 0 and T_TEL like :TEL"));
        return {{"TEL", u'%' + key}};
    }
    if (sorted) {
        q.sql().add(QStringLiteral("and (T_KEY like :K or T_NAME01 like :N)"));
        return {{"K", lead + key + u'%'}, {"N", lead + key + u'%'}};
    }
    if (!CheckBox2->checked()) {
        q.sql().add(QStringLiteral("and T_CD > 0 and (T_KEY like :R or T_KEY like :K or T_NAME01 like :N)"));
        return {{"R", u'%' + reading + u'%'}, {"K", u'%' + key + u'%'}, {"N", u'%' + key + u'%'}};
    }
    q.sql().add(QStringLiteral("and T_CD > 0 and T_KEY like :R"));
    return {{"R", reading + u'%'}};
}

void Ttrad_sen2::openEveryRow(const QString& order) {
    IBQuery1->close();
    IBQuery1->sql().clear();
    IBQuery1->sql().add(kEveryRow);
    IBQuery1->sql().add(order);
    IBQuery1->open();
}

void Ttrad_sen2::Button1Click(ui::Component*) {
    IBTransaction1->setActive(false);
    IBTransaction1->setActive(true);
    db::Query& q = *IBQuery1;
    q.close();
    q.sql().clear();
    q.sql().add(kEveryRow);
    const bool byWorkType = Edit1->text().isEmpty() && !Edit3->text().isEmpty();
    sheets::Bindings values;
    if (!Edit1->text().isEmpty()) {
        values = addKeyCondition(q, false);
    } else if (byWorkType && workType(*Edit3) > 0) {
        q.sql().add(QStringLiteral("and KU_KOUSYU = :KOUSYU"));
        values = {{"KOUSYU", db::Value(int64_t(workType(*Edit3)))}};
    }
    const QString order = CheckBox1->checked() ? QStringLiteral("order by T_KEY") : QStringLiteral("order by T_CD");
    q.sql().add(order);
    bindAll(q, values);  // after the last line: a change of the text clears the values
    q.open();
    if (byWorkType && q.isEmpty()) openEveryRow(order);
    setWidth(width() - 3);
    setWidth(width() + 3);
}

void Ttrad_sen2::DBGrid1TitleClick(ui::Component*, ui::GridColumn& column) {
    if (!IBQuery1->active() || !kSortColumns.contains(column.fieldName())) return;
    const QString sortColumn = column.fieldName();
    IBTransaction1->setActive(false);
    IBTransaction1->setActive(true);
    db::Query& q = *IBQuery1;
    q.close();
    q.sql().clear();
    const bool byWorkType = Edit1->text().isEmpty() && !Edit3->text().isEmpty();
    sheets::Bindings values;
    if (!Edit1->text().isEmpty()) {
        q.sql().add(kEveryRow);
        values = addKeyCondition(q, true);
    } else if (byWorkType) {
        const int n = lookups::wholeNumber(Edit3->text());
        // Each supplier once, with the count of its budget rows that meet the work type; counted per listed
        // row, so the list comes in the order of the sort column's index without joining every budget row.
        QString meets;
        if (n % 100 > 0) {
            meets = QStringLiteral("(a.KU_KOUSYU = :N or b.KOUSYU = :N)");
            values = {{"N", db::Value(int64_t(n))}};
        } else {
            meets = QStringLiteral("(b.KOUSYU between :LO and :HI or a.KU_KOUSYU between :LO and :HI)");
            values = {{"LO", db::Value(int64_t(n))}, {"HI", db::Value(int64_t(n) + 99)}};
        }
        const QString budgets = QStringLiteral("from DAT_JIKKOU b where b.T_CD_2 = a.T_CD and ") + meets;
        q.sql().add("select " + kListed + ",(select count(*) " + budgets + ") as CNT");
        q.sql().add(QStringLiteral("from MAS_SIIRE a"));
        q.sql().add("where a.E_DATE04 is null and exists (select 1 " + budgets + ")");
    } else {
        q.sql().add(kEveryRow);
    }
    const QString order = "order by " + sortColumn + (gSupplierSortDesc == 1 ? QStringLiteral(" desc") : QString());
    q.sql().add(order);
    bindAll(q, values);
    gSupplierSortDesc = gSupplierSortDesc == 1 ? 0 : 1;
    q.open();
    if (byWorkType && q.isEmpty()) openEveryRow(order);
    setWidth(800);
    setWidth(803);
}

void Ttrad_sen2::BitBtn2Click(ui::Component*) {
    // An empty list picks nothing: no supplier "0" and no rounding unit 0 reach a line.
    if (lookups::cancelEmptyPick(*this, *IBQuery1)) return;
    const int code = lookups::numberOf(*IBQuery1, QStringLiteral("T_CD"));
    const QString name03 = lookups::textOf(*IBQuery1, QStringLiteral("T_NAME03"));
    const QString name01 = lookups::textOf(*IBQuery1, QStringLiteral("T_NAME01"));
    const bool noWorkType = IBQuery1->fieldByName(QStringLiteral("KU_KOUSYU")).isNull();
    const int rounding = lookups::numberOf(*IBQuery1, QStringLiteral("KU_G_KETA"));
    gSupplierCode = QString::number(code);
    if (!name03.isEmpty()) {
        gSupplierShortName = firstLine(name03);
    } else if (!name01.isEmpty()) {
        gSupplierShortName = firstLine(lookups::supplierShortName(name01));
        writeBack(*IBQ_touroku, {"UPDATE MAS_SIIRE set T_NAME03 = :T_NAME03", "where T_CD = :T_CD"},
                  {{"T_NAME03", gSupplierShortName}, {"T_CD", db::Value(int64_t(code))}});
    } else {
        gSupplierShortName.clear();
    }
    gSupplierRounding = rounding;
    const int kind = workType(*Edit3);
    if (noWorkType && kind > 0) {
        db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
        db::Transaction* editorTx = lookups::editorTransaction(QStringLiteral("IBTransaction1"));
        if (shared && editorTx) lookups::restartTransaction(*shared, *editorTx, false);
        writeBack(*IBQ_touroku, {"UPDATE MAS_SIIRE set KU_KOUSYU = :KU_KOUSYU", "where T_CD = :T_CD"},
                  {{"KU_KOUSYU", db::Value(int64_t(kind))}, {"T_CD", db::Value(int64_t(code))}});
    }
}

void Ttrad_sen2::BitBtn1Click(ui::Component*) {
    gSupplierCode = QStringLiteral("0");
    gSupplierShortName.clear();
}

void Ttrad_sen2::FormShow(ui::Component*) {
    ui::GridColumns& c = DBGrid1->columns();
    c[0].setWidth(80);
    setImeMode(ui::ImeMode::Closed);
    c[2].setWidth(DBGrid1->width() - c[0].width() - c[1].width() - c[3].width() - c[4].width() - c[5].width() -
                  24);
    try {
        Button1->click();
    } catch (const std::exception&) {
        // The reconnect rule, then the search once more; a failure of that reaches the error display.
        if (db::Database* shared = IBQuery1->database()) lookups::restartTransaction(*shared, *IBTransaction1, false);
        Button1->click();
    }
    Edit1->setFocus();
}

void Ttrad_sen2::FormClose(ui::Component*, ui::CloseAction&) {
    IBQuery1->close();
    FormLayoutFile(QStringLiteral("TRAD_SEL.DAT"), *this, 1);
    IBTransaction1->setActive(false);
}

void Ttrad_sen2::Edit1KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    Button1->click();
    if (IBQuery1->active() && !IBQuery1->isEmpty()) DBGrid1->setFocus();
}

void Ttrad_sen2::CheckBox1Click(ui::Component*) { Button1->click(); }

void Ttrad_sen2::CheckBox2Click(ui::Component*) { Button1->click(); }

void Ttrad_sen2::Edit3DblClick(ui::Component*) {
    if (!Form_kou) return;
    lookups::placeAtMouse(*Form_kou, lookups::AtMouse::Right);
    if (Form_kou->showModal() != ui::ModalResult::Ok) return;
    Edit3->setText(QString::number(gWorkTypeCode));
    Button1->click();
}

void Ttrad_sen2::DBGrid1KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::Up || !IBQuery1->bof()) return;
    key = 0;
    Edit1->setFocus();
}

void Ttrad_sen2::DBGrid1KeyPress(ui::Component*, QChar& key) { lookups::pickOnEnter(key, *BitBtn2); }

void Ttrad_sen2::DBGrid1DblClick(ui::Component*) { BitBtn2->click(); }
