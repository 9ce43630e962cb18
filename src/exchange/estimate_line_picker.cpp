#include "exchange/estimate_line_picker.h"

#include <stdexcept>

#include "db/database.h"
#include "db/field.h"
#include "exchange/search_form_parts.h"
#include "lookups/pick_list.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_sql.h"
#include "ui/application.h"
#include "ui/error_text.h"
#include "ui/key.h"

namespace {

const ui::Font& kFont = exchange::searchFont();

// Every column of a stored line and the supplier's short name for its S_CD ("" when there is none).
const QString kLineSelect = QStringLiteral(
    "select M.*, (select first 1 T_NAME03 from MAS_SIIRE S where S.T_CD=M.S_CD) as S_NAME "
    "from DAT_MITUMORI_M M");

[[noreturn]] void failedWith(const QString& what, const std::exception& e) {
    throw std::runtime_error((what + QStringLiteral("\n") + ui::errorMessage(e)).toStdString());
}

ui::DbGrid* listGrid(ui::TabSheet* page, const QString& name, db::DataSource* source, bool lines) {
    auto* g = new ui::DbGrid(page, name);
    g->setAlign(ui::Align::Client);
    g->setReadOnly(true);
    g->setOption(ui::GridOption::Editing, false);
    g->setOption(ui::GridOption::RowSelect, true);
    g->setOption(ui::GridOption::AlwaysShowSelection, true);
    if (lines) g->setOption(ui::GridOption::MultiSelect, true);
    g->setDataSource(source);
    return g;
}

void lineColumns(ui::DbGrid& g, bool detail, int amountWidth) {
    if (detail)
        lookups::addColumns(g, {{"NAME01", u"名  称", 250}, {"NAME02", u"摘  要", 275}, {"M_KAZU", u"数  量", 79},
                                {"KIN_02", u"単  価", 130}, {"KIN_04", u"金   額", amountWidth}},
                            true);
    else
        lookups::addColumns(g, {{"NAME01", u"名　称", 250}, {"NAME02", u"摘　要", 275}, {"M_KAZU", u"数  量", 79},
                                {"KIN_02", u"単  価", 130}, {"KIN_04", u"金   額", amountWidth}},
                            true);
    for (int i = 2; i < 5; ++i) g.columns()[i].setAlignment(int(ui::Alignment::Right));
}

void lineFormats(db::Dataset& ds) {
    for (const char* f : {"J_KAZU", "M_KAZU"})
        if (db::Field* field = ds.findField(QString::fromLatin1(f)))
            field->setDisplayFormat(QStringLiteral("#,##0.00;-#,##0.00;#"));
    for (const char* f : {"KIN_01", "KIN_02", "KIN_03", "KIN_04", "KIN_05", "KIN_06"})
        if (db::Field* field = ds.findField(QString::fromLatin1(f))) field->setDisplayFormat(QStringLiteral("#,###"));
}

// The free column takes what the others leave of the list's width but `slack`.
void fillWidth(ui::DbGrid& g, const QString& field, int slack) {
    ui::GridColumn* free = lookups::columnOf(g, field);
    if (!free || g.width() <= 0) return;
    int others = 0;
    for (int i = 0; i < g.columns().count(); ++i)
        if (&g.columns()[i] != free) others += g.columns()[i].width();
    free->setWidth(std::max(60, g.width() - slack - others));
}

bool hasRows(const db::Dataset& ds) { return ds.active() && !ds.isEmpty(); }

db::Value whole(int v) { return db::Value(int64_t(v)); }

// A text of the stored line, null when empty.
db::Value textOrNull(const db::Dataset& ds, const char* field) {
    const QString t = lookups::textOf(ds, QString::fromLatin1(field));
    return t.isEmpty() ? db::Value() : db::Value(t);
}

// A stored number as it is, null when it has none.
db::Value numberOrNull(const db::Dataset& ds, const char* field) {
    const db::Field* f = ds.findField(QString::fromLatin1(field));
    return f && !f->isNull() ? db::Value(f->asFloat()) : db::Value();
}

// The columns a taking hands over; the others of BUSAI_SEL stay null: no level, no subtotal mark, no dates.
const QStringList kTakenColumns{"CNT",    "BL_kubun", "BM_kubun", "BS_kubun", "NAME01", "NAME02",
                                "NAME03", "B_CD",     "TAN",      "J_KAZU",   "M_KAZU", "KIN_01",
                                "KIN_02", "KIN_03",   "KIN_04",   "KAMOKU",   "S_CD",   "S_NAME"};

// The hand-over row of the stored line at the cursor, in the order of kTakenColumns; account items of 990
// and above (the codes of lines priced from their children) arrive empty.
std::vector<db::Value> handOverRow(const db::Dataset& ds, int cnt) {
    const int account = lookups::numberOf(ds, QStringLiteral("KAMOKU"));
    const QString supplier = lookups::textOf(ds, QStringLiteral("S_CD"));
    return {whole(cnt),
            whole(lookups::numberOf(ds, QStringLiteral("BL_KUBUN"))),
            whole(lookups::numberOf(ds, QStringLiteral("BM_KUBUN"))),
            whole(lookups::numberOf(ds, QStringLiteral("BS_KUBUN"))),
            textOrNull(ds, "NAME01"),
            textOrNull(ds, "NAME02"),
            textOrNull(ds, "NAME03"),
            textOrNull(ds, "B_CD"),
            textOrNull(ds, "TAN"),
            numberOrNull(ds, "J_KAZU"),
            numberOrNull(ds, "M_KAZU"),
            numberOrNull(ds, "KIN_01"),
            numberOrNull(ds, "KIN_02"),
            numberOrNull(ds, "KIN_03"),
            numberOrNull(ds, "KIN_04"),
            account < 990 ? whole(account) : db::Value(),
            supplier.isEmpty() ? db::Value() : whole(lookups::wholeNumber(supplier)),
            textOrNull(ds, "S_NAME")};
}

}  // namespace

