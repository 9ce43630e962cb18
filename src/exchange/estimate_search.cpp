#include "exchange/estimate_search.h"

#include <stdexcept>

#include "db/database.h"
#include "exchange/search_form_parts.h"
#include "db/field.h"
#include "lookups/pick_list.h"
#include "ui/dispatch.h"
#include "ui/key.h"
#include "ui/screen.h"

namespace {

const ui::Font& kFont = exchange::searchFont();

struct Column {
    const char* field;
    const char16_t* title;
    int width;
};
const Column kColumns[] = {{"M_NO", u"見積番号", 84},     {"NAME01", u"請負先名", 199},
                           {"NAME02", u"工事名称", 264},  {"NAME07", u"営業担当", 99},
                           {"NAME08", u"見積担当", 98},   {"E_DATE03", u"見積日付", 83},
                           {"KIN_04", u"税込見積金額", 122}};

// The status filter by the combo box's exact text; any other text lists every status.
QString statusCondition(const QString& status) {
    if (status == u"有効") return QStringLiteral("and (MITU_KU>=0 or MITU_KU is null)");
    if (status == u"営業中") return QStringLiteral("and (MITU_KU=0 or MITU_KU is null)");
    if (status == u"受注") return QStringLiteral("and (MITU_KU=1)");
    if (status == u"無効") return QStringLiteral("and (MITU_KU=-1)");
    if (status == u"請求書") return QStringLiteral("and (MITU_KU=-2)");
    return {};
}

// A search that the database refused, with its reason below the message.
[[noreturn]] void searchFailed(const std::exception& e) {
    throw std::runtime_error(
        (QStringLiteral(u"見積の検索ができませんでした。\n") + ui::errorMessage(e)).toStdString());
}

}  // namespace

