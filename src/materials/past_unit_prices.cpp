// The past unit prices: the keys, the search over the order or purchase lines, the list and the answer.
#include "materials/past_unit_prices.h"

#include "common/width.h"
#include "db/database.h"
#include "lookups/pick_list.h"
#include "materials/material_globals.h"
#include "os/line_list.h"
#include "ui/key.h"
#include "ui/measure.h"

namespace {

const QString kFont = QStringLiteral(u"ＭＳ 明朝");

// The three forms a key is searched in: half-width, full-width and as typed, each inside "%".
QStringList variants(const QString& key, const ui::Memo* cutter) {
    auto fit = [cutter](const QString& t) {
        return cutter ? ui::measure::firstLine(t, cutter->font(), cutter->width()) : t;
    };
    const QString typed = fit(key);
    QStringList out;
    for (const QString& v : {fit(ToHalfWidth(typed)), fit(ToFullWidth(typed)), typed}) out << u'%' + v + u'%';
    return out;
}

// "and (COLUMN like :P1 or COLUMN like :P2 or COLUMN like :P3)" over the three forms.
QString likeAny(const QString& column, const QString& prefix) {
    QStringList parts;
    for (int i = 1; i <= 3; ++i) parts << column + QStringLiteral(" like :") + prefix + QString::number(i);
    return QStringLiteral("and (") + parts.join(QStringLiteral(" or ")) + u')';
}

}  // namespace

TForm_kako_tanka::TForm_kako_tanka() {
    setCaption(QStringLiteral(u"過去単価参照"));
    setClientWidth(959);
    setClientHeight(552);
    setPosition(ui::Position::MainFormCenter);
    setBorderIcons(true, false, false);
    setFont(ui::Font(kFont, 16));

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared, IBTransaction1);
    IBQuery2 = hold<db::Query>(QStringLiteral("IBQuery2"), shared, IBTransaction1);
    IBQuery3 = hold<db::Query>(QStringLiteral("IBQuery3"), shared, IBTransaction1);
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);
    using db::FieldType;
    for (const char* f : {"T_NAME01", "T_NAME02", "TAN", "K_NO"}) IBQuery1->addField(QString::fromLatin1(f), FieldType::String);
    IBQuery1->addField(QStringLiteral("T_CD_2"), FieldType::Integer);
    IBQuery1->addField(QStringLiteral("H_DATE"), FieldType::DateTime);
    IBQuery1->addField(QStringLiteral("J_KAZU"), FieldType::Float).setDisplayFormat(QStringLiteral("#,##0.00;-#,##0.00;#"));
    IBQuery1->addField(QStringLiteral("M_KAZU"), FieldType::Float);
    IBQuery1->addField(QStringLiteral("KIN_01"), FieldType::Float).setDisplayFormat(QStringLiteral("#,###"));
    IBQuery1->addField(QStringLiteral("KIN_02"), FieldType::Float);
    build();
    wire();
    FormCreate();
}

TForm_kako_tanka::~TForm_kako_tanka() {
    if (Form_kako_tanka == this) Form_kako_tanka = nullptr;
}

