// The call-up list: its layout, showing and closing, the search and the title-click sort, the computed
// columns and the take key's two modes.
#include "store/call_up_list.h"

#include "common/dates.h"
#include "common/number_text.h"
#include "editor/globals.h"
#include "lookups/pick_list.h"
#include "os/numbers.h"
#include "store/store_globals.h"
#include "ui/application.h"
#include "ui/key.h"
#include "ui/screen.h"

const QString TForm_MITU_IN::kLoadCaption = QStringLiteral(u" 読　　込 &V");
const QString TForm_MITU_IN::kDeleteCaption = QStringLiteral(u"見積削除");

namespace {

const ui::Font kFormFont(QStringLiteral(u"ＭＳ 明朝"), 16);
constexpr int kEditHeight = 24;
constexpr int kHandCursor = -21;

const QString kStatusAll = QStringLiteral(u"有効");

// The status line of each choice of ComboBox1.
struct StatusLine {
    const char16_t* choice;
    const char* line;
};
const StatusLine kStatusLines[] = {
    {u"有効", "and (MITU_KU>=0 or MITU_KU is null)"},
    {u"営業中", "and (MITU_KU=0 or MITU_KU is null)"},
    {u"受注", "and MITU_KU=1"},
    {u"無効", "and MITU_KU=-1"},
    {u"請求書", "and MITU_KU=-2"},
};

// The status names of MITU_KU, compared as text.
struct StatusName {
    const char* code;
    const char16_t* name;
};
const StatusName kStatusNames[] = {{"0", u"営業中"}, {"1", u"受注"}, {"-1", u"無効"}, {"-2", u"請求書"}};

struct ListColumn {
    const char* field;
    const char16_t* title;
    int width;
    int alignment;  // 0 left, 1 right (amounts), 2 centred
};
const ListColumn kListColumns[] = {
    {"M_NO", u"見積番号", 90, 0},    {"E_DATE03", u"見積日付", 71, 2},    {"NAME01", u"請負先名", 125, 0},
    {"NAME02", u"工事名称", 237, 0}, {"NAME03", u"工事場所", 182, 0},     {"NAME07", u"営業", 61, 0},
    {"NAME08", u"見積", 67, 0},      {"KIN_04", u"税込見積金額", 102, 1}, {"JU_BAN", u"工事番号", 74, 0},
    {"区分名", u"区分", 57, 0},      {"E_DATE02", u"修正日付", 71, 2},    {"E_DATE01", u"発行日", 71, 2},
    {"CD_SITEN", u"支店", 42, 0},
};

// An order column must be one of the list's own: a plain column name.
bool plainColumnName(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!(c.isDigit() || c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    return true;
}

}  // namespace

TForm_MITU_IN::TForm_MITU_IN() {
    setCaption(QStringLiteral(u"見積呼出"));
    setClientWidth(1297);
    setClientHeight(677);
    setPosition(ui::Position::MainFormCenter);
    setBorderIcons(true, false, false);
    setFont(kFormFont);
    setKeyPreview(true);

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    IBTransaction1->setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared, IBTransaction1);
    IBTransactionTake = hold<db::Transaction>(QStringLiteral("IBTransactionTake"), shared);
    IBTransactionTake->setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
    IBQ_take = hold<db::Query>(QStringLiteral("IBQ_take"), shared, IBTransactionTake);
    IBQuery2 = hold<db::Query>(QStringLiteral("IBQuery2"), shared, IBTransactionTake);
    IBQ_trd = hold<db::Query>(QStringLiteral("IBQ_trd"), shared, IBTransactionTake);
    IBDatabase_X = hold<db::Database>(QStringLiteral("IBDatabase_X"));
    IBDatabase_X->setDatabaseName(QStringLiteral("..\\TAKUMO2.FDB"));
    IBTransaction_X = hold<db::Transaction>(QStringLiteral("IBTransaction_X"), IBDatabase_X);
    IBTransaction_X->setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
    IBQuery3 = hold<db::Query>(QStringLiteral("IBQuery3"), IBDatabase_X, IBTransaction_X);
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    // The short name of each line's live supplier.
    IBQuery2->addLookupField(QStringLiteral("S_NAME"), QStringLiteral("S_CD"), *IBQ_trd,
                             QStringLiteral("T_CD"), QStringLiteral("T_NAME03"));

