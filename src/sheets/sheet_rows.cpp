#include "sheets/sheet_rows.h"

#include <exception>

#include "db/query.h"
#include "db/table.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"

namespace sheets {

namespace {

// Lines under a compound parent that has work-type and position codes take four-decimal quantities.
bool fourDecimalParent(const db::Table& parent) {
    return parent.fieldByName("KAMOKU").wholeNumber() == 777 &&
           parent.fieldByName("BM_KUBUN").wholeNumber() > 0 &&
           parent.fieldByName("BS_KUBUN").wholeNumber() > 0;
}

}  // namespace

void storeNewSheetRow(TDM2& dm, int level) {
    gNoRecalc = 1;
    db::Table& t = *dm.sheetTable(level);
    try {
        const int n = static_cast<int>(readNumber(
                          *dm.IBQ_CHK, {"select max(CNT) as CNT from " + sheetTableName(level)}, "CNT")) +
                      1;
        const int m = nextLevelNumber(dm, level);
        const int parentL = dm.IBT_01->fieldByName("L_KUBUN").wholeNumber();
        const int parentM = dm.IBT_02->fieldByName("M_KUBUN").wholeNumber();
        const bool fourDecimals = level == 2   ? fourDecimalParent(*dm.IBT_01)
                                  : level == 3 ? fourDecimalParent(*dm.IBT_02)
                                               : false;
        t.close();
        db::Query& q = *dm.IBQ_touroku2;
        q.close();
        q.sql().clear();
        q.sql().add("Insert into " + sheetTableName(level));
        q.sql().add("(CNT,L_KUBUN,M_KUBUN,S_KUBUN,KU_S_KETA)");
        q.sql().add("values");
        q.sql().add("(:CNT,:L_KUBUN,:M_KUBUN,:S_KUBUN,:KU_S_KETA)");
        q.paramByName("CNT").setInteger(n);
        q.paramByName("L_KUBUN").setInteger(level == 1 ? m : parentL);
        q.paramByName("M_KUBUN").setInteger(level == 1 ? 0 : level == 2 ? m : parentM);
        q.paramByName("S_KUBUN").setInteger(level == 3 ? m : 0);
        if (fourDecimals) q.paramByName("KU_S_KETA").setInteger(4);
        q.execSQL();
        commitOn(q);
        t.disableControls();
        try {
            t.open();
            t.setRecNo(n);
            dm.screen().setSelectedColumn(level, 1);
        } catch (...) {
            t.enableControls();
            throw;
        }
        t.enableControls();
        dm.IBQ_CHK->close();
    } catch (...) {
        // The blank line is not stored: the sheet shown again as it was, and the failure passed on to the
        // error display.
        gNoRecalc = 0;
        if (!t.active()) {
            try {
                t.open();
            } catch (const std::exception&) {
                // The failure passed on below is the one shown; the next take-in reopens the sheet.
            }
        }
        throw;
    }
    gNoRecalc = 0;
}

}  // namespace sheets