TForm_mitu_sel::TForm_mitu_sel() {
    setCaption(QStringLiteral(u"見積部材選択"));
    setClientWidth(940);
    setClientHeight(578);
    setPosition(ui::Position::ScreenCenter);
    setBorderIcons(true, false, false);
    setFont(kFont);

    db::Database* sharedDb = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), sharedDb);
    IBTransaction1->setParams({QStringLiteral("concurrency, nowait")});
    const auto query = [&](const char* name, db::DataSource*& source, const char* sourceName) {
        auto* q = hold<db::Query>(QString::fromLatin1(name), sharedDb, IBTransaction1);
        source = hold<db::DataSource>(QString::fromLatin1(sourceName), q);
        source->setAutoEdit(false);
        return q;
    };
    IBQ_itiran = query("IBQ_itiran", DS_itiran, "DS_itiran");
    IBQ_syuukei = query("IBQ_syuukei", DS_syuukei, "DS_syuukei");
    IBQ_utiwake = query("IBQ_utiwake", DS_utiwake, "DS_utiwake");
    IBQ_meisai = query("IBQ_meisai", DS_meisai, "DS_meisai");
    IBQ_itiran->afterOpen = [](db::Dataset& ds) {
        if (db::Field* f = ds.findField(QStringLiteral("E_DATE03"))) f->setDisplayFormat(QStringLiteral("yy/mm/dd"));
        if (db::Field* f = ds.findField(QStringLiteral("KIN_04"))) f->setDisplayFormat(QStringLiteral("#,###"));
    };
    for (db::Query* q : {IBQ_syuukei, IBQ_utiwake, IBQ_meisai}) q->afterOpen = lineFormats;

    ToolBar1 = new ui::ToolBar(this, QStringLiteral("ToolBar1"));
    ToolBar1->setAlign(ui::Align::Top);
    ToolBar1->setHeight(28);
    ToolBar1->setButtonHeight(26);
    const auto tabKey = [&](const char* name, const char16_t* caption) {
        auto* b = new ui::SpeedButton(ToolBar1, QString::fromLatin1(name));
        b->setCaption(QString::fromUtf16(caption));
        b->setBounds(0, 0, 90, 26);
        b->setFlat(false);
        return b;
    };
    SBS_05 = tabKey("SBS_05", u"一　覧");
    SBS_06 = tabKey("SBS_06", u"集計表");
    SBS_07 = tabKey("SBS_07", u"内訳書");
    SBS_08 = tabKey("SBS_08", u"明細書");
    ToolBar2 = new ui::ToolBar(this, QStringLiteral("ToolBar2"));
    ToolBar2->setAlign(ui::Align::Top);
    ToolBar2->setHeight(28);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(101);
    Panel1->setBevelOuter(ui::Bevel::None);
    const ui::ImeMode japanese = ui::ImeMode::Hiragana;
    exchange::addLabel(Panel1, QStringLiteral("Label1"), QStringLiteral(u"見積番号"), 8, 8);
    SaNumEdit1 = exchange::filterEdit(Panel1, QStringLiteral("SaNumEdit1"), 8, 28, 100, ui::ImeMode::Closed);
    exchange::addLabel(Panel1, QStringLiteral("Label2"), QStringLiteral(u"～"), 112, 32);
    SaNumEdit2 = exchange::filterEdit(Panel1, QStringLiteral("SaNumEdit2"), 132, 28, 100, ui::ImeMode::Closed);
    for (ui::Edit* number : {SaNumEdit1, SaNumEdit2}) {
        number->setAlignment(ui::Alignment::Right);
        number->setDigitsOnly(true);
    }
    exchange::addLabel(Panel1, QStringLiteral("Label3"), QStringLiteral(u"工事名称"), 248, 8);
    Edit50 = exchange::filterEdit(Panel1, QStringLiteral("Edit50"), 248, 28, 264, japanese);
    exchange::addLabel(Panel1, QStringLiteral("Label4"), QStringLiteral(u"得意先名"), 520, 8);
    Edit51 = exchange::filterEdit(Panel1, QStringLiteral("Edit51"), 520, 28, 200, japanese);
    exchange::addLabel(Panel1, QStringLiteral("Label5"), QStringLiteral(u"担当者名"), 728, 8);
    Edit52 = exchange::filterEdit(Panel1, QStringLiteral("Edit52"), 728, 28, 150, japanese);

    Button1 = new ui::Button(Panel1, QStringLiteral("Button1"));
    Button1->setCaption(QStringLiteral(u"検索絞込み"));
    Button1->setBounds(8, 64, 120, 28);
    BitBtn1 = new ui::BitButton(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->setCaption(QStringLiteral("OK"));
    BitBtn1->setModalResult(ui::ModalResult::Ok);
    BitBtn1->setBounds(248, 64, 100, 28);
    BitBtn2 = new ui::BitButton(Panel1, QStringLiteral("BitBtn2"));
    BitBtn2->setKind(ui::BitButtonKind::Cancel);
    BitBtn2->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn2->setBounds(356, 64, 110, 28);
    BitBtn3 = new ui::BitButton(Panel1, QStringLiteral("BitBtn3"));
    BitBtn3->setKind(ui::BitButtonKind::All);
    BitBtn3->setCaption(QStringLiteral("ALL(&A)"));
    BitBtn3->setBounds(474, 64, 100, 28);
    int order = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{SaNumEdit1, SaNumEdit2, Edit50, Edit51, Edit52,
                                                             Button1, BitBtn1, BitBtn2, BitBtn3})
        c->setTabOrder(order++);

    PageControl1 = new ui::PageControl(this, QStringLiteral("PageControl1"));
    PageControl1->setAlign(ui::Align::Client);
    PageControl1->setFont(ui::Font(QStringLiteral(u"ＭＳ Ｐゴシック"), 12));
    TabSheet1 = new ui::TabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral(u"一覧表"));
    TabSheet2 = new ui::TabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral(u"集計表"));
    TabSheet3 = new ui::TabSheet(PageControl1, QStringLiteral("TabSheet3"), QStringLiteral(u"内訳書"));
    TabSheet4 = new ui::TabSheet(PageControl1, QStringLiteral("TabSheet4"), QStringLiteral(u"明細書"));
    DBGrid1 = listGrid(TabSheet1, QStringLiteral("DBGrid1"), DS_itiran, false);
    lookups::addColumns(*DBGrid1,
                        {{"M_NO", u"見積番号", 64}, {"E_DATE03", u"見積日付", 80}, {"NAME02", u"工事名称", 250},
                         {"NAME01", u"得意先名", 190}, {"NAME07", u"営業担当", 81}, {"NAME08", u"見積担当", 78},
                         {"KIN_04", u"見積金額", 127}},
                        true);
    DBGrid1->columns()[1].setAlignment(int(ui::Alignment::Center));
    DBGrid1->columns()[6].setAlignment(int(ui::Alignment::Right));
    DBGrid2 = listGrid(TabSheet2, QStringLiteral("DBGrid2"), DS_syuukei, true);
    lineColumns(*DBGrid2, false, 137);
    DBGrid3 = listGrid(TabSheet3, QStringLiteral("DBGrid3"), DS_utiwake, true);
    lineColumns(*DBGrid3, false, 133);
    DBGrid4 = listGrid(TabSheet4, QStringLiteral("DBGrid4"), DS_meisai, true);
    lineColumns(*DBGrid4, true, 133);
    Panel1->setTabOrder(0);
    PageControl1->setTabOrder(1);

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction&) { FormClose(s); };
    Button1->onClick = [this](ui::Component* s) { Button1Click(s); };
    BitBtn1->onClick = [this](ui::Component* s) { BitBtn1Click(s); };
    BitBtn3->onClick = [this](ui::Component* s) { BitBtn3Click(s); };
    SBS_05->onClick = [this](ui::Component*) { PageControl1->setActivePage(TabSheet1); };
    SBS_06->onClick = [this](ui::Component*) { PageControl1->setActivePage(TabSheet2); };
    SBS_07->onClick = [this](ui::Component*) { PageControl1->setActivePage(TabSheet3); };
    SBS_08->onClick = [this](ui::Component*) { PageControl1->setActivePage(TabSheet4); };
    TabSheet1->onShow = [this](ui::Component* s) { TabSheet1Show(s); };
    TabSheet2->onShow = [this](ui::Component* s) { TabSheet2Show(s); };
    TabSheet3->onShow = [this](ui::Component* s) { TabSheet3Show(s); };
    TabSheet4->onShow = [this](ui::Component* s) { TabSheet4Show(s); };
    DBGrid1->onTitleClick = [this](ui::Component* s, ui::GridColumn& c) { DBGrid1TitleClick(s, c); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    DBGrid2->onDblClick = [this](ui::Component* s) { DBGrid2DblClick(s); };
    DBGrid3->onDblClick = [this](ui::Component* s) { DBGrid3DblClick(s); };
    DBGrid4->onDblClick = [this](ui::Component* s) { DBGrid4DblClick(s); };
    DBGrid1->onKeyPress = [this](ui::Component* s, QChar& key) { DBGrid1KeyPress(s, key); };
    for (ui::DbGrid* g : {DBGrid2, DBGrid3, DBGrid4})
        g->onKeyPress = [this](ui::Component* s, QChar& key) { LinesKeyPress(s, key); };
    for (ui::DbGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid4})
        g->onEnter = [this](ui::Component* s) { DBGrid1Enter(s); };
    Edit50->onKeyPress = [this](ui::Component*, QChar& key) {
        if (key == QChar(ui::Key::Return)) Edit51->setFocus();
    };
    Edit51->onKeyPress = [this](ui::Component*, QChar& key) {
        if (key == QChar(ui::Key::Return)) Edit52->setFocus();
    };
    Edit52->onKeyPress = [this](ui::Component* s, QChar& key) { Edit52KeyPress(s, key); };
}

