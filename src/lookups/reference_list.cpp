#include "lookups/reference_list.h"

#include <optional>

#include "lookups/lookup_globals.h"
#include "lookups/pick_list.h"
#include "ui/key.h"

TForm_kouzou_sel::TForm_kouzou_sel() {
    setCaption(QStringLiteral(u"参照"));
    setClientWidth(197);
    setClientHeight(272);
    setBorderIcons(true, false, false);

    db::Database* shared = lookups::editorDatabase(QStringLiteral("IBDatabase1"));
    IBTransaction1 = hold<db::Transaction>(QStringLiteral("IBTransaction1"), shared);
    IBTransaction1->setParams({QStringLiteral("concurrency, nowait")});
    IBQuery1 = hold<db::Query>(QStringLiteral("IBQuery1"), shared,
                               lookups::editorTransaction(QStringLiteral("IBTransaction1")));
    DataSource1 = hold<db::DataSource>(QStringLiteral("DataSource1"), IBQuery1);
    DataSource1->setAutoEdit(false);

    // The buttons lie under the list; the keys and the double-click reach them.
    BitBtn2 = new ui::BitButton(this, QStringLiteral("BitBtn2"));
    BitBtn2->setCaption(QStringLiteral("OK"));
    BitBtn2->setModalResult(ui::ModalResult::Ok);
    BitBtn2->setBounds(8, 232, 75, 25);
    BitBtn1 = new ui::BitButton(this, QStringLiteral("BitBtn1"));
    BitBtn1->setKind(ui::BitButtonKind::Cancel);
    BitBtn1->setCaption(QStringLiteral(u"キャンセル"));
    BitBtn1->setBounds(100, 232, 75, 25);

    DBGrid1 = new ui::DbGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setFont(ui::Font(QStringLiteral(u"ＭＳ 明朝"), 16));
    DBGrid1->setReadOnly(true);
    DBGrid1->setOption(ui::GridOption::Editing, false);
    DBGrid1->setOption(ui::GridOption::Titles, false);
    DBGrid1->setOption(ui::GridOption::RowSelect, true);
    {
        const ui::ColumnsUpdate update(*DBGrid1);
        ui::GridColumn& name = DBGrid1->columns().add();
        name.setFieldName(QStringLiteral("NAME"));
        name.setTitleCaption(QStringLiteral(u"名称"));
    }
    DBGrid1->setDataSource(DataSource1);

    onShow = [this](ui::Component* s) { FormShow(s); };
    BitBtn2->onClick = [this](ui::Component* s) { BitBtn2Click(s); };
    DBGrid1->onKeyPress = [this](ui::Component* s, QChar& key) { DBGrid1KeyPress(s, key); };
    DBGrid1->onDblClick = [this](ui::Component* s) { DBGrid1DblClick(s); };
}

TForm_kouzou_sel::~TForm_kouzou_sel() {
    if (Form_kouzou_sel == this) Form_kouzou_sel = nullptr;
}

void TForm_kouzou_sel::FormShow(ui::Component*) {
    // Laid out again at the width the caller set.
    setWidth(width() - 10);
    setWidth(width() + 10);
    setImeMode(ui::ImeMode::Closed);
    if (db::Database* shared = IBQuery1->database())
        lookups::restartTransaction(*shared, *IBTransaction1, true);
    IBQuery1->close();
    IBQuery1->open();
    DBGrid1->setFocus();

    // The count runs one past the rows, as stepping to the end counts.
    int count = 1;
    while (!IBQuery1->eof()) {
        IBQuery1->next();
        ++count;
    }
    const int rows = IBQuery1->recordCount();
    IBQuery1->first();
    DBGrid1->setFocus();

    if (ui::Form* main = lookups::editor()) {
        const int room = main->height() - (top() - main->top());
        setHeight(room < count * 24 + 42 ? room : rows * 24 + 42);
    }
    lookups::keepInsideEditor(*this, true);
    DBGrid1->columns()[0].setWidth(width() - 36);
    setWidth(width() - 10);
    setWidth(width() + 10);
}

void TForm_kouzou_sel::BitBtn2Click(ui::Component*) {
    if (lookups::cancelEmptyPick(*this, *IBQuery1)) return;
    gListPickCode = lookups::numberOf(*IBQuery1, QStringLiteral("CD"));
    gListPickName = lookups::textOf(*IBQuery1, QStringLiteral("NAME"));
}

void TForm_kouzou_sel::DBGrid1KeyPress(ui::Component*, QChar& key) { lookups::pickOnEnter(key, *BitBtn2); }

void TForm_kouzou_sel::DBGrid1DblClick(ui::Component*) { BitBtn2->click(); }

namespace lookups {

void openBranches(db::Query& q, const QString& code) {
    q.close();
    q.sql().clear();
    q.sql().add(QStringLiteral("select * from LOOK_SITEN"));
    const std::optional<int> n = decimalNumber(code);
    const bool fits = n && *n >= -32768 && *n <= 32767;
    if (!code.isEmpty()) q.sql().add(fits ? QStringLiteral("where CD=:CD") : QStringLiteral("where 1=0"));
    q.sql().add(QStringLiteral("order by CD"));
    if (!code.isEmpty() && fits) q.paramByName(QStringLiteral("CD")).setInteger(*n);
    q.open();
}

BranchPick lookUpBranch(TForm_kouzou_sel& list, const QString& code, bool takeOnlyBranch,
                        const std::function<void()>& place) {
    db::Query& q = *list.IBQuery1;
    openBranches(q, code);
    const bool matched = !q.isEmpty();
    if (!matched) {
        place();
        openBranches(q, QString());
        if (q.isEmpty()) {
            q.close();
            return BranchPick::NoBranch;
        }
    }
    q.last();
    const bool single = q.recordCount() == 1;
    q.first();
    if (!code.isEmpty() && single && (matched || takeOnlyBranch)) {
        gListPickCode = numberOf(q, QStringLiteral("CD"));
        gListPickName = textOf(q, QStringLiteral("NAME"));
        return BranchPick::Taken;
    }
    return list.showModal() == ui::ModalResult::Ok ? BranchPick::Picked : BranchPick::Cancelled;
}

}  // namespace lookups
