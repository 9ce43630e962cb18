// The views of the sheet grids: the default layout files written at every start, the F9 switch between the
// estimate, execution and combined views.
#include "editor/views.h"

#include <utility>

#include <QDir>

#include "common/grid_layout_file.h"
#include "common/grid_layout_line.h"
#include "editor/form1.h"
#include "os/ascii.h"
#include "os/line_list.h"
#include "os/path.h"

namespace views {
namespace {

constexpr int32_t kWindowColour = -2147483643;  // the system window colour
constexpr int32_t kGreyColour = 0x00F7F7F7;
// The grey of computed and stamped columns is written in hexadecimal with one leading blank.
const QString kGreyDecimal = QStringLiteral(",   16250871,");
const QString kGreyHex = QStringLiteral(", 0x00F7F7F7,");

struct Column {
    const char16_t* field;
    int width;
    int alignment;
    const char16_t* title;
    int readOnly;
    bool grey;
    int ime;
    int fontSize;
    int rows;
};

// Each view's columns in display order; the last one is KU_TAX.
const Column kEstimateColumns[] = {
    {u"№", 23, 1, u"№", 1, false, 1, 10, 7},
    {u"NAME01", 325, 0, u"名   称", 0, false, 2, 12, 7},
    {u"NAME02", 325, 0, u"摘   要", 0, false, 2, 12, 7},
    {u"M_KAZU", 80, 1, u"数   量", 0, false, 1, 12, 7},
    {u"TAN", 40, 2, u"単位", 0, false, 2, 10, 7},
    {u"KIN_02", 112, 1, u"単 価", 0, false, 1, 12, 7},
    {u"見積金額", 114, 1, u"金 額", 1, false, 1, 12, 7},
    {u"NAME03", 102, 0, u"備考", 0, false, 2, 12, 7},
    {u"E_DATE02", 43, 2, u"確認", 1, true, 1, 12, 7},
    {u"E_DATE03", 43, 2, u"変更", 1, true, 1, 12, 7},
    {u"KU_TAX", 54, 0, u"税区分", 1, false, 1, 12, 7},
};
const Column kCombinedColumns[] = {
    {u"№", 23, 1, u"№", 1, false, 1, 10, 7},
    {u"NAME01", 325, 0, u"名   称", 0, false, 2, 12, 7},
    {u"NAME02", 325, 0, u"摘   要", 0, false, 2, 12, 7},
    {u"M_KAZU", 76, 1, u"数   量", 0, false, 1, 12, 7},
    {u"TAN", 36, 2, u"単位", 0, false, 2, 10, 7},
    {u"KIN_02", 112, 1, u"単 価", 0, false, 1, 12, 7},
    {u"見積金額", 114, 1, u"見積金額", 1, true, 1, 12, 7},
    {u"J_KAZU", 76, 1, u"実行数量", 0, false, 1, 12, 7},
    {u"KIN_01", 112, 1, u"原 価", 0, false, 1, 12, 7},
    {u"実行金額", 114, 1, u"実行予算", 1, true, 1, 12, 7},
    {u"NAME03", 102, 0, u"備考", 0, false, 2, 12, 7},
    {u"粗利益", 102, 1, u"粗利", 1, true, 1, 12, 7},
    {u"利益率", 60, 1, u"利益率", 1, true, 1, 12, 7},
    {u"科目", 40, 2, u"科目", 0, true, 1, 12, 20},
    {u"S_CD", 40, 1, u"ＣＤ", 1, false, 1, 12, 7},
    {u"S_NAME", 120, 0, u"発注先名", 1, true, 1, 12, 20},
    {u"E_DATE02", 43, 2, u"確認", 1, true, 1, 12, 7},
    {u"E_DATE03", 43, 2, u"変更", 1, true, 1, 12, 7},
    {u"KU_TAX", 54, 0, u"税区分", 1, false, 1, 12, 7},
};
const Column kExecutionColumns[] = {
    {u"№", 23, 1, u"№", 1, false, 1, 10, 7},
    {u"NAME01", 325, 0, u"名   称", 0, false, 2, 12, 7},
    {u"NAME02", 325, 0, u"摘   要", 0, false, 2, 12, 7},
    {u"J_KAZU", 80, 1, u"数   量", 0, false, 1, 12, 7},
    {u"TAN", 40, 2, u"単位", 0, false, 2, 10, 7},
    {u"KIN_01", 112, 1, u"原 価", 0, false, 1, 12, 7},
    {u"実行金額", 114, 1, u"実行予算", 1, true, 1, 12, 7},
    {u"NAME03", 102, 0, u"備考", 0, false, 2, 12, 7},
    {u"S_CD", 40, 1, u"ＣＤ", 1, false, 1, 12, 7},
    {u"S_NAME", 120, 0, u"発注先名", 1, true, 1, 12, 20},
    {u"E_DATE02", 43, 2, u"確認", 1, true, 1, 12, 7},
    {u"E_DATE03", 43, 2, u"変更", 1, true, 1, 12, 7},
    {u"KU_TAX", 54, 0, u"税区分", 1, false, 1, 12, 7},
};

QString lineOf(const Column& c) {
    GridLayoutLine l;
    l.fieldName = QString::fromUtf16(c.field);
    l.width = c.width;
    l.alignment = c.alignment;
    l.title = QString::fromUtf16(c.title);
    l.titleAlignment = 2;
    l.readOnly = c.readOnly;
    l.color = c.grey ? kGreyColour : kWindowColour;
    l.imeMode = c.ime;
    l.fontName = QStringLiteral(u"ＭＳ 明朝");
    l.fontSize = c.fontSize;
    l.dropDownRows = c.rows;
    QString text = writeGridLayoutLine(l);
    if (c.grey) text.replace(kGreyDecimal, kGreyHex);
    return text;
}

bool taxColumnWanted(const QString& caption) {
    for (const char* mark : {"X9", "X8", "20", "21"})
        if (caption.contains(QLatin1String(mark))) return true;
    return false;
}

// Makes `name` the only spelling of the file in the current folder: a file of the same name in other letter
// case is renamed to it, further ones removed.
void keepOneSpelling(const QString& name) {
    QDir dir = QDir::current();
    QStringList others;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry != name && os::equalsIgnoringAsciiCase(entry, name)) others << entry;
    if (!dir.exists(name) && !others.isEmpty()) dir.rename(others.takeFirst(), name);
    for (const QString& other : others) dir.remove(other);
}

}  // namespace

