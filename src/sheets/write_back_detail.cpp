#include <stdexcept>

#include "common/number_text.h"
#include "db/database.h"
#include "db/error.h"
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
#include "sheets/take_in.h"
#include "sheets/write_back.h"
#include "sheets/write_back_support.h"

namespace sheets {

namespace {

// The statements of the detail write-back; the breakdown line it writes back under is bound.
const QStringList kDetailHasContent{
    "select first 1 * from M_2W3 where NAME01 is not null or NAME02 is not null or "
    "(KIN_03<>0 or KIN_04<>0) or (M_KAZU<>0) or (J_KAZU<>0)"};
const QString kBreakdownLine = QStringLiteral("L_kubun=:L AND M_KUBUN=:M AND S_kubun=0");
const QStringList kAccountsCleared{"UPDATE M_2W set KAMOKU=null WHERE " + kBreakdownLine + " and KAMOKU>998"};
const QStringList kBreakdownLineMarked{"UPDATE M_2W set KAMOKU=9998 WHERE " + kBreakdownLine +
                                       " and KAMOKU<>777 and KAMOKU<>9998"};
const QString kOwnLines = QStringLiteral("L_kubun=:L AND M_KUBUN=:M AND S_kubun>0");
const QStringList kOwnLinesDeleted{"delete from M_2W where " + kOwnLines};

struct ParentKeys {
    int large, largeWork, middle, middleWork;
};

// The breakdown line the detail sheet is written back under: the current lines of the summary and breakdown
// sheets.
ParentKeys parentKeysOf(const db::Table& summary, const db::Table& breakdown) {
    return {summary.fieldByName("L_KUBUN").wholeNumber(), summary.fieldByName("BL_KUBUN").wholeNumber(),
            breakdown.fieldByName("M_KUBUN").wholeNumber(), breakdown.fieldByName("BM_KUBUN").wholeNumber()};
}

Bindings lineKeys(const ParentKeys& keys) {
    return {{"L", int64_t(keys.large)}, {"M", int64_t(keys.middle)}};
}

// Every line of the sheet takes the breakdown line's numbers (its work-type codes where it has them), its
// place plus one as S_KUBUN and no account mark above 990; a line without a place takes 9999 as its numbers.
// Only the lines that do not hold these yet are written, each once.
QStringList sheetStampedSql() {
    const QString unplaced = QStringLiteral("(CNT=0 or CNT is null)");
    Stamp stamp("M_2W3");
    stamp.set("L_kubun", "CAST(:L AS INTEGER)");
    stamp.set("M_KUBUN", "CAST(:M AS INTEGER)");
    stamp.set("BL_KUBUN", "CASE WHEN :BL>0 THEN CAST(:BL AS INTEGER) ELSE BL_KUBUN END");
    stamp.set("BM_KUBUN", "CASE WHEN :BM>0 THEN CAST(:BM AS INTEGER) ELSE BM_KUBUN END");
    stamp.set("KAMOKU", "CASE WHEN KAMOKU>990 THEN 0 ELSE KAMOKU END");
    stamp.set("S_KUBUN", "CASE WHEN " + unplaced + " THEN 9999 ELSE CNT+1 END");
    stamp.set("BS_kubun", "CASE WHEN " + unplaced + " THEN 9999 ELSE BS_kubun END");
    return stamp.sql();
}

// A detail line copied into M_2W at its place under the breakdown line; every line of a tax-exempt breakdown
// line is exempt.
Bindings detailLine(const db::Dataset& t, const ParentKeys& keys, bool taxExempt, int n) {
    Bindings b = storedLineValues(t, kDetail);
    if (taxExempt)
        for (auto& [name, value] : b)
            if (name == QLatin1String("KU_TAX")) value = int64_t(2);
    b.insert(b.end(), {{"CNT", int64_t(n)},
                       {"S_kubun", int64_t(n)},
                       {"L_kubun", int64_t(keys.large)},
                       {"M_kubun", int64_t(keys.middle)},
                       {"BL_kubun", int64_t(keys.largeWork)},
                       {"BM_kubun", int64_t(keys.middleWork)}});
    return b;
}

}  // namespace

bool writeBackDetail(TDM2& dm) {
    if (gFocusHold == 1) return false;
    SheetScreen& screen = dm.screen();
    db::Table& summary = *dm.IBT_01;
    db::Table& breakdown = *dm.IBT_02;
    db::Table& detail = *dm.IBT_03;

    try {
        ensureLocalConnection(dm);
        if (!detail.active()) {
            detail.open();
            // Closed and empty, the sheet names no parent to write it under.
            if (detail.isEmpty()) return false;
            summary.close();
            takeInSummary(dm);
            summary.open();
            const int large = detail.fieldByName("L_KUBUN").wholeNumber();
            const int middle = detail.fieldByName("M_KUBUN").wholeNumber();
            // Without its parent lines the sheet is written under no other line: lines with content are
            // refused, a sheet without any writes nothing.
            auto parentMissing = [&] {
                if (!sheetHasContent(dm, kDetail)) return true;
                throw std::runtime_error(missingParentMessage(kDetail).toStdString());
            };
            if (!findLine(summary, {{"L_KUBUN", large}}) && parentMissing()) return false;
            breakdown.close();
            fillBreakdownSheet(dm, large);
            breakdown.open();
            if (!findLine(breakdown, {{"M_KUBUN", middle}}) && parentMissing()) return false;
        }
    } catch (...) {
        // The parents of the sheet could not be read: nothing is written back, and the page shown stays.
        failWriteBack(dm, kDetail, 1, std::current_exception());
    }
    if (!summary.active() || !breakdown.active() || !detail.active()) return false;

    storeCurrentLine(dm, kDetail, [&] {
        detail.edit();
        gNoRecalc = 0;
        recalcRow(dm);
        gNoRecalc = 1;
        detail.next();
    });
    if (breakdown.fieldByName("KU_S_KETA").wholeNumber() < 0) return false;

    storeCurrentLine(dm, kDetail, [&] { screen.stepColumn(kDetail); });
    const ParentKeys keys = parentKeysOf(summary, breakdown);
    const Bindings own = lineKeys(keys);
    const int recNo = detail.recNo();
    db::Query& q = *dm.IBQ_touroku2;

    try {
        db::AtomicScope scope(*dm.localTransaction());
        if (!hasRows(*dm.IBQ_CHK, kDetailHasContent)) {
            runSql(q, kAccountsCleared, own);
            runSql(q, kOwnLinesDeleted, own);
            commitOn(q);
            scope.commit();
            screen.setGridVisible(kDetail, true);
            return true;
        }

        screen.setGridVisible(kDetail, false);
        if (!detail.isEmpty()) {
            detail.edit();
            detail.post();
            detail.edit();
            gNoRecalc = 0;
            recalcRow(dm);
            detail.next();
        }
        screen.setGridVisible(kDetail, true);
        detail.close();

        try {
            runSql(q, kBreakdownLineMarked, own);
            commitOn(q);
        } catch (const db::Error&) {
            // The mark is a convenience; the write-back goes on without it.
        }

        settleSheetAmounts(dm, kDetail, true);
        numberSubtotalGroups(dm, kDetail);

        if (breakdown.recNo() == 0) {
            detail.open();
            scope.commit();
            screen.setGridVisible(kDetail, true);
            gNoRecalc = 0;
            return false;
        }

        gNoRecalc = 1;
        runSql(q, sheetStampedSql(),
               {{"L", int64_t(keys.large)},
                {"M", int64_t(keys.middle)},
                {"BL", int64_t(keys.largeWork)},
                {"BM", int64_t(keys.middleWork)}});
        commitOn(q);
        const bool taxExempt = breakdown.fieldByName("KU_TAX").wholeNumber() > 0;
        replaceSheetLines(dm, kDetail, kOwnLines, own,
                          [&](const db::Dataset& line, int n) { return detailLine(line, keys, taxExempt, n); });
        commitOn(q);

        // The sheet is shown again as the copy leaves it: open, at its end.
        // The reopen may run after this function returns: it holds the data module's table itself.
        reopenAfterWriteBack([table = &detail] {
            const int noRecalc = gNoRecalc;
            gNoRecalc = 1;
            whileControlsHeld(*table, [table] {
                table->open();
                table->last();
                table->next();
            });
            gNoRecalc = noRecalc;
        });

        rollUpDetailLines(dm, keys.large, keys.middle);
        scope.commit();
    } catch (...) {
        failWriteBack(dm, kDetail, recNo, std::current_exception());
    }
    screen.setGridVisible(kDetail, true);
    gNoRecalc = 0;
    return true;
}

void prepareWriteBacksAhead(TDM2& dm) {
    if (!dm.localDatabase() || !dm.localDatabase()->connected()) return;
    // The statements are prepared together and freed together (a schema statement, a disconnect): while the
    // first of them is kept, so are the others, and their long texts are not built again.
    db::Query& q = *dm.IBQ_touroku2;
    const int prepares = q.prepareCount();
    q.prepareAhead(kOwnLinesDeleted);
    if (q.prepareCount() == prepares) return;
    prepareRollUpAhead(dm);
    dm.IBQ_CHK->prepareAhead(kDetailHasContent);
    for (const QStringList* s : {&kAccountsCleared, &kBreakdownLineMarked}) q.prepareAhead(*s);
    q.prepareAhead(sheetStampedSql());
    for (int level = kSummary; level <= kDetail; ++level) prepareCopyAhead(dm, level);
    prepareSummaryWriteBackAhead(dm);
    prepareBreakdownWriteBackAhead(dm);
    for (int level = kSummary; level <= kDetail; ++level) dm.IBQ_CHK->prepareAhead(lineTotalsSql(level));
}

}  // namespace sheets
