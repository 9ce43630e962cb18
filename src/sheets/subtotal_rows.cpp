#include "sheets/subtotal_rows.h"

#include <vector>

#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "sheets/dm2.h"
#include "sheets/line_amount.h"
#include "sheets/roll_up.h"
#include "sheets/row_recalc.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_screen.h"
#include "sheets/sheet_sql.h"
#include "sheets/write_back_support.h"

namespace sheets {

const char* const kSubtotalName1 = "----------------------------------------";
const char* const kSubtotalName2 = "------------　小　　計　----------------";

namespace {

struct RowKey {
    int cnt, keta, group;
};

RowKey currentRow(const db::Table& t) {
    return {t.fieldByName("CNT").wholeNumber(), t.fieldByName("KU_S_KETA").wholeNumber(),
            t.fieldByName("G_MODE").wholeNumber()};
}

// The lines above the CNT up to the previous subtotal row take the group number.
void closeGroupAbove(TDM2& dm, const QString& table, int cnt, int group) {
    db::Query& chk = *dm.IBQ_CHK;
    openSql(chk, {"select CNT,KU_S_KETA from " + table + " where CNT<" + sqlInt(cnt) + " order by CNT desc"});
    std::vector<int> members;
    for (; !chk.eof() && chk.fieldByName("KU_S_KETA").wholeNumber() >= 0; chk.next())
        members.push_back(chk.fieldByName("CNT").wholeNumber());
    chk.close();
    for (int c : members)
        runSql(*dm.IBQ_touroku2, {"UPDATE " + table + " set G_MODE=:G", "where CNT=:C"},
               {{"G", int64_t(group)}, {"C", int64_t(c)}});
}

std::pair<double, double> groupSums(TDM2& dm, const QString& table, int group) {
    db::Query& chk = *dm.IBQ_CHK;
    openSql(chk, {"select sum(KIN_03) as KIN_03,sum(KIN_04) as KIN_04 from " + table,
                  "where (KU_S_KETA is null or KU_S_KETA>=0) and G_MODE=" + sqlInt(group)});
    const std::pair<double, double> s{numberOf(chk.fieldByName("KIN_03")),
                                      numberOf(chk.fieldByName("KIN_04"))};
    chk.close();
    return s;
}

}  // namespace

void subtotalRow(TDM2& dm) {
    SheetScreen& screen = dm.screen();
    db::Query& q = *dm.IBQ_touroku2;
    runSql(q, "delete from M_2X");
    commitOn(q);
    gNoRecalc = 1;
    screen.showFunctionKeys();
    const int level = screen.shownSheet();
    if (level >= kSummary && level <= kDetail) {
        gActiveSheet = level;
        db::Table& t = *dm.sheetTable(level);
        if (t.bof()) return;
        gAppendAtEnd = 0;
        if (!t.active()) {
            screen.showFunctionKeys();
            gNoRecalc = 0;
            return;
        }
        // What is typed on the line is stored first, as leaving its cell stores it: the rebuild below reads
        // the sheet table again. A value the table refuses stops the command with the line as typed.
        if (t.state() == db::DatasetState::Edit || t.state() == db::DatasetState::Insert)
            storeCurrentLine(dm, level, [&] {
                t.post();
                gNoRecalc = 0;
                recalcRow(dm);
                gNoRecalc = 1;
            });
        if (t.eof()) gAppendAtEnd = 1;
        const QString table = sheetTableName(level);
        const int saved = t.recNo();
        int cursorCnt = 0;
        try {
            db::AtomicScope scope(*dm.localTransaction());
            const RowKey cur = currentRow(t);
            bool removed = false;
            int removedGroup = 0;
            if (cur.keta < 0) {
                const int last = static_cast<int>(
                    readNumber(*dm.IBQ_CHK, {"select max(CNT) as CNT from " + table}, "CNT"));
                if (last == cur.cnt) {
                    gAppendAtEnd = 1;
                    removedGroup = cur.group;
                }
                removed = true;
                runSql(q, {"delete from " + table, "where G_MODE=" + sqlInt(cur.group),
                           "and KU_S_KETA=" + sqlInt(cur.keta)});
                commitOn(q);
            }
            reopenAt(t, saved);
            if (gAppendAtEnd == 1) {
                t.last();
                t.append();
            }
            gNoRecalc = 1;
            int group = static_cast<int>(readNumber(
                            *dm.IBQ_CHK, {"select max(G_MODE) as G_MODE from " + table}, "G_MODE")) +
                        1;
            const int levelNumber = nextLevelNumber(dm, level);
            const RowKey at = currentRow(t);
            runSql(q, {"delete from " + table, "where (G_MODE is null or G_MODE=0)", "and  KU_S_KETA<0"});
            commitOn(q);
            if (at.group > 0 && !removed) {
                runSql(q, {"delete from " + table, "where KU_S_KETA<0",
                           QStringLiteral(" OR NAME02='%1'").arg(kSubtotalName2)});
                commitOn(q);
                runSql(q, {"UPDATE " + table, "set G_MODE=null"});
                commitOn(q);
            }
            // A subtotal row removed at the end is made again with its number; one inserted right above
            // another subtotal row hands its lines to that one.
            if (gAppendAtEnd == 1 && removed) group = removedGroup;
            const bool intoNext = at.keta < 0 && at.group > 0;
            if (intoNext) group = at.group;
            closeGroupAbove(dm, table, at.cnt, group);
            commitOn(q);
            settleSheetAmounts(dm, level, false);
            const auto [s3, s4] = groupSums(dm, table, group);
            cursorCnt = at.cnt;
            if (intoNext) {
                runSql(q, {"UPDATE " + table + " Set KIN_04=" + sqlNumber(s4) + ",KIN_03=" + sqlNumber(s3),
                           "where KU_S_KETA=-999 and G_MODE=" + sqlInt(group)});
                commitOn(q);
            } else {
                runSql(q, "delete from M_2X");
                runSql(q, "insert into M_2X select * from " + table + " order by CNT");
                runSql(q, "UPDATE M_2X set CNT=CNT+1 where CNT>=" + sqlInt(at.cnt));
                commitOn(q);
                const int large =
                    level == kSummary ? levelNumber : dm.IBT_01->fieldByName("L_KUBUN").wholeNumber();
                const int middle = level == kSummary     ? 0
                                   : level == kBreakdown ? levelNumber
                                                         : dm.IBT_02->fieldByName("M_KUBUN").wholeNumber();
                runSql(
                    q,
                    {"INSERT INTO M_2X",
                     "(L_kubun,M_kubun,S_kubun,NAME01,NAME02,KIN_03,KIN_04,G_MODE,CNT,KU_S_KETA)", "values",
                     "(:L_kubun,:M_kubun,:S_kubun,:NAME01,:NAME02,:KIN_03,:KIN_04,:G_MODE,:CNT,:KU_S_KETA)"},
                    {{"L_kubun", int64_t(large)},
                     {"M_kubun", int64_t(middle)},
                     {"S_kubun", int64_t(level == kDetail ? levelNumber : 0)},
                     {"NAME01", QString::fromUtf8(kSubtotalName1)},
                     {"NAME02", QString::fromUtf8(kSubtotalName2)},
                     {"KIN_03", s3},
                     {"KIN_04", s4},
                     {"G_MODE", double(group)},
                     {"CNT", int64_t(at.cnt)},
                     {"KU_S_KETA", int64_t(-999)}});
                commitOn(q);
                runSql(q, "Delete from " + table);
                runSql(q,
                       "DELETE FROM M_2X where NAME01 is null and NAME02 is null and (KIN_01 is null or "
                       "KIN_01=0) and "
                       "(KIN_02 is null or KIN_02=0) and (M_KAZU is null or M_KAZU=0) and (J_KAZU is null or "
                       "J_KAZU=0) "
                       "and NAME03 is null");
                runSql(q, "insert into " + table + " select * from M_2X order by CNT");
                commitOn(q);
            }
            scope.commit();
        } catch (...) {
            failWriteBack(dm, level, saved, std::current_exception());
        }
        t.close();
        t.open();
        if (gAppendAtEnd == 1)
            t.setRecNo(99999);
        else if (!findLine(t, {{"CNT", cursorCnt}}))
            t.last();
    }
    screen.showFunctionKeys();
    gNoRecalc = 0;
}

}  // namespace sheets
