#include "lookups/list_picker.h"

#include "lookups/pick_list.h"

namespace lookups {

ListPicker::ListPicker(const QString& caption, int clientWidth, int clientHeight) {
    setCaption(caption);
    setClientWidth(clientWidth);
    setClientHeight(clientHeight);
    setBorderIcons(true, false, false);
}

db::Query* ownList(ui::Form& dialog, db::Transaction*& tx) {
    db::Database* shared = editorDatabase(QStringLiteral("IBDatabase1"));
    tx = dialog.hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    tx->setParams({QStringLiteral("concurrency, nowait")});
    return dialog.hold<db::Query>(QStringLiteral("IBQuery1"), shared, tx);
}

ui::DbGrid* listGrid(ui::Form& dialog, db::DataSource* source, bool wholeRows) {
    auto* grid = new ui::DbGrid(&dialog, QStringLiteral("DBGrid1"));
    grid->setAlign(ui::Align::Client);
    grid->setReadOnly(true);
    grid->setOption(ui::GridOption::Editing, false);
    grid->setOption(ui::GridOption::Titles, false);
    grid->setOption(ui::GridOption::Indicator, false);
    grid->setOption(ui::GridOption::RowSelect, wholeRows);
    grid->setDataSource(source);
    return grid;
}

void ListPicker::buildList(const Look& look, const ui::Font& font) {
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    BitBtn1 = new ui::BitButton(this, QStringLiteral("BitBtn1"));
    BitBtn1->setCaption(QStringLiteral("OK"));
    BitBtn1->setModalResult(ui::ModalResult::Ok);
    BitBtn1->setDefault(look.okDefault);
    BitBtn1->setBounds(8, look.buttonTop, 75, 25);
    BitBtn2 = new ui::BitButton(this, QStringLiteral("BitBtn2"));
    BitBtn2->setKind(ui::BitButtonKind::Cancel);
    BitBtn2->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn2->setBounds(100, look.buttonTop, 75, 25);

    DBGrid1 = listGrid(*this, DataSource1, look.wholeRows);
    DBGrid1->setFont(font);

    onShow = [this](ui::Component* s) { FormShow(s); };
    onClose = [this](ui::Component* s, ui::CloseAction& a) { FormClose(s, a); };
    BitBtn1->onClick = [this](ui::Component* s) { BitBtn1Click(s); };
    DBGrid1->onKeyPress = [this](ui::Component* s, QChar& key) { DBGrid1KeyPress(s, key); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    if (look.enterHooked) DBGrid1->onEnter = [this](ui::Component* s) { DBGrid1Enter(s); };
}

void ListPicker::DBGrid1KeyPress(ui::Component*, QChar& key) { pickOnEnter(key, *BitBtn1); }

void ListPicker::DBGrid1DblClick(ui::Component*) { BitBtn1->click(); }

void ListPicker::DBGrid1Enter(ui::Component*) { installRecordWheel(*DBGrid1); }

}  // namespace lookups
