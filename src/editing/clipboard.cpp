#include "editing/clipboard.h"

#include "app/schema.h"
#include "db/error.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editing/line_columns.h"
#include "editing/sheet_lines.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"

namespace editing {

namespace {

using sheets::Bindings;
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

db::Value whole(const db::Field& f) { return int64_t(f.wholeNumber()); }

db::Value textOrNull(const db::Field& f) {
    const QString t = f.asString();
    return t.isEmpty() ? db::Value{} : db::Value{t};
}

db::Value numberOr(const db::Field& f, const db::Value& empty) {
    return f.isNull() ? empty : db::Value{sheets::numberOf(f)};
}

db::Value positiveOr(int value, const db::Value& otherwise) {
    return value > 0 ? db::Value{int64_t(value)} : otherwise;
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

// Statement A or B: the lines below the source line copied in M_2W under the new numbers.
void copySubtree(TDM2& dm, const QString& where, const std::map<QString, QString>& renumbered) {
    db::Query& q = *dm.IBQ_touroku2_2;
    sheets::runSql(q, {"insert into M_2W", "select " + lineSelectList(renumbered), "from M_2W", where,
                       "order by L_KUBUN,M_KUBUN,S_KUBUN"});
    sheets::commitOn(q);
}

// The values of one rebuilt line at place k of a sheet of the level, running the line's subtree statement
// on the way. own is the line in M_2X.
Bindings rebuiltLine(TDM2& dm, const db::Query& own, int level, int clipboardLevel, const Parents& p, int k,
                     int r) {
    auto f = [&](const char* name) -> const db::Field& { return own.fieldByName(name); };
    const int ownL = f("L_KUBUN").wholeNumber();
    const int ownM = f("M_KUBUN").wholeNumber();
    const int ownS = f("S_KUBUN").wholeNumber();
    Bindings b{{"CNT", int64_t(k)}};
    int large = 0, middle = 0, small = 0;
    db::Value bl, bm;
    if (level == 1) {
        // Own numbers stay only on a summary line: a line cut on another sheet is no summary line and gets a
        // new number, so it never shares the number of an existing line.
        const bool summaryLine = ownL > 0 && ownM == 0 && ownS == 0;
        large = summaryLine ? ownL : r;
        int srcL = 0, srcM = 0;
        if (ownL == 0 && clipboardLevel == 1 && sourceOf(dm, f("CNT").wholeNumber(), srcL, srcM) && srcL > 0)
            copySubtree(dm, "where L_KUBUN=" + sqlInt(srcL) + " and M_KUBUN>0", {{"L_KUBUN", sqlInt(r)}});
        bl = positiveOr(f("BL_KUBUN").wholeNumber(), {});
        bm = positiveOr(f("BM_KUBUN").wholeNumber(), {});
    } else if (level == 2) {
        large = p.summaryL;
        const bool breakdownLine = ownM > 0 && ownS == 0;
        int srcL = 0, srcM = 0;
        if (!breakdownLine) {
            middle = r;
            if (ownM == 0 && clipboardLevel == 2 && sourceOf(dm, f("CNT").wholeNumber(), srcL, srcM) &&
                srcM > 0)
                copySubtree(
                    dm, "where L_KUBUN=" + sqlInt(srcL) + " and M_KUBUN=" + sqlInt(srcM) + " and S_KUBUN>0",
                    {{"L_KUBUN", sqlInt(p.summaryL)}, {"M_KUBUN", sqlInt(r)}});
        } else if (ownL != p.summaryL) {
            // A breakdown line moved under another summary line takes its detail lines along.
            middle = r + k;
            db::Query& q = *dm.IBQ_touroku2_2;
            sheets::runSql(q, "UPDATE M_2W set L_KUBUN=" + sqlInt(p.summaryL) + ",M_KUBUN=" + sqlInt(middle) +
                                  " where L_KUBUN=" + sqlInt(ownL) + " and M_KUBUN=" + sqlInt(ownM));
            sheets::commitOn(q);
        } else {
            middle = ownM;
        }
        bl = positiveOr(p.summaryBl, whole(f("BL_KUBUN")));
        bm = positiveOr(p.summaryBm, whole(f("BM_KUBUN")));
    } else {
        large = p.breakdownL;
        middle = p.breakdownM;
        small = r + k;
        bl = positiveOr(p.summaryBl, whole(f("BL_KUBUN")));
        bm = positiveOr(p.breakdownBm, whole(f("BM_KUBUN")));
    }
    b.emplace_back("L_kubun", int64_t(large));
    b.emplace_back("M_kubun", int64_t(middle));
    b.emplace_back("S_kubun", int64_t(small));
    b.emplace_back("BL_kubun", bl);
    b.emplace_back("BM_kubun", bm);
    b.emplace_back("BS_kubun", f("BS_KUBUN").asString().isEmpty() ? db::Value{} : whole(f("BS_KUBUN")));
    for (const char* c : {"KAMOKU", "S_CD"}) b.emplace_back(c, whole(f(c)));
    for (const char* c : {"NAME01", "NAME02", "NAME03", "B_CD", "TAN", "S_NAME"})
        b.emplace_back(c, textOrNull(f(c)));
    for (const char* c : {"J_KAZU", "M_KAZU", "KIN_01", "KIN_02"}) b.emplace_back(c, numberOr(f(c), {}));
    for (const char* c : {"KIN_03", "KIN_04"}) b.emplace_back(c, numberOr(f(c), 0.0));
    // Everything else the line had goes with it: the tax-exempt mark, the calculator expressions, the group.
    for (const char* c : {"M_NO", "KIN_05", "KIN_06", "G_MODE", "KEISAN_1", "KEISAN_2", "KU_S_KETA", "KU_TAX",
                          "KU_TAX_K", "E_DATE01", "E_DATE02", "E_DATE03", "E_DATE04", "PC_NAME"})
        b.emplace_back(c, f(c).value());
    return b;
}

const char* const kBlankLine =
    "DELETE FROM M_2X where NAME01 is null and NAME02 is null and (KIN_01 is null or KIN_01=0) and (KIN_02 "
    "is "
    "null or KIN_02=0) and (M_KAZU is null or M_KAZU=0) and (J_KAZU is null or J_KAZU=0) and NAME03 is null";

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
        // Made meanwhile by another start.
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
    sheets::runSql(q, {"INSERT INTO M_2X2", "select " + lineSelectList(values), source});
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
        sheets::runSql(q, "INSERT INTO M_2X select * from " + sheet);
        sheets::commitOn(q);

        sheets::runSql(q, "UPDATE M_2X2 set CNT=CNT+" + sqlInt(position));
        sheets::commitOn(q);
        sheets::runSql(q, "UPDATE KAISOU_COPY set CNT=CNT+" + sqlInt(position));
        sheets::commitOn(q);
        const int top =
            static_cast<int>(sheets::readNumber(walk, {"select max(CNT) as CNT from M_2X2"}, "CNT"));

        sheets::runSql(q, {"UPDATE M_2X set CNT=CNT+" + sqlInt(top), "where CNT>=" + sqlInt(position)});
        sheets::commitOn(q);
        sheets::runSql(q, "insert into M_2X select * from M_2X2");
        sheets::commitOn(q);

        const int first = sheets::nextLevelNumber(dm, level);
        walk.close();

        sheets::runSql(q, "delete from " + sheet);
        sheets::commitOn(q);
        sheets::runSql(q, kBlankLine);
        sheets::commitOn(q);

        sheets::openSql(walk, {"select * from M_2X order by CNT"});
        for (int k = 1; !walk.eof(); walk.next(), ++k)
            sheets::insertLine(q, sheet,
                               rebuiltLine(dm, walk, level, clipboardLevel, parents, k, first + k - 1));
        sheets::commitOn(q);
        walk.close();
        sheets::runSql(q, "delete from M_2X2");
        sheets::commitOn(q);
        scope.commit();
    } catch (...) {
        walk.close();
        reopenAfterFailure(t, recNo);
        throw;
    }
    t.open();
    t.setRecNo(recNo);
}

}  // namespace editing