TForm_mitu_sel::~TForm_mitu_sel() {
    if (Form_mitu_sel == this) Form_mitu_sel = nullptr;
}

void TForm_mitu_sel::fitColumns() {
    fillWidth(*DBGrid1, QStringLiteral("NAME02"), 37);
    for (ui::DbGrid* g : {DBGrid2, DBGrid3, DBGrid4}) fillWidth(*g, QStringLiteral("NAME01"), 35);
}

void TForm_mitu_sel::FormShow(ui::Component*) {
    fitColumns();
    for (db::Query* q : {IBQ_itiran, IBQ_syuukei, IBQ_utiwake, IBQ_meisai})
        while (q->controlsDisabled()) q->enableControls();
    DBGrid1Enter(nullptr);
    SaNumEdit1->setFocus();
    PageControl1->setActivePage(TabSheet1);
    // The shared connection made usable; Button1 starts the transaction the lists read in.
    if (db::Database* shared = IBQ_itiran->database())
        lookups::restartTransaction(*shared, *IBTransaction1, true);
    db::Query& out = *DM2->IBQ_touroku2;
    out.close();
    sheets::resetHandOverTable(out);
    ToolBar1->setVisible(true);
    ToolBar2->setVisible(false);
    Button1->click();
}

void TForm_mitu_sel::FormClose(ui::Component*) {
    for (db::Query* q : {IBQ_syuukei, IBQ_utiwake, IBQ_meisai}) q->close();
    IBTransaction1->setActive(false);
}