    IBQuery1->addCalculatedField(QStringLiteral("区分名"), db::FieldType::String, 10);
    IBQuery1->addCalculatedField(QStringLiteral("税抜金額"), db::FieldType::Currency, 0,
                                 QStringLiteral("#,###"));
    IBQuery1->addCalculatedField(QStringLiteral("粗利益"), db::FieldType::Currency, 0,
                                 QStringLiteral("#,###"));
    IBQuery1->addCalculatedField(QStringLiteral("利益率"), db::FieldType::Currency, 0,
                                 QStringLiteral("#,##0.00%"));
    // The list's display formats, set on the fields of every opening.
    IBQuery1->afterOpen = [](db::Dataset& ds) {
        for (int i = 1; i <= 6; ++i)
            if (db::Field* f = ds.findField(QStringLiteral("KIN_%1").arg(i, 2, 10, QLatin1Char('0'))))
                f->setDisplayFormat(QStringLiteral("#,###"));
        if (db::Field* f = ds.findField(QStringLiteral("ZEI_RITU")))
            f->setDisplayFormat(QStringLiteral("#.##%"));
        for (int i = 1; i <= 4; ++i)
            if (db::Field* f = ds.findField(QStringLiteral("E_DATE%1").arg(i, 2, 10, QLatin1Char('0'))))
                f->setDisplayFormat(QStringLiteral("yy/mm/dd"));
    };
    IBQuery1->onCalcFields = [this](db::Dataset& ds) { IBQuery1CalcFields(ds); };

    build();
    buildList();
    buildFileColumns();
    wire();
}

TForm_MITU_IN::~TForm_MITU_IN() {
    if (Form_MITU_IN == this) Form_MITU_IN = nullptr;
    // It names one of the list's controls.
    gCallUpLastFocused = nullptr;
}

