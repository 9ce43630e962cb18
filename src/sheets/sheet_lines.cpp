#include "sheets/sheet_lines.h"

#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "sheets/dm2.h"
#include "sheets/line_columns.h"
#include "sheets/sheet_sql.h"

namespace sheets {

QString levelColumn(int level) {
    switch (level) {
        case 1:
            return QStringLiteral("L_KUBUN");
        case 2:
            return QStringLiteral("M_KUBUN");
        default:
            return QStringLiteral("S_KUBUN");
    }
}

void insertEmptyLines(TDM2& dm, int level, int place, int recNo, int count) {
    db::Table& t = *dm.sheetTable(level);
    const QString sheet = sheets::sheetTableName(level);
    const int parentL = dm.IBT_01->fieldByName("L_KUBUN").wholeNumber();
    const int parentM = dm.IBT_02->fieldByName("M_KUBUN").wholeNumber();
    // The grid and the bound edits see the sheet once, with the new line in it and the cursor on it. Nothing
    // below the place is written: the open reads the lines from the place on and keeps those above it.
    sheets::whileControlsHeld(t, [&] {
        t.closeKeepingRows();
        try {
            // Above every number of the sheet and of M_2W under the same parent: a new line never takes over
            // the children of a line that was cut or deleted.
            const int number = sheets::nextLevelNumber(dm, level);
            dm.IBQ_CHK->close();

            // The lines from the place on move down in the table itself, the last one first, so that no two
            // lines meet on the key on the way.
            db::Query& q = *dm.IBQ_touroku2;
            db::AtomicScope scope(*q.transaction());
            sheets::runSql(q, {"UPDATE " + sheet + " set CNT=CNT+:N", "where CNT>=:PLACE", "order by CNT desc"},
                           {{"N", int64_t(count)}, {"PLACE", int64_t(place)}});
            for (int i = 0; i < count; ++i) {
                const int own = number + i;
                sheets::runSql(q,
                               {"Insert into " + sheet, "(CNT,L_KUBUN,M_KUBUN,S_KUBUN)", "values",
                                "(:CNT,:L_KUBUN,:M_KUBUN,:S_KUBUN)"},
                               {{"CNT", int64_t(place + i)},
                                {"L_KUBUN", int64_t(level == 1 ? own : parentL)},
                                {"M_KUBUN", int64_t(level == 1   ? 0
                                                    : level == 2 ? own
                                                                 : parentM)},
                                {"S_KUBUN", int64_t(level == 3 ? own : 0)}});
            }
            sheets::commitOn(q);
            scope.commit();
        } catch (...) {
            reopenAfterFailure(t, recNo);
            throw;
        }
        commitLocalWork(dm);
        t.openKeepingRowsBelow(place);
        t.setRecNo(recNo);
    });
}

void reopenAfterFailure(db::Table& t, int recNo) {
    try {
        sheets::reopenAt(t, recNo);
    } catch (const std::exception&) {
        // The failure that led here is the one to report.
    }
}

void restartPlaceNumbers(TDM2& dm) {
    sheets::openSql(*dm.IBQ_W, {"select rdb$set_context('USER_TRANSACTION','place#',0) from rdb$database"});
    dm.IBQ_W->close();
}

QString nextPlaceNumber() {
    return QStringLiteral(
        "(rdb$set_context('USER_TRANSACTION','place#',CAST(rdb$get_context('USER_TRANSACTION','place#') AS "
        "INTEGER)+1)*0+CAST(rdb$get_context('USER_TRANSACTION','place#') AS INTEGER))");
}

void renumberSheet(TDM2& dm, int level) {
    db::Query& q = *dm.IBQ_touroku2;
    const QString sheet = sheets::sheetTableName(level);
    sheets::runSql(q, "delete from M_2X");
    restartPlaceNumbers(dm);
    sheets::runSql(q, "INSERT INTO M_2X select " + lineSelectList({{"CNT", nextPlaceNumber()}}) + " from " +
                          sheet + " order by CNT");
    sheets::commitOn(q);
    db::Query& rebuild = *dm.IBQ_touroku2_2;
    sheets::runSql(rebuild, "delete from " + sheet);
    sheets::runSql(rebuild, "Insert into " + sheet + " select * from M_2X");
    sheets::commitOn(rebuild);
}

void removeSheetLine(TDM2& dm, int level, int cnt) {
    sheets::runSql(*dm.IBQ_touroku2_2,
                   {"delete from " + sheets::sheetTableName(level), "where CNT=" + sheets::sqlInt(cnt)});
}

void copyLinesBelow(TDM2& dm, const QString& where, const std::map<QString, QString>& renumbered) {
    db::Query& q = *dm.IBQ_touroku2_2;
    sheets::runSql(q, {"insert into M_2W", "select " + lineSelectList(renumbered), "from M_2W", where,
                       "order by L_KUBUN,M_KUBUN,S_KUBUN"});
    sheets::commitOn(q);
}

namespace {

// How a rebuilt sheet line holds its values: whole numbers 0 when empty, texts null when empty, no digits.
std::map<QString, QString> rebuiltLine() {
    std::map<QString, QString> values{{"CNT", nextPlaceNumber()}, {"S_KETA", "NULL"}};
    for (const char* c : {"M_NO", "L_KUBUN", "M_KUBUN", "S_KUBUN", "BL_KUBUN", "BM_KUBUN", "BS_KUBUN",
                          "G_MODE", "KAMOKU", "S_CD", "KU_S_KETA"})
        values[c] = QStringLiteral("COALESCE(%1,0)").arg(c);
    for (const char* c : {"NAME01", "NAME02", "NAME03", "B_CD", "TAN", "S_NAME", "KEISAN_2"})
        values[c] = QStringLiteral("NULLIF(%1,'')").arg(c);
    return values;
}

}  // namespace

void copyLineBelow(TDM2& dm, int level, int sourceCnt, int recNo) {
    db::Table& t = *dm.sheetTable(level);
    const QString sheet = sheets::sheetTableName(level);
    const QString source = "from " + sheet + " where CNT=" + sheets::sqlInt(sourceCnt);
    t.close();
    try {
        db::Query& q = *dm.IBQ_touroku2;
        db::Query& read = *dm.IBQ_CHK;
        db::AtomicScope scope(*q.transaction());
        const int number = level == 3 ? 0 : sheets::nextLevelNumber(dm, level);
        sheets::openSql(read, {"select L_KUBUN,M_KUBUN " + source});
        const int large = read.fieldByName("L_KUBUN").wholeNumber();
        const int middle = read.fieldByName("M_KUBUN").wholeNumber();
        read.close();

        // Every line at twice its place, the copy between its source and the line after it: no shift of the
        // places can meet another line, however long the sheet.
        sheets::runSql(q, "delete from M_2X");
        sheets::runSql(q, "INSERT INTO M_2X select " + lineSelectList({{"CNT", "CNT*2"}}) + " from " + sheet);
        std::map<QString, QString> copy{{"CNT", sheets::sqlInt(2 * int64_t(sourceCnt) + 1)}};
        if (level != 3) copy[levelColumn(level)] = sheets::sqlInt(number);
        sheets::runSql(q, "INSERT INTO M_2X select " + lineSelectList(copy) + " " + source);

        if (level == 1 && large > 0)
            copyLinesBelow(dm, "where L_KUBUN=" + sheets::sqlInt(large) + " and M_KUBUN>0",
                           {{"L_KUBUN", sheets::sqlInt(number)}});
        if (level == 2 && large > 0 && middle > 0)
            copyLinesBelow(dm,
                           "where L_KUBUN=" + sheets::sqlInt(large) +
                               " and M_KUBUN=" + sheets::sqlInt(middle) + " and S_KUBUN>0",
                           {{"M_KUBUN", sheets::sqlInt(number)}});

        sheets::runSql(q, "delete from " + sheet);
        restartPlaceNumbers(dm);
        sheets::runSql(q, "Insert into " + sheet + " select " + lineSelectList(rebuiltLine()) +
                              " from M_2X order by CNT");
        sheets::commitOn(q);
        scope.commit();
    } catch (...) {
        reopenAfterFailure(t, recNo);
        throw;
    }
    t.open();
}

}  // namespace sheets
