#include "lookups/account_unit_pickers.h"

#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "sheets/sheet_sql.h"
#include "ui/key.h"

namespace {

struct SeedItem {
    int code;
    const char16_t* name;
};
constexpr SeedItem kSeedItems[] = {
    {101, u"材料費"}, {201, u"労務費"}, {301, u"外注費"}, {401, u"経　費"}, {501, u"その他"},
};

// The OK and Cancel buttons lie under the list; the keys, the double-click and code reach them.
void addButtons(ui::Form& f, ui::BitButton*& ok, ui::BitButton*& cancel, int top) {
    ok = new ui::BitButton(&f, QStringLiteral("BitBtn1"));
    ok->setCaption(QStringLiteral("OK"));
    ok->setModalResult(ui::ModalResult::Ok);
    ok->setBounds(8, top, 75, 25);
    cancel = new ui::BitButton(&f, QStringLiteral("BitBtn2"));
    cancel->setKind(ui::BitButtonKind::Cancel);
    cancel->setCaption(QStringLiteral(u"キャンセル"));
    cancel->setBounds(100, top, 75, 25);
}

ui::DbGrid* addList(ui::Form& f, db::DataSource* source, const ui::Font& font) {
    auto* grid = new ui::DbGrid(&f, QStringLiteral("DBGrid1"));
    grid->setAlign(ui::Align::Client);
    grid->setFont(font);
    grid->setReadOnly(true);
    grid->setOption(ui::GridOption::Editing, false);
    grid->setOption(ui::GridOption::Titles, false);
    grid->setOption(ui::GridOption::Indicator, false);
    grid->setOption(ui::GridOption::RowSelect, true);
    grid->setDataSource(source);
    return grid;
}

ui::GridColumn& addColumn(ui::DbGrid& grid, const QString& field, int width) {
    ui::GridColumn& c = grid.columns().add();
    c.setFieldName(field);
    c.setWidth(width);
    c.setAlignment(int(ui::Alignment::Center));
    return c;
}

// Both pickers have the same handlers.
template <class Picker>
void wire(Picker& f) {
    f.onShow = [&f](ui::Component* s) { f.FormShow(s); };
    f.onClose = [&f](ui::Component* s, ui::CloseAction& a) { f.FormClose(s, a); };
    f.BitBtn1->onClick = [&f](ui::Component* s) { f.BitBtn1Click(s); };
    f.DBGrid1->onKeyPress = [&f](ui::Component* s, QChar& key) { f.DBGrid1KeyPress(s, key); };
    f.DBGrid1->onDblClick = [&f](ui::Component* s) { f.DBGrid1DblClick(s); };
    f.DBGrid1->onEnter = [&f](ui::Component* s) { f.DBGrid1Enter(s); };
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

Tkamoku_sen::Tkamoku_sen() {
    setCaption(QStringLiteral(u"科目選択"));
    setClientWidth(254);
    setClientHeight(338);
    setBorderIcons(true, false, false);

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    db::Transaction* editorTx = lookups::editorTransaction(QStringLiteral("IBTransaction1"));
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared, editorTx);
    IBQuery1->sql().setText(QStringLiteral("select * from LOOK_KAMOKU order by CD"));
    IBQuery2 = hold<db::Query>(QStringLiteral("IBQuery2"), shared, editorTx);
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    addButtons(*this, BitBtn1, BitBtn2, 300);
    BitBtn1->setDefault(true);
    DBGrid1 = addList(*this, DataSource1, ui::Font(QStringLiteral(u"ＭＳ ゴシック"), 16));
    DBGrid1->setOption(ui::GridOption::AlwaysShowSelection, true);
    addColumn(*DBGrid1, QStringLiteral("CD"), 40);
    addColumn(*DBGrid1, QStringLiteral("NAME"), 185).setAlignment(int(ui::Alignment::Left));

    wire(*this);
}

Tkamoku_sen::~Tkamoku_sen() {
    if (kamoku_sen == this) kamoku_sen = nullptr;
}

void Tkamoku_sen::FormShow(ui::Component*) {
    ui::Form* main = lookups::editor();
    if (top() < 1 && main) setTop(main->top() + 50);
    lookups::columnOf(*DBGrid1, QStringLiteral("CD"))->setWidth(40);
    if (db::Database* shared = IBQuery1->database())
        lookups::restartTransaction(*shared, *IBQuery1->transaction(), false);
    setImeMode(ui::ImeMode::Closed);
    setWidth(200);
    setWidth(216);
    lookups::fitCodeAndName(*DBGrid1, QStringLiteral("CD"), 40, QStringLiteral("NAME"), 21);

    if (!IBQuery1->active()) IBQuery1->open();
    if (IBQuery1->isEmpty()) {
        IBQuery1->close();
        for (const SeedItem& item : kSeedItems)
            sheets::runSql(*IBQuery2, {"INSERT INTO LOOK_KAMOKU", "(CD,NAME)", "values", "(:CD,:NAME)"},
                           {{"CD", db::Value(int64_t(item.code))}, {"NAME", QString::fromUtf16(item.name)}});
        sheets::commitOn(*IBQuery2);
        IBQuery1->open();
    }
    DBGrid1->setFocus();
    setWidth(200);
    setWidth(216);
    lookups::startAtCode(*IBQuery1, QStringLiteral("CD"), gAccountCode);
    lookups::installRecordWheel(*DBGrid1);
}

void Tkamoku_sen::FormClose(ui::Component*, ui::CloseAction&) { IBQuery1->close(); }

void Tkamoku_sen::BitBtn1Click(ui::Component*) {
    if (lookups::cancelEmptyPick(*this, *IBQuery1)) return;
    gAccountName = lookups::textOf(*IBQuery1, QStringLiteral("NAME"));
    gAccountCode = lookups::numberOf(*IBQuery1, QStringLiteral("CD"));
}

// Every character picks; Enter and Escape have reached the default and cancel buttons before.
void Tkamoku_sen::DBGrid1KeyPress(ui::Component*, QChar&) { BitBtn1->click(); }

void Tkamoku_sen::DBGrid1DblClick(ui::Component*) { BitBtn1->click(); }

void Tkamoku_sen::DBGrid1Enter(ui::Component*) { lookups::installRecordWheel(*DBGrid1); }

// ---------------------------------------------------------------------------------------------------------

TForm_tani_sel::TForm_tani_sel() {
    setCaption(QStringLiteral(u"単位選択"));
    setClientWidth(120);
    setClientHeight(490);
    setBorderIcons(true, false, false);

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    IBTransaction1->setParams({QStringLiteral("concurrency, nowait")});
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared, IBTransaction1);
    IBQuery1->sql().add(QStringLiteral("select * from LOOK_TANI"));
    IBQuery1->sql().add(QStringLiteral("order by CD"));
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    addButtons(*this, BitBtn1, BitBtn2, 452);
    DBGrid1 = addList(*this, DataSource1, ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    DBGrid1->setImeMode(ui::ImeMode::Closed);
    addColumn(*DBGrid1, QStringLiteral("NAME"), 100);

    wire(*this);
}

TForm_tani_sel::~TForm_tani_sel() {
    if (Form_tani_sel == this) Form_tani_sel = nullptr;
}

void TForm_tani_sel::FormShow(ui::Component*) {
    lookups::columnOf(*DBGrid1, QStringLiteral("NAME"))->setWidth(100);
    lookups::keepInsideEditor(*this, false);
    if (db::Database* shared = IBQuery1->database())
        lookups::restartTransaction(*shared, *IBTransaction1, false);
    setImeMode(ui::ImeMode::Closed);
    lookups::columnOf(*DBGrid1, QStringLiteral("NAME"))->setWidth(DBGrid1->width() - 20);
    if (!IBQuery1->active()) IBQuery1->open();
    DBGrid1->setFocus();
    lookups::installRecordWheel(*DBGrid1);
    lookups::startAtCode(*IBQuery1, QStringLiteral("CD"), gUnitCode);
    setWidth(130);
    setWidth(132);
}

void TForm_tani_sel::FormClose(ui::Component*, ui::CloseAction&) {
    // An empty list keeps the row remembered before, as an empty pick keeps every answer.
    if (IBQuery1->active() && !IBQuery1->isEmpty()) gUnitCode = lookups::numberOf(*IBQuery1, QStringLiteral("CD"));
    IBQuery1->close();
    IBTransaction1->setActive(false);
}

void TForm_tani_sel::BitBtn1Click(ui::Component*) {
    if (lookups::cancelEmptyPick(*this, *IBQuery1)) return;
    gUnitName = lookups::textOf(*IBQuery1, QStringLiteral("NAME"));
    gUnitCode = lookups::numberOf(*IBQuery1, QStringLiteral("CD"));
}

void TForm_tani_sel::DBGrid1KeyPress(ui::Component*, QChar& key) { lookups::pickOnEnter(key, *BitBtn1); }

void TForm_tani_sel::DBGrid1DblClick(ui::Component*) { BitBtn1->click(); }

void TForm_tani_sel::DBGrid1Enter(ui::Component*) { lookups::installRecordWheel(*DBGrid1); }
