#include "editing/clipboard.h"

#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/line_columns.h"
#include "sheets/roll_up.h"
#include "sheets/sheet_lines.h"
#include "sheets/sheet_sql.h"

namespace editing {

namespace {

using sheets::sqlInt;

// The values of the parents of a pasted line: the summary line (IBT_01) and the breakdown line (IBT_02).
struct Parents {
    int summaryL = 0, summaryBl = 0, summaryBm = 0;
    int breakdownL = 0, breakdownM = 0, breakdownBl = 0, breakdownBm = 0;
};

Parents readParents(const TDM2& dm) {
    const db::Table& s = *dm.IBT_01;
    const db::Table& b = *dm.IBT_02;
    return {s.fieldByName("L_KUBUN").wholeNumber(),  s.fieldByName("BL_KUBUN").wholeNumber(),
            s.fieldByName("BM_KUBUN").wholeNumber(), b.fieldByName("L_KUBUN").wholeNumber(),
            b.fieldByName("M_KUBUN").wholeNumber(),  b.fieldByName("BL_KUBUN").wholeNumber(),
            b.fieldByName("BM_KUBUN").wholeNumber()};
}

// The source levels of a copied clipboard line, from KAISOU_COPY; false when none was recorded.
bool sourceOf(TDM2& dm, int cnt, int& large, int& middle) {
    db::Query& q = *dm.IBQ_W;
    sheets::openSql(q, {"select L_KUBUN,M_KUBUN from KAISOU_COPY where CNT=" + sqlInt(cnt)});
    const bool found = !q.isEmpty();
    large = q.fieldByName("L_KUBUN").wholeNumber();
    middle = q.fieldByName("M_KUBUN").wholeNumber();
    q.close();
    return found;
}

// Lines of M_2X that the sheet does not get back: no names, remark, prices or quantities.
const char* const kBlankLine =
    "NAME01 is null and NAME02 is null and (KIN_01 is null or KIN_01=0) and (KIN_02 is null or KIN_02=0) and "
    "(M_KAZU is null or M_KAZU=0) and (J_KAZU is null or J_KAZU=0) and NAME03 is null";

// The subtree statement of the line at place k of a sheet of the level, r its running number: the lines
// below a copied line copied under its new number, a breakdown line moved under another summary line taking
// its detail lines along. own is the line in M_2X.
void subtreeOf(TDM2& dm, const db::Query& own, int level, int clipboardLevel, const Parents& p, int k,
               int r) {
    const int ownL = own.fieldByName("L_KUBUN").wholeNumber();
    const int ownM = own.fieldByName("M_KUBUN").wholeNumber();
    const int ownS = own.fieldByName("S_KUBUN").wholeNumber();
    const int cnt = own.fieldByName("CNT").wholeNumber();
    int srcL = 0, srcM = 0;
    if (level == 1 && ownL == 0 && clipboardLevel == 1 && sourceOf(dm, cnt, srcL, srcM) && srcL > 0) {
        sheets::copyLinesBelow(dm, "where L_KUBUN=" + sqlInt(srcL) + " and M_KUBUN>0", {{"L_KUBUN", sqlInt(r)}});
    } else if (level == 2 && ownM == 0 && ownS == 0 && clipboardLevel == 2 && sourceOf(dm, cnt, srcL, srcM) &&
               srcM > 0) {
        sheets::copyLinesBelow(dm,
                       "where L_KUBUN=" + sqlInt(srcL) + " and M_KUBUN=" + sqlInt(srcM) + " and S_KUBUN>0",
                       {{"L_KUBUN", sqlInt(p.summaryL)}, {"M_KUBUN", sqlInt(r)}});
    } else if (level == 2 && ownM > 0 && ownS == 0 && ownL != p.summaryL) {
        db::Query& q = *dm.IBQ_touroku2_2;
        sheets::runSql(q, "UPDATE M_2W set L_KUBUN=" + sqlInt(p.summaryL) + ",M_KUBUN=" + sqlInt(r + k) +
                              " where L_KUBUN=" + sqlInt(ownL) + " and M_KUBUN=" + sqlInt(ownM));
        sheets::commitOn(q);
    }
}

// The lines that may have a subtree statement: copied lines, and breakdown lines from another summary line.
QString subtreeCandidates(int level, const Parents& p) {
    if (level == 1) return QStringLiteral("COALESCE(L_KUBUN,0)=0");
    if (level == 2)
        return "COALESCE(S_KUBUN,0)=0 and (COALESCE(M_KUBUN,0)=0 or COALESCE(L_KUBUN,0)<>" +
               sqlInt(p.summaryL) + ")";
    return {};
}

// A positive number of the parent, else the line's own as a whole number.
QString parentOrOwn(int parent, const char* column) {
    return parent > 0 ? sqlInt(parent) : QStringLiteral("COALESCE(%1,0)").arg(column);
}

// The lines of M_2X into the sheet table in their order as CNT 1..n (the place k), blank ones left out,
// then numbered as the level wants: own numbers stay only on a line of the sheet's level (a line cut on
// another sheet gets a new number, so it never shares the number of an existing line), copied lines take
// the running number first + k - 1.
void rebuildSheet(TDM2& dm, int level, const Parents& p, int first) {
    std::map<QString, QString> values{{"CNT", sheets::nextPlaceNumber()}};
    const QString own = "COALESCE(%1,0)";
    if (level == 1) {
        values["BL_KUBUN"] = "CASE WHEN BL_KUBUN>0 THEN BL_KUBUN END";
        values["BM_KUBUN"] = "CASE WHEN BM_KUBUN>0 THEN BM_KUBUN END";
    } else {
        values["BL_KUBUN"] = parentOrOwn(p.summaryBl, "BL_KUBUN");
        values["BM_KUBUN"] = parentOrOwn(level == 2 ? p.summaryBm : p.breakdownBm, "BM_KUBUN");
    }
    for (const char* c : {"KAMOKU", "S_CD", "KIN_03", "KIN_04"}) values[c] = own.arg(c);
    for (const char* c : {"NAME01", "NAME02", "NAME03", "B_CD", "TAN", "S_NAME"})
        values[c] = QStringLiteral("NULLIF(%1,'')").arg(c);
    // The digits column is not carried; everything else the line had goes with it: the tax-exempt mark, the
    // calculator expressions, the group.
    values["S_KETA"] = "NULL";
    const QString sheet = sheets::sheetTableName(level);
    db::Query& q = *dm.IBQ_touroku2;
    sheets::restartPlaceNumbers(dm);
    sheets::runSql(q, {"Insert into " + sheet, "select " + sheets::lineSelectList(values), "from M_2X",
                       QStringLiteral("where not (%1)").arg(kBlankLine), "order by CNT"});

    const QString r = QStringLiteral("(%1+CNT)").arg(first - 1);
    QStringList set;
    if (level == 1) {
        set << "L_KUBUN=CASE WHEN " + own.arg("L_KUBUN") + ">0 AND " + own.arg("M_KUBUN") + "=0 AND " +
                   own.arg("S_KUBUN") + "=0 THEN L_KUBUN ELSE " + r + " END"
            << "M_KUBUN=0"
            << "S_KUBUN=0";
    } else if (level == 2) {
        set << "L_KUBUN=" + sqlInt(p.summaryL)
            << "M_KUBUN=CASE WHEN " + own.arg("M_KUBUN") + ">0 AND " + own.arg("S_KUBUN") +
                   "=0 THEN CASE WHEN " + own.arg("L_KUBUN") + "<>" + sqlInt(p.summaryL) + " THEN " + r +
                   "+CNT ELSE M_KUBUN END ELSE " + r + " END"
            << "S_KUBUN=0";
    } else {
        set << "L_KUBUN=" + sqlInt(p.breakdownL) << "M_KUBUN=" + sqlInt(p.breakdownM)
            << "S_KUBUN=" + r + "+CNT";
    }
    sheets::runSql(q, "UPDATE " + sheet + " set " + set.join(','));
}

}  // namespace

void ensureSourceTable(TDM2& dm) {
    db::Query& q = *dm.IBQ_touroku2;
    if (schema::tableExists(q, "KAISOU_COPY")) return;
    try {
        sheets::runSql(q, schema::createLines("KAISOU_COPY", {{"CNT", "INTEGER"},
                                                              {"L_KUBUN", "INTEGER"},
                                                              {"M_KUBUN", "INTEGER"},
                                                              {"S_KUBUN", "INTEGER"}}));
        sheets::commitOn(q);
    } catch (const db::Error&) {
        // The statements that use the table report what is wrong with it.
    }
}

void clearClipboard(TDM2& dm) {
    sheets::runSql(*dm.IBQ_touroku2, "delete from M_2X2");
    sheets::runSql(*dm.IBQ_touroku2, "Delete from KAISOU_COPY");
}

void clipLine(TDM2& dm, int level, int sourceCnt, int clipCnt, bool keepLevels) {
    const QString sheet = sheets::sheetTableName(level);
    std::map<QString, QString> values{{"CNT", sqlInt(clipCnt)}};
    for (const char* c : {"L_KUBUN", "M_KUBUN", "S_KUBUN"})
        values[c] = keepLevels ? QStringLiteral("COALESCE(%1,0)").arg(c) : QStringLiteral("NULL");
    for (const char* c : {"BL_KUBUN", "BM_KUBUN", "BS_KUBUN"})
        values[c] = QStringLiteral("COALESCE(%1,0)").arg(c);
    for (const char* c : {"NAME01", "NAME02", "NAME03", "B_CD", "TAN", "S_NAME"})
        values[c] = QStringLiteral("NULLIF(%1,'')").arg(c);
    db::Query& q = *dm.IBQ_touroku2;
    const QString source = "from " + sheet + " where CNT=" + sqlInt(sourceCnt);
    sheets::runSql(q, {"INSERT INTO M_2X2", "select " + sheets::lineSelectList(values), source});
    if (!keepLevels)
        sheets::runSql(q, {"insert into KAISOU_COPY (CNT,L_KUBUN,M_KUBUN,S_KUBUN)",
                           "select " + sqlInt(clipCnt) + ",L_KUBUN,M_KUBUN,S_KUBUN", source});
}

bool clipboardEmpty(TDM2& dm) { return !sheets::hasRows(*dm.IBQ_touroku2, {"select * from M_2X2"}); }

void pasteClipboard(TDM2& dm, int level, int clipboardLevel, int position, int recNo) {
    db::Table& t = *dm.sheetTable(level);
    const QString sheet = sheets::sheetTableName(level);
    const Parents parents = readParents(dm);
    ensureSourceTable(dm);
    t.close();
    db::Query& q = *dm.IBQ_touroku2;
    db::Query& walk = *dm.IBQ_CHK;
    try {
        db::AtomicScope scope(*q.transaction());
        sheets::runSql(q, "delete from M_2X");
        sheets::commitOn(q);
        sheets::runSql(q, "UPDATE M_2X2 set CNT=CNT+" + sqlInt(position));
        sheets::commitOn(q);
        sheets::runSql(q, "UPDATE KAISOU_COPY set CNT=CNT+" + sqlInt(position));
        sheets::commitOn(q);
        const int top =
            static_cast<int>(sheets::readNumber(walk, {"select max(CNT) as CNT from M_2X2"}, "CNT"));
        // The sheet's lines from the position on make room for the clipboard's as they are copied.
        sheets::runSql(
            q,
            "INSERT INTO M_2X select " +
                sheets::lineSelectList(
                    {{"CNT",
                      QStringLiteral("CASE WHEN CNT>=%1 THEN CNT+%2 ELSE CNT END").arg(position).arg(top)}}) +
                " from " + sheet);
        sheets::runSql(q, "insert into M_2X select * from M_2X2");
        sheets::commitOn(q);

        const int first = sheets::nextLevelNumber(dm, level);
        walk.close();
        sheets::runSql(q, "delete from " + sheet);
        sheets::commitOn(q);

        if (const QString candidates = subtreeCandidates(level, parents); !candidates.isEmpty()) {
            // Lines that may have a subtree statement are few (clipboard lines): each one's place is counted.
            sheets::openSql(
                walk, {"select CNT,L_KUBUN,M_KUBUN,S_KUBUN from M_2X",
                       QStringLiteral("where not (%1) and ").arg(kBlankLine) + candidates, "order by CNT"});
            for (; !walk.eof(); walk.next()) {
                const int k =
                    static_cast<int>(sheets::readNumber(*dm.IBQ_W,
                                                        {"select count(*) as K from M_2X where CNT<=" +
                                                             sqlInt(walk.fieldByName("CNT").wholeNumber()),
                                                         QStringLiteral("and not (%1)").arg(kBlankLine)},
                                                        "K"));
                subtreeOf(dm, walk, level, clipboardLevel, parents, k, first + k - 1);
            }
            walk.close();
        }
        rebuildSheet(dm, level, parents, first);
        sheets::commitOn(q);
        sheets::runSql(q, "delete from M_2X2");
        sheets::commitOn(q);
        // Pasted at another level, a line's amount is the one its new sheet shows.
        sheets::settleSheetAmounts(dm, level, false);
        scope.commit();
    } catch (...) {
        walk.close();
        sheets::reopenAfterFailure(t, recNo);
        throw;
    }
    t.open();
    t.setRecNo(recNo);
    sheets::showSheetTotals(dm, level);
}

}  // namespace editing