void TForm_mitu_sel::buildHeaderSearch(const QString& order) {
    IBQ_itiran->close();
    db::SqlLines& sql = IBQ_itiran->sql();
    sql.clear();
    sql.add(QStringLiteral("select M_NO,NAME01,NAME02,NAME07,NAME08,KIN_04,E_DATE01,E_DATE03 from DAT_MITUMORI_H"));
    sql.add(QStringLiteral("where NAME02 is not null and E_DATE04 is null and M_NO between :NO1 and :NO2"));
    // The texts are bound; "%" and "_" typed into a filter still act as wildcards of LIKE.
    const QString like = QStringLiteral(" LIKE CAST(:%1 AS VARCHAR(2000))");
    if (!Edit50->text().isEmpty()) sql.add("and NAME02" + like.arg("K50"));
    if (!Edit51->text().isEmpty()) sql.add("and NAME01" + like.arg("K51"));
    if (!Edit52->text().isEmpty()) sql.add("and (NAME07" + like.arg("K52A") + " or NAME08" + like.arg("K52B") + ")");
    sql.add(order);
    // A number filter that is no number counts 0; an empty one leaves its end of the range open.
    const auto bound = [](const ui::Edit& e, int empty) { return e.text().isEmpty() ? empty : lookups::wholeNumber(e.text()); };
    IBQ_itiran->paramByName(QStringLiteral("NO1")).setInteger(bound(*SaNumEdit1, 1));
    IBQ_itiran->paramByName(QStringLiteral("NO2")).setInteger(bound(*SaNumEdit2, 999999999));
    const auto pattern = [](const ui::Edit& e) { return "%" + e.text() + "%"; };
    if (!Edit50->text().isEmpty()) IBQ_itiran->paramByName(QStringLiteral("K50")).setString(pattern(*Edit50));
    if (!Edit51->text().isEmpty()) IBQ_itiran->paramByName(QStringLiteral("K51")).setString(pattern(*Edit51));
    if (!Edit52->text().isEmpty()) {
        IBQ_itiran->paramByName(QStringLiteral("K52A")).setString(pattern(*Edit52));
        IBQ_itiran->paramByName(QStringLiteral("K52B")).setString(pattern(*Edit52));
    }
}