TForm_mitu_kensaku::TForm_mitu_kensaku() {
    setCaption(QStringLiteral(u"見積検索"));
    setClientWidth(987);
    setClientHeight(606);
    setPosition(ui::Position::MainFormCenter);
    setBorderIcons(true, false, false);
    setKeyPreview(true);
    setFont(kFont);

    db::Database* sharedDb = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), sharedDb);
    IBTransaction1->setParams({QStringLiteral("concurrency, nowait")});
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), sharedDb, IBTransaction1);
    IBQuery1->afterOpen = [](db::Dataset& ds) {
        if (db::Field* f = ds.findField(QStringLiteral("E_DATE03"))) f->setDisplayFormat(QStringLiteral("yy/mm/dd"));
        if (db::Field* f = ds.findField(QStringLiteral("KIN_04"))) f->setDisplayFormat(QStringLiteral("#,###"));
    };
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(85);
    Panel1->setBevelOuter(ui::Bevel::None);

    const ui::ImeMode japanese = ui::ImeMode::Hiragana;
    exchange::addLabel(Panel1, QStringLiteral("Label1"), QStringLiteral(u"請負先名"), 8, 8);
    E_UKE_NAME = exchange::filterEdit(Panel1, QStringLiteral("E_UKE_NAME"), 8, 26, 200, japanese);
    exchange::addLabel(Panel1, QStringLiteral("Label2"), QStringLiteral(u"工事名称"), 216, 8);
    E_KOUJI_NAME = exchange::filterEdit(Panel1, QStringLiteral("E_KOUJI_NAME"), 216, 26, 264, japanese);
    exchange::addLabel(Panel1, QStringLiteral("Label3"), QStringLiteral(u"見積担当"), 488, 8);
    E_TANTOU_2 = exchange::filterEdit(Panel1, QStringLiteral("E_TANTOU_2"), 488, 26, 120, japanese);
    exchange::addLabel(Panel1, QStringLiteral("Label4"), QStringLiteral(u"営業担当"), 616, 8);
    E_TANTOU_1 = exchange::filterEdit(Panel1, QStringLiteral("E_TANTOU_1"), 616, 26, 120, japanese);
    exchange::addLabel(Panel1, QStringLiteral("Label6"), QStringLiteral(u"見積番号"), 744, 8);
    DBE_K_NO1 = exchange::filterEdit(Panel1, QStringLiteral("DBE_K_NO1"), 744, 26, 96, ui::ImeMode::Closed);
    exchange::addLabel(Panel1, QStringLiteral("Label7"), QStringLiteral(u"～"), 846, 30);
    DBE_K_NO2 = exchange::filterEdit(Panel1, QStringLiteral("DBE_K_NO2"), 866, 26, 96, ui::ImeMode::Closed);
    for (ui::Edit* number : {DBE_K_NO1, DBE_K_NO2}) {
        number->setAlignment(ui::Alignment::Right);
        number->setDigitsOnly(true);
    }

    ComboBox1 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox1"));
    ComboBox1->setBounds(8, 56, 100, 24);
    ComboBox1->setItems({QStringLiteral(u"有効"), QStringLiteral(u"営業中"), QStringLiteral(u"受注"),
                         QStringLiteral(u"無効"), QStringLiteral(u"請求書")});
    ComboBox1->setText(QStringLiteral(u"有効"));
    ComboBox1->setTabStop(false);

    SpeedButton1 = new ui::SpeedButton(Panel1, QStringLiteral("SpeedButton1"));
    SpeedButton1->setCaption(QStringLiteral(u"検索絞込"));
    SpeedButton1->setBounds(116, 55, 100, 26);
    SpeedButton1->setFlat(false);
    SpeedButton7 = new ui::SpeedButton(Panel1, QStringLiteral("SpeedButton7"));
    SpeedButton7->setCaption(QStringLiteral(u"リセット &R"));
    SpeedButton7->setBounds(224, 55, 100, 26);
    SpeedButton7->setFlat(false);
    BitBtn1 = new ui::BitButton(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->setCaption(QStringLiteral("OK"));
    BitBtn1->setModalResult(ui::ModalResult::Ok);
    BitBtn1->setBounds(332, 55, 90, 26);
    BitBtn1->setTabStop(false);
    Label5 = new ui::Label(Panel1, QStringLiteral("Label5"));
    Label5->setCaption(
        QStringLiteral(u"一覧表のタイトルをマウスでクリックするとタイトルの項目でソートできます。"));
    Label5->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 12));
    Label5->setBounds(436, 62, 0, 0);
    Label5->setAutoSize(true);

    DBGrid1 = new ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setReadOnly(true);
    DBGrid1->setOption(ui::GridOption::Editing, false);
    DBGrid1->setOption(ui::GridOption::RowSelect, true);
    DBGrid1->setOption(ui::GridOption::AlwaysShowSelection, true);
    {
        const ui::ColumnsUpdate update(*DBGrid1);
        for (const Column& c : kColumns) {
            ui::GridColumn& col = DBGrid1->columns().add();
            col.setFieldName(QString::fromLatin1(c.field));
            col.setTitleCaption(QString::fromUtf16(c.title));
            col.setTitleAlignment(2);
            col.setWidth(c.width);
        }
    }
    DBGrid1->columns()[5].setAlignment(2);
    DBGrid1->columns()[6].setAlignment(1);
    DBGrid1->setDataSource(DataSource1);

    E_UKE_NAME->setTabOrder(0);
    E_KOUJI_NAME->setTabOrder(1);
    E_TANTOU_2->setTabOrder(2);
    E_TANTOU_1->setTabOrder(3);
    DBE_K_NO1->setTabOrder(4);
    DBE_K_NO2->setTabOrder(5);
    Panel1->setTabOrder(0);
    DBGrid1->setTabOrder(1);

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction&) { FormClose(s); };
    onKeyPress = [this](ui::Component* s, QChar& key) { FormKeyPress(s, key); };
    onKeyDown = [this](ui::Component* s, int& key, ui::Shift shift) { FormKeyDown(s, key, shift); };
    SpeedButton1->onClick = [this](ui::Component* s) { SpeedButton1Click(s); };
    SpeedButton7->onClick = [this](ui::Component* s) { SpeedButton7Click(s); };
    BitBtn1->onClick = [this](ui::Component* s) { BitBtn1Click(s); };
    for (ui::Edit* e : {E_UKE_NAME, E_KOUJI_NAME, E_TANTOU_2, E_TANTOU_1, DBE_K_NO1, DBE_K_NO2})
        e->onExit = [this](ui::Component* s) { E_UKE_NAMEExit(s); };
    DBGrid1->onTitleClick = [this](ui::Component* s, ui::GridColumn& c) { DBGrid1TitleClick(s, c); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    DBGrid1->onEnter = [this](ui::Component* s) { DBGrid1Enter(s); };
    DBGrid1->onExit = [this](ui::Component* s) { DBGrid1Exit(s); };
}

TForm_mitu_kensaku::~TForm_mitu_kensaku() {
    if (Form_mitu_kensaku == this) Form_mitu_kensaku = nullptr;
    // It names one of the dialog's controls.
    gSearchLastFocused = nullptr;
}

void TForm_mitu_kensaku::FormShow(ui::Component*) {
    DBGrid1->columns()[0].setWidth(84);
    if (db::Database* shared = IBQuery1->database()) lookups::restartTransaction(*shared, *IBTransaction1, true);
    ui::Screen::instance().setActiveControlHandler([this] { focus_move(); });
    lookups::installRecordWheel(*DBGrid1);
    gSearchLastFocused = DBE_K_NO1;
    E_UKE_NAME->setFocus();
    SpeedButton1->click();
}

void TForm_mitu_kensaku::FormClose(ui::Component*) {
    IBQuery1->close();
    IBTransaction1->setActive(false);
}

