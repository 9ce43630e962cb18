#include "lookups/sheet_item_pickers.h"

#include "sheets/dm2.h"
#include "ui/key.h"

TSheetItemList::TSheetItemList(const QString& caption, int clientHeight) {
    setCaption(caption);
    setClientWidth(356);
    setClientHeight(clientHeight);
    setBorderIcons(true, false, false);

    // The buttons lie under the list; the keys and the handlers reach them.
    BitBtn1 = new ui::BitButton(this, QStringLiteral("BitBtn1"));
    BitBtn1->setCaption(QStringLiteral("OK"));
    BitBtn1->setModalResult(ui::ModalResult::Ok);
    BitBtn1->setBounds(8, clientHeight - 34, 75, 25);
    BitBtn2 = new ui::BitButton(this, QStringLiteral("BitBtn2"));
    BitBtn2->setKind(ui::BitButtonKind::Cancel);
    BitBtn2->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn2->setBounds(100, clientHeight - 34, 75, 25);

    DBGrid1 = new ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    DBGrid1->setReadOnly(true);
    DBGrid1->setOption(ui::GridOption::Editing, false);
    DBGrid1->setOption(ui::GridOption::Titles, false);
    DBGrid1->setOption(ui::GridOption::Indicator, true);
    DBGrid1->columns().add().setFieldName(QStringLiteral("NAME01"));

    onShow = [this](ui::Component* s) { FormShow(s); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
    DBGrid1->onKeyPress = [this](ui::Component* s, QChar& k) { DBGrid1KeyPress(s, k); };
}

void TSheetItemList::FormShow(ui::Component*) {
    if (!DBGrid1->dataSource()) DBGrid1->setDataSource(sheetSource());
    DBGrid1->columns()[0].setWidth(324);
    DBGrid1->setFocus();
}

void TSheetItemList::DBGrid1DblClick(ui::Component*) { BitBtn1->click(); }

// Enter picks and goes on to the grid.
void TSheetItemList::DBGrid1KeyPress(ui::Component*, QChar& key) {
    if (key == QChar(ui::Key::Return)) BitBtn1->click();
}

TForm_L::TForm_L() : TSheetItemList(QStringLiteral(u"大項目"), 503) {
    DBGrid1->setDataSource(sheetSource());
}

TForm_L::~TForm_L() {
    if (Form_L == this) Form_L = nullptr;
}

db::DataSource* TForm_L::sheetSource() const { return DM2 ? DM2->DS_w1 : nullptr; }

TForm_M::TForm_M() : TSheetItemList(QStringLiteral(u"中項目"), 477) {
    DBGrid1->setDataSource(sheetSource());
}

TForm_M::~TForm_M() {
    if (Form_M == this) Form_M = nullptr;
}

db::DataSource* TForm_M::sheetSource() const { return DM2 ? DM2->DS_w2 : nullptr; }
