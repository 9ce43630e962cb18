// How the sheet grids look and what their focus, column and mouse events do beyond keys and clicks: dated
// lines coloured, the column's help in the status bar, the lower grids locked under a subtotal line, the
// usage notes hidden, the pages' hide and enter handlers.
#include "db/table.h"
#include "editing/sheet_grid.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"

namespace {

struct ColumnHelp {
    const char16_t* field;
    const char16_t* text;
};

constexpr const char16_t* kCalculatorHelp =
    u"Spaceキー又は、ダブルクリックで電卓ウィンドウが開き計算結果をセットできます。";
constexpr const char16_t* kAccountHelp =
    u"空白Enterキー又は、ダブルクリックで科目ウィンドウが開きマスターから参照セットできます。";

// By the column's field name, compared exactly: the computed 科目 of the combined view is no KAMOKU column
// and shows no help.
const ColumnHelp kColumnHelp[] = {
    {u"NAME01",
     u"空白Enterキー又は、ダブルクリックで工種・部材選択ウィンドウが開きマスターから参照セットできます。"},
    {u"NAME02",
     u"名称・摘要は半角４０文字までの入力が出来ます。摘要が空白の時、名称に４０文字以上入力されたら４１文字以"
     u"降を"
     u"摘要にセットします。"},
    {u"NAME03", u"備考は半角２０文字までの入力が出来ます。"},
    {u"J_KAZU", kCalculatorHelp},
    {u"M_KAZU", kCalculatorHelp},
    {u"KIN_01", kCalculatorHelp},
    {u"KIN_02", kCalculatorHelp},
    {u"TAN", u"空白Enterキー又は、ダブルクリックで単位ウィンドウが開きマスターから参照セットできます。"},
    {u"S_CD",
     u"空白Enterキー又は、ダブルクリックで仕入先ウィンドウが開きマスターから参照セットできます。Deleteボタン"
     u"で解除しま"
     u"す。"},
    {u"KAMOKU", kAccountHelp},
    {u"E_DATE02", u"ダブルクリックで本日日付をセットします。再度ダブルクリックで解除します。"},
    {u"E_DATE03", u"ダブルクリックでカレンダーから日付をセットします。再度ダブルクリックで解除します。"},
};

// Columns whose in-place editor stays open while they are selected.
bool textColumn(const QString& field) {
    for (const char* f : {"NAME01", "NAME02", "NAME03", "TAN"})
        if (field == QLatin1String(f)) return true;
    return false;
}

QString columnHelp(const QString& field) {
    for (const ColumnHelp& h : kColumnHelp)
        if (field == QStringView(h.field)) return QString::fromUtf16(h.text);
    return {};
}

void paintDatedLine(ui::DbGrid& grid, ui::Canvas& canvas, const QRect& rect, int dataCol,
                    ui::GridColumn& column, ui::GridDrawState state) {
    // The fields read the row being drawn, from the rows the table holds.
    if (const db::Dataset* line = grid.dataset()) {
        if (!line->fieldByName("E_DATE03").isNull()) {
            canvas.brush = ui::colors::InactiveCaptionGradient;
            canvas.fontColor = ui::colors::Black;
        } else if (!line->fieldByName("E_DATE02").isNull()) {
            canvas.brush = ui::colors::InfoBackground;
            canvas.fontColor = ui::colors::Black;
        }
    }
    grid.defaultDrawColumnCell(canvas, rect, dataCol, column, state);
}

}  // namespace

void TForm1::DBGrid1DrawColumnCell(ui::Component*, ui::Canvas& canvas, const QRect& rect, int dataCol,
                                   ui::GridColumn& column, ui::GridDrawState state) {
    paintDatedLine(*DBGrid1, canvas, rect, dataCol, column, state);
}

void TForm1::DBGrid2DrawColumnCell(ui::Component*, ui::Canvas& canvas, const QRect& rect, int dataCol,
                                   ui::GridColumn& column, ui::GridDrawState state) {
    paintDatedLine(*DBGrid2, canvas, rect, dataCol, column, state);
}

void TForm1::DBGrid3DrawColumnCell(ui::Component*, ui::Canvas& canvas, const QRect& rect, int dataCol,
                                   ui::GridColumn& column, ui::GridDrawState state) {
    paintDatedLine(*DBGrid3, canvas, rect, dataCol, column, state);
}

void TForm1::DBGrid1ColEnter(ui::Component* sender) {
    auto* grid = ui::componentAs<ui::DbGrid>(sender);
    if (!grid) return;
    if (db::Dataset* t = grid->dataset(); t && t->controlsDisabled()) t->enableControls();
    const QString field = editing::selectedFieldName(*grid);
    if (grid->focused()) StatusBar1->setSimpleText(columnHelp(field));
    if (gWindowsVersion != 10) return;
    grid->setOption(ui::GridOption::AlwaysShowEditor, false);
    if (textColumn(field)) {
        grid->setOption(ui::GridOption::AlwaysShowEditor, true);
        grid->setOption(ui::GridOption::MultiSelect, false);
    }
}

void TForm1::DBE_S_KETAChange(ui::Component*) {
    const bool subtotal = text::toIntDef(DBE_S_KETA->text(), 0) < 0;
    DBGrid2->setReadOnly(subtotal);
    DBGrid3->setReadOnly(subtotal);
}

void TForm1::DBE_S_KETA_2Change(ui::Component*) {
    DBGrid3->setReadOnly(text::toIntDef(DBE_S_KETA_2->text(), 0) < 0);
}

void TForm1::DBGrid1MouseMove(ui::Component*) {
    if (!DM2) return;
    const int level = DM2->screen().shownSheet();
    if (level == 0) return;
    db::Table& t = *DM2->sheetTable(level);
    if (!t.active()) t.open();
}

void TForm1::DBGrid1MouseEnter(ui::Component*) { editing::hideHelpMemos(*this); }

void TForm1::Memo1Enter(ui::Component*) { leaveMemo(Memo1, DBGrid1); }
void TForm1::Memo2Enter(ui::Component*) { leaveMemo(Memo2, DBGrid2); }
void TForm1::Memo3Enter(ui::Component*) { leaveMemo(Memo3, DBGrid3); }

void TForm1::leaveMemo(ui::Memo* memo, ui::DbGrid* grid) {
    if (grid->canFocus()) grid->setFocus();
    memo->hide();
}

void TForm1::TabSheet1Enter(ui::Component*) { gFocusHold = 0; }

void TForm1::TabSheet2Hide(ui::Component*) { Memo1->hide(); }

void TForm1::TabSheet3Hide(ui::Component*) { Memo2->hide(); }

void TForm1::TabSheet4Hide(ui::Component*) {
    for (ui::Memo* m : {Memo1, Memo2, Memo3}) m->setTop(-1000);
    if (auto* rates = ui::componentAs<ui::MenuItem>(findComponent(QStringLiteral("N7"))))
        rates->setEnabled(true);
}