void TForm_kako_tanka::build() {
    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(65);
    Label1 = new ui::Label(Panel1, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral(u"検索キー 名称・摘要の文字列の一部を検索で絞り込みます。"));
    Label1->setBounds(8, 6, 460, 16);
    E_name1 = new ui::Edit(Panel1, QStringLiteral("E_name1"));
    E_name1->setBounds(8, 30, 252, 24);
    Label2 = new ui::Label(Panel1, QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral(u"＆"));
    Label2->setBounds(264, 34, 16, 16);
    E_name2 = new ui::Edit(Panel1, QStringLiteral("E_name2"));
    E_name2->setBounds(284, 30, 252, 24);
    for (ui::Edit* e : {E_name1, E_name2}) {
        e->setImeMode(ui::ImeMode::Hiragana);
        e->setTabStop(true);
    }
    E_name1->setFieldLabel(QStringLiteral(u"名称"));
    E_name2->setFieldLabel(QStringLiteral(u"摘要"));
    Button1 = new ui::Button(Panel1, QStringLiteral("Button1"));
    Button1->setCaption(QStringLiteral(u"検索絞込"));
    Button1->setBounds(546, 28, 90, 28);
    CheckBox1 = new ui::CheckBox(Panel1, QStringLiteral("CheckBox1"));
    CheckBox1->setCaption(QStringLiteral(u"発注"));
    CheckBox1->setBounds(650, 8, 70, 20);
    CheckBox1->setChecked(true);
    CheckBox2 = new ui::CheckBox(Panel1, QStringLiteral("CheckBox2"));
    CheckBox2->setCaption(QStringLiteral(u"仕入"));
    CheckBox2->setBounds(650, 36, 70, 20);
    BitBtn2 = new ui::BitButton(Panel1, QStringLiteral("BitBtn2"));
    BitBtn2->setKind(ui::BitButtonKind::Cancel);
    BitBtn2->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn2->setBounds(738, 18, 100, 32);
    BitBtn1 = new ui::BitButton(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->setCaption(QStringLiteral("OK"));
    BitBtn1->setModalResult(ui::ModalResult::Ok);
    BitBtn1->setBounds(846, 18, 100, 32);

    Panel2 = new ui::Panel(this, QStringLiteral("Panel2"));
    Panel2->setAlign(ui::Align::Bottom);
    Panel2->setHeight(54);
    struct Display {
        ui::Edit** edit;
        const char* name;
        const char16_t* label;
        int left, width;
    };
    for (const Display& d : {Display{&E_KOUJI_NAME, "E_KOUJI_NAME", u"工事名称", 8, 380},
                             Display{&E_GYOUSYA_NAME, "E_GYOUSYA_NAME", u"業者名", 400, 380},
                             Display{&E_H_DATE, "E_H_DATE", u"日付", 792, 120}}) {
        auto* l = new ui::Label(Panel2, QStringLiteral("Label_") + QString::fromLatin1(d.name));
        l->setCaption(QString::fromUtf16(d.label));
        l->setBounds(d.left, 4, d.width, 16);
        auto* e = new ui::Edit(Panel2, QString::fromLatin1(d.name));
        e->setBounds(d.left, 24, d.width, 24);
        e->setReadOnly(true);
        e->setTabStop(false);
        *d.edit = e;
    }

    DBGrid2 = new ui::DbGrid(this, QStringLiteral("DBGrid2"));
    DBGrid2->setAlign(ui::Align::Client);
    DBGrid2->setReadOnly(true);
    DBGrid2->setOption(ui::GridOption::Editing, false);
    DBGrid2->setOption(ui::GridOption::RowSelect, true);
    DBGrid2->setImeMode(ui::ImeMode::Closed);
    lookups::addColumns(*DBGrid2, {{"T_NAME01", u"名　称", 314},
                                   {"T_NAME02", u"摘　要", 314},
                                   {"J_KAZU", u"数  量", 100},
                                   {"TAN", u"単位", 62},
                                   {"KIN_01", u"発注単価", 130}});
    if (ui::GridColumn* unit = lookups::columnOf(*DBGrid2, QStringLiteral("TAN"))) unit->setAlignment(int(ui::Alignment::Center));
    for (const char* f : {"J_KAZU", "KIN_01"})
        if (ui::GridColumn* c = lookups::columnOf(*DBGrid2, QString::fromLatin1(f))) c->setAlignment(int(ui::Alignment::Right));
    DBGrid2->setDataSource(DataSource1);

    Memo1 = new ui::Memo(this, QStringLiteral("Memo1"));
    Memo1->setBounds(0, 0, 332, 40);
    Memo1->setWordWrap(true);
    Memo1->setFont(ui::Font(kFont, 16));
    Memo1->setVisible(false);

    int order = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{E_name1, E_name2, Button1, CheckBox1, CheckBox2,
                                                              BitBtn2, BitBtn1, DBGrid2})
        c->setTabOrder(order++);
}

void TForm_kako_tanka::wire() {
    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
    BitBtn1->onClick = [this](ui::Component* s) { BitBtn1Click(s); };
    E_name1->onKeyPress = [this](ui::Component* s, QChar& k) { E_name1KeyPress(s, k); };
    E_name2->onKeyPress = [this](ui::Component* s, QChar& k) { E_name2KeyPress(s, k); };
    E_name1->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { E_name1KeyDown(s, k, sh); };
    E_name2->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { E_name2KeyDown(s, k, sh); };
    DBGrid2->onKeyDown = [this](ui::Component* s, int& k, ui::Shift sh) { DBGrid2KeyDown(s, k, sh); };
    DBGrid2->onKeyPress = [this](ui::Component* s, QChar& k) { DBGrid2KeyPress(s, k); };
    DBGrid2->onDblClick = [this](ui::Component* s) { DBGrid2DblClick(s); };
    DBGrid2->onEnter = [this](ui::Component* s) { DBGrid2Enter(s); };
    CheckBox1->onClick = [this](ui::Component* s) { CheckBox1Click(s); };
    CheckBox2->onClick = [this](ui::Component* s) { CheckBox2Click(s); };
    IBQuery1->afterScroll = [this](db::Dataset&) { showCurrentLine(); };
    IBQuery1->afterClose = [this](db::Dataset&) { showCurrentLine(); };
}

