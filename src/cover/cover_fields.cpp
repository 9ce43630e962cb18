// Entering and leaving the cover's edits: Enter handed to the edit, the shared database's view renewed, and
// the 32 text fields kept on one line within their printed widths; the names mirrored on the sheet pages.
#include "editor/form1.h"
#include "editor/globals.h"
#include "sheets/sheet_sql.h"
#include "ui/measure.h"

namespace {

constexpr int kWideLimit = 500;  // customer, construction name and place
constexpr int kLimit = 400;

}  // namespace

std::vector<ui::Edit*> TForm1::coverTextFields() const {
    return {E_TOKUISAKI_NAME, E_KOUJI_NAME, E_KOUJI_BASYO, E_YUKOUKIGEN, E_BIKOU1,  E_BIKOU2,  E_EIGYOU,
            E_SEKISAN,        E_BIKOU3,     E_BIKOU4,      E_BIKOU5,     E_BIKOU6,  E_BIKOU7,  E_BIKOU8,
            E_BIKOU9,         E_BIKOU10,    E_BIKOU11,     E_BIKOU12,    E_BIKOU13, E_BIKOU14, E_BIKOU15,
            E_BIKOU16,        E_BIKOU17,    E_BIKOU18,     E_BIKOU19,    E_BIKOU20, E_BIKOU21, E_BIKOU22,
            E_BIKOU23,        E_BIKOU24,    E_BIKOU25,     E_BIKOU26};
}

void TForm1::E_TOKUISAKI_NAMEEnter(ui::Component*) {
    gEnterMoves = 0;
    // Only a view that is open is renewed: an inactive transaction starts afresh at its next use anyway,
    // and a field entry never connects a database the editor has not opened or has closed on the way out.
    if (!IBDatabase1->connected() || !IBTransaction1->active()) return;
    sheets::restartSharedTransaction(*IBDatabase1, *IBTransaction1);
}

void TForm1::E_TOKUISAKI_NAMEExit(ui::Component*) {
    gEnterMoves = 1;
    const std::vector<ui::Edit*> fields = coverTextFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->setText(ui::measure::fitToWidth(fields[i]->text(), L_MOJI->font(), i < 3 ? kWideLimit : kLimit));
}

void TForm1::E_TOKUISAKI_NAMEChange(ui::Component*) {
    for (ui::Edit* header : {E_TOKUISAKI_NAME2, E_TOKUISAKI_NAME3, E_TOKUISAKI_NAME4})
        if (header) header->setText(E_TOKUISAKI_NAME->text());
}

void TForm1::E_KOUJI_NAMEChange(ui::Component*) {
    for (ui::Edit* header : {E_KOUJI_NAME2, E_KOUJI_NAME3, E_KOUJI_NAME4})
        if (header) header->setText(E_KOUJI_NAME->text());
}