void TForm_MITU_IN::build() {
    Panel17 = new ui::Panel(this, QStringLiteral("Panel17"));
    Panel17->setAlign(ui::Align::Top);
    Panel17->setHeight(154);
    Panel17->setBevelOuter(ui::Bevel::None);

    auto label = [this](const QString& name, const QString& caption, int left, int top) {
        auto* l = new ui::Label(Panel17, name);
        l->setCaption(caption);
        l->setAutoSize(false);
        l->setBounds(left, top + 3, l->width(), kEditHeight);
        return l;
    };
    auto edit = [this](const QString& name, int left, int top, int width, ui::ImeMode ime) {
        auto* e = new ui::Edit(Panel17, name);
        e->setBounds(left, top, width, kEditHeight);
        e->setImeMode(ime);
        return e;
    };
    // The filter rows in creation (tab) order; each caption is placed beside its field.
    struct FilterPiece {
        enum Kind { Caption, Text, Number, Date } kind;
        const char* name;
        const char16_t* caption;  // of a Caption
        ui::Edit* TForm_MITU_IN::*edit;
        int left, top, width, maxLength;
    };
    using F = FilterPiece;
    static const FilterPiece kFilters[] = {
        {F::Caption, "Label1", u"工事名称", nullptr, 8, 8, 0, 0},
        {F::Text, "E_KOUJI_NAME", nullptr, &TForm_MITU_IN::E_KOUJI_NAME, 84, 8, 300, 0},
        {F::Caption, "Label2", u"請負先名", nullptr, 396, 8, 0, 0},
        {F::Text, "E_TOKUISAKI", nullptr, &TForm_MITU_IN::E_TOKUISAKI, 472, 8, 300, 0},
        {F::Caption, "Label3", u"営業担当", nullptr, 784, 8, 0, 0},
        {F::Text, "E_EIGYOU", nullptr, &TForm_MITU_IN::E_EIGYOU, 860, 8, 160, 0},
        {F::Caption, "Label4", u"見積担当", nullptr, 1032, 8, 0, 0},
        {F::Text, "E_SEKISAN", nullptr, &TForm_MITU_IN::E_SEKISAN, 1108, 8, 160, 0},
        {F::Caption, "Label6", u"見積番号", nullptr, 8, 40, 0, 0},
        {F::Number, "MITU_NO1", nullptr, &TForm_MITU_IN::MITU_NO1, 84, 40, 120, 0},
        {F::Caption, "Label7", u"～", nullptr, 208, 40, 0, 0},
        {F::Number, "MITU_NO2", nullptr, &TForm_MITU_IN::MITU_NO2, 228, 40, 120, 0},
        {F::Caption, "Label8", u"工事場所", nullptr, 396, 40, 0, 0},
        {F::Text, "E_BASYO", nullptr, &TForm_MITU_IN::E_BASYO, 472, 40, 300, 0},
        {F::Caption, "Label9", u"見積日付", nullptr, 8, 72, 0, 0},
        {F::Date, "NEN01", nullptr, &TForm_MITU_IN::NEN01, 84, 72, 52, 4},
        {F::Caption, "Label10", u"年", nullptr, 138, 72, 0, 0},
        {F::Date, "TUKI01", nullptr, &TForm_MITU_IN::TUKI01, 158, 72, 32, 2},
        {F::Caption, "Label11", u"月", nullptr, 192, 72, 0, 0},
        {F::Date, "HI01", nullptr, &TForm_MITU_IN::HI01, 212, 72, 32, 2},
        {F::Caption, "Label12", u"日～", nullptr, 246, 72, 0, 0},
        {F::Date, "NEN02", nullptr, &TForm_MITU_IN::NEN02, 286, 72, 52, 4},
        {F::Caption, "Label13", u"年", nullptr, 340, 72, 0, 0},
        {F::Date, "TUKI02", nullptr, &TForm_MITU_IN::TUKI02, 360, 72, 32, 2},
        {F::Caption, "Label14", u"月", nullptr, 394, 72, 0, 0},
        {F::Date, "HI02", nullptr, &TForm_MITU_IN::HI02, 414, 72, 32, 2},
        {F::Caption, "Label15", u"日", nullptr, 448, 72, 0, 0},
    };
    for (const FilterPiece& p : kFilters) {
        const QString name = QString::fromLatin1(p.name);
        if (p.kind == F::Caption) {
            label(name, QString::fromUtf16(p.caption), p.left, p.top);
            continue;
        }
        ui::Edit* e = edit(name, p.left, p.top, p.width,
                           p.kind == F::Text ? ui::ImeMode::Hiragana : ui::ImeMode::Closed);
        if (p.kind == F::Date) {
            e->setAlignment(ui::Alignment::Center);
            e->setMaxLength(p.maxLength);
        }
        this->*p.edit = e;
    }

    label(QStringLiteral("Label16"), QStringLiteral(u"支店ＣＤ"), 784, 72)->setCursor(kHandCursor);
    E_KUBUN11 = edit(QStringLiteral("E_KUBUN11"), 860, 72, 80, ui::ImeMode::Closed);
    E_KUBUN11->setAlignment(ui::Alignment::Right);
    E_KUBUN11->setDigitsOnly(true);
    E_KUBUN11->setMaxLength(9);
    E_KU_NAME11 = edit(QStringLiteral("E_KU_NAME11"), 944, 72, 324, ui::ImeMode::NoControl);
    E_KU_NAME11->setReadOnly(true);
    E_KU_NAME11->setMaxLength(40);
    E_KU_NAME11->setColor(ui::colors::ButtonFace);
    E_KU_NAME11->setTabStop(false);

    label(QStringLiteral("Label17"), QStringLiteral(u"見積区分"), 784, 40);
    ComboBox1 = new ui::ComboBox(Panel17, QStringLiteral("ComboBox1"));
    ComboBox1->setItems({QStringLiteral(u"有効"), QStringLiteral(u"営業中"), QStringLiteral(u"受注"),
                         QStringLiteral(u"無効"), QStringLiteral(u"請求書")});
    ComboBox1->setText(kStatusAll);
    ComboBox1->setBounds(860, 40, 160, kEditHeight);
    ComboBox1->setTabStop(false);

    auto key = [this](const QString& name, const QString& caption, int left, int width, ui::Color colour) {
        auto* b = new ui::SpeedButton(Panel17, name);
        b->setCaption(caption);
        b->setFlat(false);
        b->setBounds(left, 104, width, 28);
        b->setFontColor(colour);
        return b;
    };
    SpeedButton7 =
        key(QStringLiteral("SpeedButton7"), QStringLiteral(u"リセット &R"), 8, 120, ui::colors::Blue);
    SpeedButton1 =
        key(QStringLiteral("SpeedButton1"), QStringLiteral(u"検索絞込"), 132, 120, ui::colors::Blue);
    SpeedButton8 = key(QStringLiteral("SpeedButton8"), kLoadCaption, 256, 140, ui::colors::Blue);
    SpeedButton12 = key(QStringLiteral("SpeedButton12"), QStringLiteral(u"テンプレートとして読込"), 400, 220,
                        ui::colors::Fuchsia);
    SpeedButton3 =
        key(QStringLiteral("SpeedButton3"), QStringLiteral(u"見積一覧ファイル"), 624, 170, ui::colors::Blue);

    Label5 = new ui::Label(Panel17, QStringLiteral("Label5"));
    Label5->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 13));
    Label5->setFontColor(ui::colors::Blue);
    Label5->setCaption(
        QStringLiteral(u"↓ 一覧表のタイトルをマウスでクリックするとタイトルの項目でソートできます。"));
    Label5->setAutoSize(false);
    Label5->setBounds(8, 138, 640, 16);

    ProgressBar1 = new ui::ProgressBar(Panel17, QStringLiteral("ProgressBar1"));
    ProgressBar1->setBounds(660, 138, 620, 14);
    ProgressBar1->setVisible(false);

    Button1 = new ui::Button(Panel17, QStringLiteral("Button1"));
    Button1->setVisible(false);
    Button1->setTabStop(false);

    SaveDialog1 = new ui::SaveDialog(this, QStringLiteral("SaveDialog1"));
}