void TForm_mitu_sel::openHeaders() {
    try {
        IBQ_itiran->open();
    } catch (const std::exception& e) {
        IBQ_itiran->close();
        failedWith(QStringLiteral(u"見積の検索ができませんでした。"), e);
    }
}

void TForm_mitu_sel::Button1Click(ui::Component*) {
    // A new transaction, so the list shows what other workstations registered or deleted meanwhile; it closes
    // the line lists too.
    try {
        IBTransaction1->setActive(false);
        IBTransaction1->setActive(true);
    } catch (const std::exception&) {
        db::Database* shared = IBQ_itiran->database();
        if (!shared) throw;
        try {
            lookups::restartTransaction(*shared, *IBTransaction1, true);
        } catch (const std::exception& e) {
            failedWith(QStringLiteral(u"見積の検索ができませんでした。"), e);
        }
    }
    buildHeaderSearch(QStringLiteral("order by M_NO DESC, E_DATE03 DESC"));
    openHeaders();
}

void TForm_mitu_sel::DBGrid1TitleClick(ui::Component*, ui::GridColumn& column) {
    gEstRefSortDescending = gEstRefSortDescending == 0 ? 1 : 0;
    if (!IBQ_itiran->active()) return;
    buildHeaderSearch("order by " + column.fieldName() + (gEstRefSortDescending == 1 ? " desc" : "") +
                      ",M_NO,E_DATE03");
    openHeaders();
    if (DBGrid1->canFocus()) DBGrid1->setFocus();
}