void TForm_kako_tanka::FormCreate() {
    try {
        text::LineList{"DB_NAME=kako_tanka",
                       "ALIAS=LOCAL",
                       QStringLiteral(u"工事番号\tINTEGER"),
                       "L_kubun\tSMALLINT",
                       "M_kubun\tSMALLINT",
                       QStringLiteral(u"発注先ＣＤ\tINTEGER"),
                       "S_kubun\tSMALLINT",
                       QStringLiteral(u"科目\tSMALLINT"),
                       QStringLiteral(u"名称\tCHARACTER(32)"),
                       QStringLiteral(u"摘要\tCHARACTER(32)"),
                       QStringLiteral(u"実行数量\tMONEY"),
                       QStringLiteral(u"単位\tCHARACTER(6)"),
                       QStringLiteral(u"原価\tMONEY"),
                       QStringLiteral(u"発注先名\tCHARACTER(40)"),
                       QStringLiteral(u"工事名称\tCHARACTER(40)"),
                       QStringLiteral(u"発注日付\tDATE")}
            .save(QStringLiteral("..\\local\\kako_tanka.dfm"));
    } catch (const std::exception&) {
        // Nothing reads the file; a program folder without a local folder beside it loses nothing.
    }
}

void TForm_kako_tanka::FormShow(ui::Component*) {
    DBGrid2->columns()[0].setWidth(314);
    if (db::Database* shared = IBQuery1->database()) lookups::restartTransaction(*shared, *IBTransaction1, true);
    setImeMode(ui::ImeMode::Closed);
    setWidth(970);
    setWidth(975);
    if (!E_name1->text().isEmpty() || !E_name2->text().isEmpty()) search();
    E_name1->setFocus();
}

void TForm_kako_tanka::FormClose(ui::Component*, ui::CloseAction&) {
    for (db::Query* q : {IBQuery1, IBQuery2, IBQuery3}) q->close();
    IBTransaction1->setActive(false);
}

bool TForm_kako_tanka::listHasLines() const { return IBQuery1->active() && !IBQuery1->isEmpty(); }

void TForm_kako_tanka::Button1Click(ui::Component*) { search(); }

void TForm_kako_tanka::search() {
    const QString name = E_name1->text();
    const QString spec = E_name2->text();
    if (name.isEmpty() && spec.isEmpty()) return;
    db::Query& q = *IBQuery1;
    q.close();
    q.sql().clear();
    const bool orders = CheckBox1->checked();
    // Order keys are cut to what one 332-pixel line shows; purchase keys are searched whole.
    const ui::Memo* cutter = orders ? Memo1 : nullptr;
    // The names are fixed-width texts of 40 characters; a longer stored one is cut, never a failed search.
    if (orders) {
        q.sql().add(QStringLiteral("select First 100 cast(substring(T_NAME01 from 1 for 40) as Character(40)) as T_NAME01,"
                                   "cast(substring(T_NAME02 from 1 for 40) as Character(40)) as T_NAME02"));
        q.sql().add(QStringLiteral(",TAN,T_CD_2,K_NO,H_DATE,J_KAZU,M_KAZU,KIN_01,KIN_02"));
        q.sql().add(QStringLiteral(" from DAT_JIKKOU_MEISAI"));
        q.sql().add(QStringLiteral("where E_DATE04 is null and S_KUBUN is not null and H_DATE is not null"));
    } else {
        q.sql().add(QStringLiteral("select First 100 cast(substring(NAME01 from 1 for 40) as Character(40)) as T_NAME01,"
                                   "cast(substring(NAME02 from 1 for 40) as Character(40)) as T_NAME02"));
        q.sql().add(QStringLiteral(",TANI as TAN,T_CD_2,K_NO,E_DATE as H_DATE,J_KAZU,M_KAZU,KIN_01,KIN_02"));
        q.sql().add(QStringLiteral(" from DAT_MEISAI03"));
        q.sql().add(QStringLiteral("where E_DATE04 is null and E_DATE is not null"));
    }
    const QString nameColumn = orders ? QStringLiteral("T_NAME01") : QStringLiteral("NAME01");
    const QString specColumn = orders ? QStringLiteral("T_NAME02") : QStringLiteral("NAME02");
    if (!name.isEmpty()) q.sql().add(likeAny(nameColumn, QStringLiteral("N")));
    if (!spec.isEmpty())
        q.sql().add(likeAny(specColumn, QStringLiteral("S")));
    else if (orders)
        q.sql().add(QStringLiteral("and (T_NAME02 is null)"));
    q.sql().add(orders ? QStringLiteral("order by H_DATE desc") : QStringLiteral("order by E_DATE desc"));
    try {
        auto bind = [&q, cutter](const QString& key, const QString& prefix) {
            const QStringList v = variants(key, cutter);
            for (int i = 0; i < 3; ++i) q.paramByName(prefix + QString::number(i + 1)).setValue(db::Value(v[i]));
        };
        if (!name.isEmpty()) bind(name, QStringLiteral("N"));
        if (!spec.isEmpty()) bind(spec, QStringLiteral("S"));
        q.open();
    } catch (const std::exception&) {
        // A search that fails lists nothing: the keys stay as typed for another try.
        q.close();
    }
}