QStringList defaultGridLayoutLines(const QString& file, const QString& caption) {
    auto lines = [&](const auto& columns) {
        QStringList out;
        for (const Column& c : columns) out << lineOf(c);
        if (!taxColumnWanted(caption)) out.removeLast();
        return out;
    };
    if (os::equalsIgnoringAsciiCase(file, kCombinedLayout)) return lines(kCombinedColumns);
    if (os::equalsIgnoringAsciiCase(file, kExecutionLayout)) return lines(kExecutionColumns);
    return lines(kEstimateColumns);
}

void writeDefaultGridLayouts(const QString& caption) {
    for (const QString& file : {kEstimateLayout, kCombinedLayout, kExecutionLayout}) {
        keepOneSpelling(file);
        text::LineList(defaultGridLayoutLines(file, caption)).save(file);
    }
}

const QStringList& costFigureNames() {
    static const QStringList names = {
        "Label_13", "Label_14", "Label_15", "Label_16",    "E_KIN_05",     "E_RIEKIRITU", "E_ARARI",
        "Label_02", "Label_03", "Label_04", "E_KIN_JITU1", "E_KIN_ARARI1", "E_KIN_RITU1", "Pane_05",
        "Label_06", "Label_07", "Label_08", "E_KIN_JITU2", "E_KIN_ARARI2", "E_KIN_RITU2", "Panel24",
        "Label_10", "Label_11", "Label_12", "E_KIN_JITU3", "E_KIN_ARARI3", "E_KIN_RITU3", "Panel25"};
    return names;
}

}  // namespace views

void TForm1::setCostFiguresVisible(bool visible) {
    for (const QString& name : views::costFigureNames())
        if (auto* c = ui::componentAs<ui::Control>(findComponent(name))) c->setVisible(visible);
}

void TForm1::loadGridLayouts(const QString& fileName, bool fromDetail) {
    ui::DbGrid* order[] = {DBGrid1, DBGrid2, DBGrid3};
    if (fromDetail) std::swap(order[0], order[2]);
    for (ui::DbGrid* grid : order)
        if (grid) GridLayoutFile(fileName, *grid);
}

void TForm1::storePendingCellText() {
    // A focus move stores the text of the grid it leaves, so only the grid of the sheet page showing can
    // hold text not yet stored.
    const ui::TabSheet* page = PageControl1 ? PageControl1->activePage() : nullptr;
    const std::pair<ui::TabSheet*, ui::DbGrid*> sheets[] = {
        {TabSheet2, DBGrid1}, {TabSheet3, DBGrid2}, {TabSheet4, DBGrid3}};
    for (const auto& [sheet, grid] : sheets)
        if (page && sheet == page && grid) grid->storeEditor();
}

void TForm1::SB09Click(ui::Component*) {
    if (!SB09->enabled()) return;
    storePendingCellText();  // before a caption, a figure or a grid changes
    if (SB09->caption() == views::kCombinedShown) {
        setCostFiguresVisible(false);
        SB09->setCaption(views::kEstimateShown);
        views::gShownView = SB09->caption();
        loadGridLayouts(views::kEstimateLayout, true);
        return;
    }
    setCostFiguresVisible(true);
    if (E_KIN_MITU2) E_KIN_MITU2->setVisible(true);
    if (SB09->caption() == views::kEstimateShown) {
        SB09->setCaption(views::kExecutionShown);
        loadGridLayouts(views::kExecutionLayout, false);
    } else {
        SB09->setCaption(views::kCombinedShown);
        loadGridLayouts(views::kCombinedLayout, true);
    }
    views::gShownView = SB09->caption();
}