void TForm_mitu_kensaku::buildFilters(const QString& order) {
    IBQuery1->close();
    db::SqlLines& sql = IBQuery1->sql();
    sql.clear();
    sql.add(QStringLiteral("select * from DAT_MITUMORI_H where e_date04 is null"));
    struct TextFilter {
        ui::Edit* edit;
        const char* column;
    };
    const TextFilter texts[] = {
        {E_UKE_NAME, "NAME01"}, {E_KOUJI_NAME, "NAME02"}, {E_TANTOU_1, "NAME07"}, {E_TANTOU_2, "NAME08"}};
    // Each value is bound; "%" and "_" typed into a filter still act as wildcards of LIKE.
    std::vector<std::pair<QString, QString>> patterns;
    for (const TextFilter& f : texts) {
        if (f.edit->text().isEmpty()) continue;
        const QString column = QString::fromLatin1(f.column);
        sql.add("and " + column + " LIKE CAST(:" + column + " AS VARCHAR(2000))");
        patterns.emplace_back(column, "%" + f.edit->text() + "%");
    }
    if (!DBE_K_NO1->text().isEmpty()) sql.add(QStringLiteral("and M_NO>=:NO1"));
    if (!DBE_K_NO2->text().isEmpty()) sql.add(QStringLiteral("and M_NO<=:NO2"));
    const QString status = statusCondition(ComboBox1->text());
    if (!status.isEmpty()) sql.add(status);
    // Values are bound once the text is complete: changing the text unbinds them.
    sql.add(order);
    for (const auto& [name, pattern] : patterns) IBQuery1->paramByName(name).setString(pattern);
    if (!DBE_K_NO1->text().isEmpty())
        IBQuery1->paramByName(QStringLiteral("NO1")).setInteger(lookups::wholeNumber(DBE_K_NO1->text()));
    if (!DBE_K_NO2->text().isEmpty())
        IBQuery1->paramByName(QStringLiteral("NO2")).setInteger(lookups::wholeNumber(DBE_K_NO2->text()));
}

void TForm_mitu_kensaku::openList() {
    try {
        IBQuery1->open();
    } catch (const std::exception& e) {
        searchFailed(e);
    }
}

void TForm_mitu_kensaku::SpeedButton1Click(ui::Component*) {
    // A new transaction, so the list shows what other workstations registered or deleted meanwhile.
    try {
        IBTransaction1->setActive(false);
        IBTransaction1->setActive(true);
    } catch (const std::exception& e) {
        searchFailed(e);
    }
    buildFilters(QStringLiteral("order by M_NO DESC"));
    openList();
}

void TForm_mitu_kensaku::SpeedButton7Click(ui::Component*) {
    for (ui::Edit* e : {E_UKE_NAME, E_KOUJI_NAME, E_TANTOU_1, E_TANTOU_2, DBE_K_NO1, DBE_K_NO2})
        e->setText(QString());
    ComboBox1->setText(QStringLiteral(u"有効"));
    SpeedButton1->click();
}

void TForm_mitu_kensaku::E_UKE_NAMEExit(ui::Component*) { SpeedButton1->click(); }

void TForm_mitu_kensaku::DBGrid1TitleClick(ui::Component*, ui::GridColumn& column) {
    gSearchSortDescending = gSearchSortDescending == 0 ? 1 : 0;
    if (!IBQuery1->active()) return;
    const QString field = column.fieldName();
    buildFilters("order by " + field + (gSearchSortDescending == 0 ? "" : " desc") + ",M_NO,E_DATE03");
    openList();
}

void TForm_mitu_kensaku::BitBtn1Click(ui::Component*) {
    gSearchedEstimateNo = IBQuery1->active() ? lookups::numberOf(*IBQuery1, QStringLiteral("M_NO")) : 0;
}

void TForm_mitu_kensaku::DBGrid1DblClick(ui::Component*) { BitBtn1->click(); }

void TForm_mitu_kensaku::FormKeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return) || DBGrid1->focused() || gSearchEnterJump != 1) return;
    key = QChar();
    Find_jump(true);
}

void TForm_mitu_kensaku::FormKeyDown(ui::Component*, int& key, ui::Shift) {
    if (DBGrid1->focused()) return;
    if (key == ui::Key::Up) {
        key = 0;
        Find_jump(false);
    } else if (key == ui::Key::Down) {
        key = 0;
        Find_jump(true);
    }
}

void TForm_mitu_kensaku::DBGrid1Enter(ui::Component*) { gSearchEnterJump = 0; }

void TForm_mitu_kensaku::DBGrid1Exit(ui::Component*) { gSearchEnterJump = 1; }

void TForm_mitu_kensaku::focus_move() {
    ui::Control* active = activeControl();
    if (active == gSearchLastFocused) return;
    const auto isFilter = [this](const ui::Control* c) {
        return c && (c == E_UKE_NAME || c == E_KOUJI_NAME || c == E_TANTOU_2 || c == E_TANTOU_1 ||
                     c == DBE_K_NO1 || c == DBE_K_NO2);
    };
    if (isFilter(gSearchLastFocused) && gSearchLastFocused->color() == ui::colors::FocusPink)
        gSearchLastFocused->setColor(ui::colors::Window);
    gSearchLastFocused = active;
    if (isFilter(active) && (active->color() == ui::colors::Window || active->color() == ui::colors::White))
        active->setColor(ui::colors::FocusPink);
}

void TForm_mitu_kensaku::Find_jump(bool next) {
    if (ui::Control* c = findNextControl(activeControl(), next)) c->setFocus();
}
