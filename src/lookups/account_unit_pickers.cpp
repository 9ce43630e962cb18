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

ui::GridColumn& addColumn(ui::DbGrid& grid, const QString& field, int width) {
    const ui::ColumnsUpdate update(grid);
    ui::GridColumn& c = grid.columns().add();
    c.setFieldName(field);
    c.setWidth(width);
    c.setAlignment(int(ui::Alignment::Center));
    return c;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

Tkamoku_sen::Tkamoku_sen() : ListPicker(QStringLiteral(u"科目選択"), 254, 338) {
    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    db::Transaction* editorTx = lookups::editorTransaction(QStringLiteral("IBTransaction1"));
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared, editorTx);
    IBQuery1->sql().setText(QStringLiteral("select * from LOOK_KAMOKU order by CD"));
    IBQuery2 = hold<db::Query>(QStringLiteral("IBQuery2"), shared, editorTx);
    buildList({300, true, true, true}, ui::Font(QStringLiteral(u"ＭＳ ゴシック"), 16));
    DBGrid1->setOption(ui::GridOption::AlwaysShowSelection, true);
    addColumn(*DBGrid1, QStringLiteral("CD"), 40);
    addColumn(*DBGrid1, QStringLiteral("NAME"), 185).setAlignment(int(ui::Alignment::Left));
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

// ---------------------------------------------------------------------------------------------------------

TForm_tani_sel::TForm_tani_sel() : ListPicker(QStringLiteral(u"単位選択"), 120, 490) {
    openOwnList();
    IBQuery1->sql().add(QStringLiteral("select * from LOOK_TANI"));
    IBQuery1->sql().add(QStringLiteral("order by CD"));
    buildList({452, false, true, true}, ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    DBGrid1->setImeMode(ui::ImeMode::Closed);
    addColumn(*DBGrid1, QStringLiteral("NAME"), 100);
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

