// F2 on the sheet pages: a stock phrase into an empty name or specification, or work types into an empty
// name, of the current line; else the line goes into edit mode.
#include <vector>

#include "cover/cover_lookups.h"
#include "db/table.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "lookups/lookup_globals.h"
#include "lookups/work_type_pickers.h"
#include "os/numbers.h"
#include "sheets/dm2.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_screen.h"
#include "ui/form.h"

using cover::dialogNamed;
using cover::shownOk;

namespace {

// The line's name, or its specification, written and posted; the line left in edit mode.
void writeName(db::Table& line, const QString& field, const QString& text) {
    line.edit();
    line.fieldByName(field).setString(text);
    line.post();
    line.edit();
}

// Each work type picked into a line of its own, from the current line down; with several picks a new line
// stands open below the last. Between two lines the picks' lines and the open one are made in one step, the
// next line moving down below them, so the picks stay together below the line they started on.
void writeWorkTypes(TDM2& dm, int level, const std::vector<WorkTypePick>& picks) {
    db::Table& line = *dm.sheetTable(level);
    auto write = [&line](const WorkTypePick& pick) {
        line.edit();
        line.fieldByName(QStringLiteral("NAME01")).setString(pick.name);
        line.fieldByName(QStringLiteral("BL_KUBUN")).setInteger(cover::workTypeMajorOf(pick.code));
        line.fieldByName(QStringLiteral("BM_KUBUN")).setInteger(0);
        line.fieldByName(QStringLiteral("TAN")).setString(QStringLiteral(u"式"));
        line.post();
    };
    write(picks.front());
    if (picks.size() == 1) {
        line.edit();
        return;
    }
    const int start = line.recNo();
    line.next();
    const bool between = !line.eof();
    if (between)
        sheets::insertEmptyLines(dm, level, line.fieldByName(QStringLiteral("CNT")).wholeNumber(), start + 1,
                                  static_cast<int>(picks.size()));
    for (std::size_t i = 1; i < picks.size(); ++i) {
        if (!between) line.append();
        write(picks[i]);
        line.next();
    }
    if (!between) line.append();
}

}  // namespace

void TForm1::sheetRowLookup() {
    const ui::TabSheet* page = PageControl1->activePage();
    const int level = page == TabSheet2 ? 1 : page == TabSheet3 ? 2 : 3;
    db::Table& line = *DM2->sheetTable(level);

    if (lookups::firmKeepsOwnWorkTypes()) {
        if (shownOk(dialogNamed("Form_kou"))) writeName(line, QStringLiteral("NAME01"), gWorkTypeName);
        return;
    }

    const QString column = DM2->screen().selectedField(level);
    const bool nameEmpty = line.fieldByName(QStringLiteral("NAME01")).asString().isEmpty();
    const bool specEmpty = line.fieldByName(QStringLiteral("NAME02")).asString().isEmpty();
    gEmptyNameCell = 0;
    if ((!nameEmpty && column == QLatin1String("NAME01")) || (!specEmpty && column == QLatin1String("NAME02")))
        gEmptyNameCell = 1;
    const bool subtotal = text::toIntDef(line.fieldByName(QStringLiteral("KU_S_KETA")).asString(), 0) < 0;
    const QString caption = SB02->caption();

    const bool intoName = nameEmpty && column == QLatin1String("NAME01");
    const bool intoSpec = specEmpty && column == QLatin1String("NAME02");
    if (caption == QStringLiteral(u"メモ参照") && !subtotal && (intoName || intoSpec)) {
        if (shownOk(cover::phraseList(QStringLiteral("102"), left() + 200, top() + 200))) writeName(line, intoName ? QStringLiteral("NAME01") : QStringLiteral("NAME02"), gMemoText);
        return;
    }
    if (caption == QStringLiteral(u"工種参照") && !subtotal && intoName) {
        ui::Form* workTypes = dialogNamed("Form_kou");
        if (workTypes) {
            workTypes->setTop(top() + 80);
            workTypes->setLeft(left() + 300);
        }
        if (shownOk(workTypes)) writeWorkTypes(*DM2, level, gWorkTypePicks);
    } else {
        line.edit();
    }
    showLockState();
}