void TForm_MITU_IN::buildList() {
    DBGrid10 = new ui::DbGrid(this, QStringLiteral("DBGrid10"));
    DBGrid10->setAlign(ui::Align::Client);
    DBGrid10->setFont(kFormFont);
    DBGrid10->setReadOnly(true);
    DBGrid10->setTabStop(false);
    DBGrid10->setOption(ui::GridOption::Editing, false);
    DBGrid10->setOption(ui::GridOption::RowSelect, true);
    DBGrid10->setOption(ui::GridOption::AlwaysShowSelection, true);
    {
        const ui::ColumnsUpdate update(*DBGrid10);
        for (const ListColumn& c : kListColumns) {
            ui::GridColumn& column = DBGrid10->columns().add();
            column.setFieldName(QString::fromUtf8(c.field));
            column.setTitleCaption(QString::fromUtf16(c.title));
            column.setTitleAlignment(2);
            column.setWidth(c.width);
            column.setAlignment(c.alignment);
        }
    }
    DBGrid10->setDataSource(DataSource1);
}

void TForm_MITU_IN::buildFileColumns() {
    struct FileColumn {
        const char* field;
        const char16_t* title;  // null: the field's own name
    };
    static const FileColumn columns[] = {
        {"M_NO", u"見積番号"},       {"E_DATE03", u"見積日付"}, {"T_CD", u"得意先CD"},
        {"NAME01", u"請負先名"},     {"NAME02", u"工事名称"},   {"NAME03", u"工事場所"},
        {"NAME04", u"見積有効期限"}, {"NAME05", u"備考１"},     {"NAME06", u"備考２"},
        {"NAME07", u"工事担当"},     {"NAME08", u"見積担当"},   {"JU_BAN", u"受注番号"},
        {"KIN_01", u"税抜見積金額"}, {"KIN_02", u"値引金額"},   {"KIN_03", u"消費税額"},
        {"KIN_04", nullptr},         {"KIN_05", u"実行予算"},   {"粗利益", nullptr},
        {"ZEI_RITU", u"消費税率"},   {"MITU_KU", u"区分"},      {"区分名", nullptr},
    };
    DBGrid3 = new ui::DbGrid(this, QStringLiteral("DBGrid3"));
    DBGrid3->setBounds(0, 0, 0, 0);
    DBGrid3->setVisible(false);
    DBGrid3->setReadOnly(true);
    DBGrid3->setTabStop(false);
    {
        const ui::ColumnsUpdate update(*DBGrid3);
        for (const FileColumn& c : columns) {
            ui::GridColumn& column = DBGrid3->columns().add();
            const QString field = QString::fromUtf8(c.field);
            column.setFieldName(field);
            column.setTitleCaption(c.title ? QString::fromUtf16(c.title) : field);
        }
    }
    DBGrid3->setDataSource(DataSource1);
}