void TForm_mitu_sel::openLines(db::Query& lines, const QString& levelCondition, const QString& order, int large,
                               int middle) {
    lines.close();
    db::SqlLines& sql = lines.sql();
    sql.clear();
    sql.add(kLineSelect);
    sql.add("where M.E_DATE04 is null and M.M_NO=:M_NO and " + levelCondition);
    sql.add(order);
    lines.paramByName(QStringLiteral("M_NO")).setInteger(lookups::numberOf(*IBQ_itiran, QStringLiteral("M_NO")));
    if (levelCondition.contains(QLatin1String(":L")))
        lines.paramByName(QStringLiteral("L")).setInteger(large);
    if (levelCondition.contains(QLatin1String(":M")))
        lines.paramByName(QStringLiteral("M")).setInteger(middle);
    try {
        lines.open();
    } catch (const std::exception& e) {
        lines.close();
        failedWith(QStringLiteral(u"見積の行を読めませんでした。"), e);
    }
}

namespace {
bool hasEstimate(const db::Query& headers) {
    return headers.active() && !lookups::textOf(headers, QStringLiteral("M_NO")).isEmpty();
}
}  // namespace

void TForm_mitu_sel::TabSheet1Show(ui::Component*) {
    for (db::Query* q : {IBQ_meisai, IBQ_utiwake, IBQ_syuukei}) q->close();
}

void TForm_mitu_sel::TabSheet2Show(ui::Component*) {
    if (!hasEstimate(*IBQ_itiran)) return;
    openLines(*IBQ_syuukei, QStringLiteral("M.M_kubun=0 and M.S_kubun=0"), QStringLiteral("order by M.CNT,M.L_KUBUN"),
              0, 0);
    IBQ_meisai->close();
    IBQ_utiwake->close();
}

void TForm_mitu_sel::TabSheet3Show(ui::Component*) {
    if (!hasEstimate(*IBQ_itiran) || !IBQ_syuukei->active() ||
        lookups::textOf(*IBQ_syuukei, QStringLiteral("L_KUBUN")).isEmpty())
        return;
    openLines(*IBQ_utiwake, QStringLiteral("M.M_kubun>0 and M.S_kubun=0 and M.L_kubun=:L"),
              QStringLiteral("order by M.CNT,M.M_KUBUN"), lookups::numberOf(*IBQ_syuukei, QStringLiteral("L_KUBUN")),
              0);
    IBQ_meisai->close();
}

void TForm_mitu_sel::TabSheet4Show(ui::Component*) {
    if (!hasEstimate(*IBQ_itiran)) return;
    // A closed or empty parent list reads 0, and the list comes out empty.
    openLines(*IBQ_meisai, QStringLiteral("M.S_kubun>0 and M.L_kubun=:L and M.M_kubun=:M"),
              QStringLiteral("order by M.CNT,M.S_KUBUN"), lookups::numberOf(*IBQ_syuukei, QStringLiteral("L_KUBUN")),
              lookups::numberOf(*IBQ_utiwake, QStringLiteral("M_KUBUN")));
}

void TForm_mitu_sel::DBGrid1DblClick(ui::Component*) { PageControl1->setActivePage(TabSheet2); }

void TForm_mitu_sel::DBGrid1KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    PageControl1->setActivePage(TabSheet2);
}

void TForm_mitu_sel::DBGrid2DblClick(ui::Component*) {
    if (!hasRows(*IBQ_syuukei)) return;
    const int account = lookups::numberOf(*IBQ_syuukei, QStringLiteral("KAMOKU"));
    if (account > 900)
        PageControl1->setActivePage(TabSheet3);
    else if (account < 900)
        BitBtn1->click();
}

void TForm_mitu_sel::DBGrid3DblClick(ui::Component*) {
    if (!hasRows(*IBQ_utiwake)) return;
    const int account = lookups::numberOf(*IBQ_utiwake, QStringLiteral("KAMOKU"));
    if (account > 900)
        PageControl1->setActivePage(TabSheet4);
    else if (account < 900)
        BitBtn1->click();
}