void TForm_kako_tanka::showCurrentLine() {
    QString job, supplier, date;
    if (listHasLines()) {
        date = IBQuery1->fieldByName(QStringLiteral("H_DATE")).displayText();
        try {
            const QString k = IBQuery1->fieldByName(QStringLiteral("K_NO")).asString();
            if (!k.isEmpty()) {
                IBQuery2->close();
                IBQuery2->sql().setText(QStringLiteral("select T_NAME01 from DAT_KOUJI where K_NO=:K_NO"));
                IBQuery2->paramByName(QStringLiteral("K_NO")).setValue(db::Value(k));
                IBQuery2->open();
                job = lookups::textOf(*IBQuery2, QStringLiteral("T_NAME01"));
                IBQuery2->close();
            }
            const int code = IBQuery1->fieldByName(QStringLiteral("T_CD_2")).wholeNumber();
            if (code != 0) {
                IBQuery3->close();
                IBQuery3->sql().setText(QStringLiteral("select T_NAME01 from MAS_SIIRE where T_CD=:T_CD"));
                IBQuery3->paramByName(QStringLiteral("T_CD")).setValue(db::Value(int64_t(code)));
                IBQuery3->open();
                supplier = lookups::textOf(*IBQuery3, QStringLiteral("T_NAME01"));
                IBQuery3->close();
            }
        } catch (const std::exception&) {
            // The names only explain the line; without them the list and the pick work the same.
        }
    }
    E_KOUJI_NAME->setText(job);
    E_GYOUSYA_NAME->setText(supplier);
    E_H_DATE->setText(date);
}

void TForm_kako_tanka::BitBtn1Click(ui::Component*) {
    const db::Query& q = *IBQuery1;
    const bool line = listHasLines();
    gPastName = line ? lookups::textOf(q, QStringLiteral("T_NAME01")) : QString();
    gPastSpec = line ? lookups::textOf(q, QStringLiteral("T_NAME02")) : QString();
    gPastUnit = line ? lookups::textOf(q, QStringLiteral("TAN")) : QString();
    gPastCost = line ? q.fieldByName(QStringLiteral("KIN_01")).asFloat() : 0;
    gPastPrice = line ? q.fieldByName(QStringLiteral("KIN_02")).asFloat() : 0;
}

void TForm_kako_tanka::E_name1KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    if (E_name1->text().isEmpty() && E_name2->text().isEmpty()) return;
    E_name2->setFocus();
    search();
}

void TForm_kako_tanka::E_name2KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    if (E_name1->text().isEmpty() && E_name2->text().isEmpty()) return;
    search();
    if (listHasLines()) DBGrid2->setFocus();
}

void TForm_kako_tanka::E_name1KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::Down) return;
    key = 0;
    E_name2->setFocus();
}

void TForm_kako_tanka::E_name2KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::Up) return;
    key = 0;
    E_name1->setFocus();
}

void TForm_kako_tanka::DBGrid2KeyDown(ui::Component*, int& key, ui::Shift) {
    if (key != ui::Key::Up) return;
    if (listHasLines() && IBQuery1->recNo() > 1) return;
    key = 0;
    E_name2->setFocus();
}

void TForm_kako_tanka::DBGrid2KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    BitBtn1->click();
}

void TForm_kako_tanka::DBGrid2DblClick(ui::Component*) { BitBtn1->click(); }

void TForm_kako_tanka::DBGrid2Enter(ui::Component*) { lookups::installRecordWheel(*DBGrid2); }

void TForm_kako_tanka::CheckBox1Click(ui::Component*) {
    if (flipping_) return;
    flipping_ = true;
    CheckBox2->setChecked(!CheckBox1->checked());
    flipping_ = false;
    search();
}

void TForm_kako_tanka::CheckBox2Click(ui::Component*) {
    if (flipping_) return;
    flipping_ = true;
    CheckBox1->setChecked(!CheckBox2->checked());
    flipping_ = false;
    search();
}