void TForm_MITU_IN::wire() {
    using Notify = void (TForm_MITU_IN::*)(ui::Component*);
    auto notify = [this](Notify handler) {
        return [this, handler](ui::Component* s) { (this->*handler)(s); };
    };
    onShow = notify(&TForm_MITU_IN::FormShow);
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    onKeyDown = [this](ui::Component* s, int& key, ui::Shift shift) { FormKeyDown(s, key, shift); };
    onKeyUp = [this](ui::Component* s, int& key, ui::Shift shift) { FormKeyUp(s, key, shift); };
    onKeyPress = [this](ui::Component* s, QChar& key) { FormKeyPress(s, key); };

    SpeedButton1->onClick = notify(&TForm_MITU_IN::SpeedButton1Click);
    SpeedButton7->onClick = notify(&TForm_MITU_IN::SpeedButton7Click);
    SpeedButton8->onClick = notify(&TForm_MITU_IN::SpeedButton8Click);
    SpeedButton12->onClick = notify(&TForm_MITU_IN::SpeedButton12Click);
    SpeedButton3->onClick = notify(&TForm_MITU_IN::SpeedButton3Click);
    Button1->onClick = notify(&TForm_MITU_IN::Button1Click);
    ComboBox1->onChange = notify(&TForm_MITU_IN::ComboBox1Change);
    for (ui::Edit* e : {E_TOKUISAKI, E_EIGYOU, E_SEKISAN, MITU_NO1, MITU_NO2, E_BASYO})
        e->onExit = notify(&TForm_MITU_IN::filterExit);

    DBGrid10->onTitleClick = [this](ui::Component* s, ui::GridColumn& c) { DBGrid10TitleClick(s, c); };
    DBGrid10->onDblClick = notify(&TForm_MITU_IN::DBGrid10DblClick);
    DBGrid10->onKeyPress = [this](ui::Component* s, QChar& key) { DBGrid10KeyPress(s, key); };
    DBGrid10->onEnter = notify(&TForm_MITU_IN::DBGrid10Enter);
    DBGrid10->onExit = notify(&TForm_MITU_IN::DBGrid10Exit);

    TUKI01->onChange = notify(&TForm_MITU_IN::TUKI01Change);
    HI01->onChange = notify(&TForm_MITU_IN::HI01Change);
    TUKI02->onChange = notify(&TForm_MITU_IN::TUKI02Change);
    HI02->onChange = notify(&TForm_MITU_IN::HI02Change);
    E_KUBUN11->onEnter = notify(&TForm_MITU_IN::E_KUBUN11Enter);
    E_KUBUN11->onExit = notify(&TForm_MITU_IN::E_KUBUN11Exit);
    E_KUBUN11->onChange = notify(&TForm_MITU_IN::E_KUBUN11Change);
    E_KUBUN11->onKeyPress = [this](ui::Component* s, QChar& key) { E_KUBUN11KeyPress(s, key); };
    E_KUBUN11->onDblClick = notify(&TForm_MITU_IN::E_KUBUN11DblClick);
}

