// The largest amount of a line over the whole estimate, before it is registered or written to a file.
#include "common/number_text.h"
#include "editor/form1.h"
#include "sheets/dm2.h"
#include "sheets/line_limit.h"

std::optional<QString> TForm1::estimateFigurePastLimit() {
    db::Query& q = *DM2->IBQ_CHK;
    const sheets::SheetScreen& screen = DM2->screen();
    if (const std::optional<sheets::TableLinePastLimit> line =
            sheets::firstLinePastLimit(q, QStringLiteral("M_2W"), 0, sheets::Judged::AsStored))
        return sheets::lineNamed(line->level, line->name) + QStringLiteral(u"の") +
               sheets::describedPastLimit(screen, line->level, line->past);
    if (const std::optional<sheets::SheetTotalPastLimit> total = sheets::firstSheetTotalPastLimit(q))
        return sheets::describedSheetTotal(screen, *total);
    // The cover's figures as it shows them: what the register stores and the transfer file's cover block
    // holds.
    for (const ui::Edit* e :
         {E_KIN_01, E_KIN_02, E_KIN_00, E_KAZEI_KIN, E_KIN_03, E_KIN_04, E_KIN_05, E_ARARI}) {
        const double v = TextToNumber(e->text());
        if (!withinLargestNumber(v))
            return QStringLiteral(u"表紙の「%1」（%2）").arg(e->fieldLabel(), sheets::figureText(v));
    }
    return std::nullopt;
}
