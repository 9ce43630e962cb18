#include "lookups/work_type_pickers.h"

#include "editor/globals.h"
#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "ui/key.h"

namespace {

void addColumn(ui::DbGrid& grid, const char* field, const QString& title = {}) {
    const ui::ColumnsUpdate update(grid);
    ui::GridColumn& c = grid.columns().add();
    c.setFieldName(QString::fromLatin1(field));
    if (!title.isEmpty()) c.setTitleCaption(title);
}

void restart(db::Query& list, db::Transaction& tx) {
    if (db::Database* shared = list.database()) lookups::restartTransaction(*shared, tx, false);
}

}  // namespace

namespace lookups {

bool firmKeepsOwnWorkTypes() { return gUserFirm.contains(QStringLiteral(u"鳴海設備")); }

}  // namespace lookups

// ---------------------------------------------------------------------------------------------------------

TForm_kou::TForm_kou() {
    setCaption(QStringLiteral(u"工種選択"));
    setClientWidth(448);
    setClientHeight(497);
    setBorderIcons(true, false, false);
    IBQuery1 = lookups::ownList(*this, IBTransaction1);
    IBQuery1->addField(QStringLiteral("BL_KUBUN"), db::FieldType::Integer);
    IBQuery1->addField(QStringLiteral("BM_KUBUN"), db::FieldType::Integer);
    IBQuery1->addField(QStringLiteral("CD"), db::FieldType::Integer);
    IBQuery1->addField(QStringLiteral("NAME01"), db::FieldType::String, 40);
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(32);
    BitBtn1 = new ui::BitButton(Panel1, QStringLiteral("BitBtn1"));
    BitBtn1->setKind(ui::BitButtonKind::Cancel);
    BitBtn1->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn1->setBounds(174, 4, 80, 25);
    BitBtn3 = new ui::BitButton(Panel1, QStringLiteral("BitBtn3"));
    BitBtn3->setCaption(QStringLiteral("ALL"));
    BitBtn3->setModalResult(ui::ModalResult::Ok);
    BitBtn3->setBounds(267, 4, 80, 25);
    BitBtn2 = new ui::BitButton(Panel1, QStringLiteral("BitBtn2"));
    BitBtn2->setCaption(QStringLiteral("OK"));
    BitBtn2->setModalResult(ui::ModalResult::Ok);
    BitBtn2->setBounds(362, 4, 80, 25);
    DBGrid1 = lookups::listGrid(*this, DataSource1, true);
    DBGrid1->setImeMode(ui::ImeMode::Closed);
    DBGrid1->setOption(ui::GridOption::AlwaysShowSelection, true);
    DBGrid1->setOption(ui::GridOption::MultiSelect, true);
    addColumn(*DBGrid1, "CD");
    addColumn(*DBGrid1, "NAME01");

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    BitBtn2->onClick = [this](ui::Component* s) { BitBtn2Click(s); };
    BitBtn3->onClick = [this](ui::Component* s) { BitBtn3Click(s); };
    DBGrid1->onKeyPress = [this](ui::Component* s, QChar& k) { DBGrid1KeyPress(s, k); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    DBGrid1->onEnter = [this](ui::Component* s) { DBGrid1Enter(s); };
}

TForm_kou::~TForm_kou() {
    if (Form_kou == this) Form_kou = nullptr;
}

void TForm_kou::FormShow(ui::Component*) {
    restart(*IBQuery1, *IBTransaction1);
    setImeMode(ui::ImeMode::Closed);
    lookups::fitCodeAndName(*DBGrid1, QStringLiteral("CD"), 40, QStringLiteral("NAME01"), 22);
    IBQuery1->close();
    IBQuery1->sql().clear();
    if (lookups::firmKeepsOwnWorkTypes())
        IBQuery1->sql().add(QStringLiteral("select BL_KUBUN,BM_KUBUN,BL_KUBUN as CD,NAME01 from MAS_KOUSYU"));
    else
        IBQuery1->sql().add(QStringLiteral(
            "select BL_KUBUN,BM_KUBUN,CAST(BL_KUBUN*100+BM_KUBUN as integer) as CD, NAME01 from MAS_KOUSYU_02"));
    IBQuery1->sql().add(QStringLiteral("order by BL_KUBUN,BM_KUBUN"));
    IBQuery1->open();
    DBGrid1->setFocus();
    lookups::startAtCode(*IBQuery1, QStringLiteral("CD"), gWorkTypeCode);
    lookups::installRecordWheel(*DBGrid1);
}

void TForm_kou::FormClose(ui::Component*, ui::CloseAction&) { IBQuery1->close(); }

void TForm_kou::BitBtn2Click(ui::Component*) {
    if (lookups::cancelEmptyPick(*this, *IBQuery1)) return;
    gWorkTypeLarge = lookups::numberOf(*IBQuery1, QStringLiteral("BL_KUBUN"));
    gWorkTypeMiddle = lookups::numberOf(*IBQuery1, QStringLiteral("BM_KUBUN"));
    gWorkTypeCode = gWorkTypeLarge * 100 + gWorkTypeMiddle;
    gWorkTypeName = lookups::textOf(*IBQuery1, QStringLiteral("NAME01"));
    // The marked rows in list order, or the current row when none is marked.
    gWorkTypePicks.clear();
    ui::BookmarkList& marks = DBGrid1->selectedRows();
    auto take = [this] {
        gWorkTypePicks.push_back({lookups::numberOf(*IBQuery1, QStringLiteral("CD")),
                                  lookups::textOf(*IBQuery1, QStringLiteral("NAME01"))});
    };
    if (marks.count() == 0) take();
    for (int i = 0; i < marks.count(); ++i) {
        db::Dataset::ReadRow row(*IBQuery1, IBQuery1->bookmarkRecNo(marks.at(i)));
        take();
    }
}

void TForm_kou::BitBtn3Click(ui::Component*) {
    IBQuery1->first();
    while (!IBQuery1->eof()) {
        DBGrid1->selectedRows().setCurrentRowSelected(true);
        IBQuery1->next();
    }
    BitBtn2->click();
}

// The Enter key is passed on; nothing reacts to it after the pick.
void TForm_kou::DBGrid1KeyPress(ui::Component*, QChar& key) {
    if (key == QChar(ui::Key::Return)) BitBtn2->click();
}

void TForm_kou::DBGrid1DblClick(ui::Component*) { BitBtn2->click(); }

void TForm_kou::DBGrid1Enter(ui::Component*) { lookups::installRecordWheel(*DBGrid1); }

// ---------------------------------------------------------------------------------------------------------

TForm_koumoku::TForm_koumoku() : ListPicker(QStringLiteral(u"大項目名選択"), 327, 444) {
    setPosition(ui::Position::MainFormCenter);
    openOwnList();
    IBQuery1->addField(QStringLiteral("BL_KUBUN"), db::FieldType::Integer);
    IBQuery1->addField(QStringLiteral("NAME01"), db::FieldType::String, 40);
    buildList({410, true, true, false}, ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    addColumn(*DBGrid1, "BL_KUBUN", QStringLiteral("CD"));
    addColumn(*DBGrid1, "NAME01", QStringLiteral(u"名　　　　称"));
}

TForm_koumoku::~TForm_koumoku() {
    if (Form_koumoku == this) Form_koumoku = nullptr;
}

void TForm_koumoku::FormShow(ui::Component*) {
    lookups::columnOf(*DBGrid1, QStringLiteral("BL_KUBUN"))->setWidth(64);
    restart(*IBQuery1, *IBTransaction1);
    setImeMode(ui::ImeMode::Closed);
    lookups::fitCodeAndName(*DBGrid1, QStringLiteral("BL_KUBUN"), 64, QStringLiteral("NAME01"), 21);
    IBQuery1->close();
    IBQuery1->sql().setText(QStringLiteral("select BL_KUBUN, NAME01 from MAS_KOUSYU_01 order by BL_KUBUN"));
    IBQuery1->open();
    DBGrid1->setFocus();
    lookups::startAtTextCode(*IBQuery1, QStringLiteral("BL_KUBUN"), gLargeCategoryCode);
}

void TForm_koumoku::FormClose(ui::Component*, ui::CloseAction&) {
    IBQuery1->close();
    IBTransaction1->setActive(false);
}

void TForm_koumoku::BitBtn1Click(ui::Component*) {
    if (lookups::cancelEmptyPick(*this, *IBQuery1)) return;
    gLargeCategoryCode = lookups::textOf(*IBQuery1, QStringLiteral("BL_KUBUN"));
    gLargeCategoryName = lookups::textOf(*IBQuery1, QStringLiteral("NAME01"));
}


// ---------------------------------------------------------------------------------------------------------

TForm_M_name::TForm_M_name() : ListPicker(QStringLiteral(u"中項目名選択"), 330, 505) {
    setPosition(ui::Position::MainFormCenter);
    openOwnList();
    IBQuery1->addField(QStringLiteral("BL_KUBUN"), db::FieldType::Integer);
    IBQuery1->addField(QStringLiteral("BM_KUBUN"), db::FieldType::Integer);
    IBQuery1->addField(QStringLiteral("NAME01"), db::FieldType::String, 40);
    buildList({470, true, false, true}, ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    addColumn(*DBGrid1, "BM_KUBUN", QStringLiteral("CD"));
    addColumn(*DBGrid1, "NAME01", QStringLiteral(u"名　　　　称"));
}

TForm_M_name::~TForm_M_name() {
    if (Form_M_name == this) Form_M_name = nullptr;
}

void TForm_M_name::FormShow(ui::Component*) {
    restart(*IBQuery1, *IBTransaction1);
    setImeMode(ui::ImeMode::Closed);
    lookups::fitCodeAndName(*DBGrid1, QStringLiteral("BM_KUBUN"), 64, QStringLiteral("NAME01"), 21);
    lookups::installRecordWheel(*DBGrid1);
    db::Query& q = *IBQuery1;
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select BL_KUBUN,BM_KUBUN,BL_KUBUN*100+BM_KUBUN as CD,NAME01 from MAS_KOUSYU_02"));
    q.sql().add(QStringLiteral("where BL_KUBUN is not null"));
    const bool oneMajor = !gLargeCategoryCode.isEmpty() && gLargeCategoryCode > QStringLiteral("0");
    if (oneMajor) q.sql().add(QStringLiteral("and BL_KUBUN=:BL_KUBUN"));
    q.sql().add(QStringLiteral("order by BL_KUBUN,BM_KUBUN"));
    if (oneMajor) q.paramByName(QStringLiteral("BL_KUBUN")).setValue(db::Value(gLargeCategoryCode));
    q.open();
    DBGrid1->setFocus();
    lookups::startAtTextCode(q, QStringLiteral("BM_KUBUN"), gMiddleCategoryCode);
}

void TForm_M_name::FormClose(ui::Component*, ui::CloseAction&) {
    IBQuery1->close();
    IBTransaction1->setActive(false);
}

void TForm_M_name::BitBtn1Click(ui::Component*) {
    if (lookups::cancelEmptyPick(*this, *IBQuery1)) return;
    gLargeCategoryCode = lookups::textOf(*IBQuery1, QStringLiteral("BL_KUBUN"));
    gMiddleCategoryCode = lookups::textOf(*IBQuery1, QStringLiteral("BM_KUBUN"));
    gMiddleCategoryName = lookups::textOf(*IBQuery1, QStringLiteral("NAME01"));
}