void TForm_mitu_sel::DBGrid4DblClick(ui::Component*) {
    if (hasRows(*IBQ_meisai)) BitBtn1->click();
}

void TForm_mitu_sel::LinesKeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    key = QChar();
    BitBtn1->click();
}

void TForm_mitu_sel::Edit52KeyPress(ui::Component*, QChar& key) {
    if (key != QChar(ui::Key::Return)) return;
    Button1->click();
    db::Query& list = *IBQ_itiran;
    bool one = false;
    if (hasRows(list)) {
        list.first();
        list.next();
        one = list.eof();
        list.first();
    }
    if (one) {
        PageControl1->setActivePage(TabSheet2);
        DBGrid2->setFocus();
    } else {
        DBGrid1->setFocus();
    }
}

void TForm_mitu_sel::DBGrid1Enter(ui::Component*) {
    ui::Application* app = ui::Application::instance();
    if (!app) return;
    app->setMessageHook([this](const ui::WheelMessage& m, bool& handled) {
        ui::DbGrid* grids[] = {DBGrid1, DBGrid2, DBGrid3, DBGrid4};
        for (ui::DbGrid* g : grids) {
            if (m.target != g) continue;
            db::Dataset* ds = g->dataset();
            if (ds && ds->active()) m.distance > 0 ? ds->prior() : ds->next();
            handled = true;
        }
    });
}

ui::DbGrid* TForm_mitu_sel::shownLineGrid() const {
    ui::TabSheet* page = PageControl1->activePage();
    if (page == TabSheet2) return DBGrid2;
    if (page == TabSheet3) return DBGrid3;
    if (page == TabSheet4) return DBGrid4;
    return nullptr;
}

void TForm_mitu_sel::BitBtn1Click(ui::Component*) {
    ui::DbGrid* grid = shownLineGrid();
    if (!grid) {
        // On the list: the summary of the estimate at the cursor, and the dialog stays open.
        setModalResult(ui::ModalResult::None);
        PageControl1->setActivePage(TabSheet2);
        return;
    }
    // No line to take (the list closed or empty): nothing reaches the sheet.
    if (lookups::cancelEmptyPick(*this, *grid->dataset())) return;
    take(*grid);
}

void TForm_mitu_sel::take(ui::DbGrid& grid) {
    db::Dataset& list = *grid.dataset();
    db::Query& out = *DM2->IBQ_touroku2;
    out.close();
    try {
        db::AtomicScope scope(*out.transaction());
        sheets::runSql(out, QStringLiteral("delete from BUSAI_SEL"));
        sheets::LineRowWriter writer(out, sheets::kHandOverTable, kTakenColumns);
        ui::BookmarkList& marks = grid.selectedRows();
        if (marks.count() < 2) {
            writer.write(handOverRow(list, 1));
        } else {
            // From the lowest marked row up, so the rows are numbered top to bottom whatever the order of
            // marking; the list is not repainted on the way (on again at the next showing).
            const int n = marks.count();
            list.disableControls();
            for (int i = 0; marks.count() > 0; ++i) {
                const int last = marks.count() - 1;
                list.gotoBookmark(marks.at(last));
                marks.remove(last);
                writer.write(handOverRow(list, n - i));
            }
        }
        sheets::commitOn(out);
        scope.commit();
    } catch (const std::exception& e) {
        // The savepoint took the rows back: BUSAI_SEL is as the showing left it, empty.
        setModalResult(ui::ModalResult::Cancel);
        failedWith(QStringLiteral(u"見積の行を取り込めませんでした。"), e);
    }
}

void TForm_mitu_sel::BitBtn3Click(ui::Component*) {
    ui::DbGrid* grid = shownLineGrid();
    if (!grid) return;  // on the list: closes with the all result, nothing taken
    db::Dataset& list = *grid->dataset();
    if (!hasRows(list)) {
        setModalResult(ui::ModalResult::All);
        return;
    }
    list.disableControls();
    for (list.first(); !list.eof(); list.next()) grid->selectedRows().setCurrentRowSelected(true);
    list.enableControls();
    BitBtn1->click();
}