void TForm_MITU_IN::FormShow(ui::Component*) {
    gCallUpClosed = 0;
    ProgressBar1->setVisible(false);
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    gCallUpLastFocused = E_TOKUISAKI;
    // Leaving the customer filter runs its exit handler, which searches when it holds text.
    E_TOKUISAKI->setFocus();
    E_KOUJI_NAME->setFocus();
    SpeedButton1->click();
    gLoadAsTemplate = 0;
    DBGrid10->columns()[0].setWidth(90);
}

void TForm_MITU_IN::FormClose(ui::Component*, ui::CloseAction&) {
    gCallUpClosed = 1;
    IBTransaction1->setActive(false);
}

void TForm_MITU_IN::addConditions(QStringList& lines, sheets::Bindings& values) {
    // Text filters are bound values inside a LIKE, exactly as typed.
    auto contains = [&](const ui::Edit* e, const char* column, const char* param) {
        if (e->text().isEmpty()) return;
        lines << QStringLiteral("and %1 like :%2").arg(QLatin1String(column), QLatin1String(param));
        values.push_back({QString::fromLatin1(param), u'%' + e->text() + u'%'});
    };
    // Numbers are the program's own decimal texts; a text that is no number reads as 0.
    auto bound = [&](const ui::Edit* e, const char* line) {
        if (!e->text().isEmpty())
            lines << QString::fromLatin1(line) + QString::number(text::toIntDef(e->text(), 0));
    };
    // A bound whose edits make no date adds nothing.
    auto dateBound = [&](ui::Edit* y, ui::Edit* m, ui::Edit* d, const char* line) {
        if (y->text().isEmpty() || m->text().isEmpty() || d->text().isEmpty()) return;
        const double date = ReadDateFromEdits(*y, *m, *d);
        if (date >= 1) lines << QString::fromLatin1(line) + DateToSqlText(date, 1);
    };

    contains(E_KOUJI_NAME, "NAME02", "KOUJI_NAME");
    contains(E_TOKUISAKI, "NAME01", "TOKUISAKI");
    contains(E_EIGYOU, "NAME07", "EIGYOU");
    contains(E_SEKISAN, "NAME08", "SEKISAN");
    bound(MITU_NO1, "and M_NO >=");
    bound(MITU_NO2, "and M_NO <=");
    contains(E_BASYO, "NAME03", "BASYO");
    const int branch = text::toIntDef(E_KUBUN11->text(), 0);
    if (branch > 0) lines << QStringLiteral("and CD_SITEN=") + QString::number(branch);
    for (const StatusLine& s : kStatusLines)
        if (ComboBox1->text() == QString::fromUtf16(s.choice)) lines << QString::fromLatin1(s.line);
    dateBound(NEN01, TUKI01, HI01, "and E_DATE03>=");
    dateBound(NEN02, TUKI02, HI02, "and E_DATE03<=");
}

void TForm_MITU_IN::openList(const QStringList& lines, const sheets::Bindings& values) {
    IBQuery1->close();
    IBQuery1->sql().clear();
    for (const QString& line : lines) IBQuery1->sql().add(line);
    for (const auto& [name, value] : values) IBQuery1->paramByName(name).setValue(value);
    IBQuery1->open();
}

void TForm_MITU_IN::SpeedButton1Click(ui::Component*) {
    gLoadAsTemplate = 0;
    // A fresh view, so the list shows what other workstations committed; one reconnect when that fails.
    if (db::Database* shared = IBQuery1->database())
        sheets::restartSharedTransaction(*shared, *IBTransaction1);
    QStringList lines{QStringLiteral("select * from DAT_MITUMORI_H where E_DATE04 is null")};
    sheets::Bindings values;
    addConditions(lines, values);
    lines << QStringLiteral("order by M_NO desc");
    openList(lines, values);
}

void TForm_MITU_IN::SpeedButton7Click(ui::Component*) {
    for (ui::Edit* e : {E_KU_NAME11, E_KUBUN11, E_KOUJI_NAME, E_TOKUISAKI, E_EIGYOU, E_SEKISAN, MITU_NO1,
                        MITU_NO2, E_BASYO})
        e->setText(QString());
    ComboBox1->setText(kStatusAll);
    SpeedButton1->click();
    E_KOUJI_NAME->setFocus();
}

void TForm_MITU_IN::ComboBox1Change(ui::Component*) { SpeedButton1->click(); }

void TForm_MITU_IN::filterExit(ui::Component* sender) {
    auto* e = dynamic_cast<ui::Edit*>(sender);
    if (e && !e->text().isEmpty()) SpeedButton1->click();
}

void TForm_MITU_IN::DBGrid10TitleClick(ui::Component*, ui::GridColumn& column) {
    gCallUpSortDesc = gCallUpSortDesc == 0 ? 1 : 0;
    if (!IBQuery1->active()) return;
    const QString field = column.fieldName();
    const bool desc = gCallUpSortDesc == 1;
    QString order;
    if (field == QStringLiteral("区分名"))
        order = desc ? QStringLiteral("order by MITU_KU desc,E_DATE03 desc")
                     : QStringLiteral("order by MITU_KU,E_DATE03");
    else if (plainColumnName(field))
        order = QStringLiteral("order by ") + field + (desc ? QStringLiteral(" desc") : QString()) +
                QStringLiteral(",M_NO,E_DATE03");
    else
        return;
    QStringList lines{QStringLiteral("select * from DAT_MITUMORI_H"),
                      QStringLiteral("where E_DATE04 is null")};
    sheets::Bindings values;
    addConditions(lines, values);
    lines << order;
    try {
        openList(lines, values);
    } catch (const std::exception& e) {
        // The list stays closed until the next search; the user is told why it is empty.
        if (ui::Application* app = ui::Application::instance()) app->showException(e);
        return;
    }
    DBGrid10->setFocus();
}

void TForm_MITU_IN::DBGrid10DblClick(ui::Component*) { SpeedButton8->click(); }

void TForm_MITU_IN::DBGrid10KeyPress(ui::Component*, QChar& key) {
    if (key == QChar(ui::Key::Return)) SpeedButton8->click();
}

void TForm_MITU_IN::FormKeyDown(ui::Component*, int& key, ui::Shift) {
    if (key == ui::Key::ShiftKey && gDeleteAllowed == 1) {
        SpeedButton8->setCaption(kDeleteCaption);
        SpeedButton8->setFontColor(ui::colors::Red);
    }
}

void TForm_MITU_IN::FormKeyUp(ui::Component*, int&, ui::Shift) {
    SpeedButton8->setCaption(kLoadCaption);
    SpeedButton8->setFontColor(ui::colors::Blue);
}

void TForm_MITU_IN::IBQuery1CalcFields(db::Dataset& ds) {
    const QString status = ds.fieldByName(QStringLiteral("MITU_KU")).asString();
    for (const StatusName& s : kStatusNames)
        if (status == QLatin1String(s.code))
            ds.fieldByName(QStringLiteral("区分名")).setString(QString::fromUtf16(s.name));
    auto amount = [&ds](const char* field) {
        return TextToNumber(ds.fieldByName(QString::fromLatin1(field)).asString());
    };
    const double net = amount("KIN_01") - amount("KIN_02");
    const double profit = net - amount("KIN_05");
    ds.fieldByName(QStringLiteral("税抜金額")).setFloat(net);
    ds.fieldByName(QStringLiteral("粗利益")).setFloat(profit);
    if (profit > 0 && net > 0) ds.fieldByName(QStringLiteral("利益率")).setFloat(profit / net * 100);
}
