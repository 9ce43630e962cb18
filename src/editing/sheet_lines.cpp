#include "editing/sheet_lines.h"

#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "editing/line_columns.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"

namespace editing {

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

void insertEmptyLine(TDM2& dm, int level, int place, int recNo) {
    db::Table& t = *dm.sheetTable(level);
    const QString sheet = sheets::sheetTableName(level);
    const int parentL = dm.IBT_01->fieldByName("L_KUBUN").wholeNumber();
    const int parentM = dm.IBT_02->fieldByName("M_KUBUN").wholeNumber();
    t.close();
    try {
        // Above every number of the sheet and of M_2W under the same parent: a new line never takes over the
        // children of a line that was cut or deleted.
        const int number = sheets::nextLevelNumber(dm, level);
        dm.IBQ_CHK->close();

        // The lines from the place on move one down in the table itself, the last one first, so that no two
        // lines meet on the key on the way.
        db::Query& q = *dm.IBQ_touroku2;
        db::AtomicScope scope(*q.transaction());
        sheets::runSql(q, {"UPDATE " + sheet + " set CNT=CNT+1", "where CNT>=" + sheets::sqlInt(place),
                           "order by CNT desc"});
        sheets::runSql(q,
                       {"Insert into " + sheet, "(CNT,L_KUBUN,M_KUBUN,S_KUBUN)", "values",
                        "(:CNT,:L_KUBUN,:M_KUBUN,:S_KUBUN)"},
                       {{"CNT", int64_t(place)},
                        {"L_KUBUN", int64_t(level == 1 ? number : parentL)},
                        {"M_KUBUN", int64_t(level == 1   ? 0
                                            : level == 2 ? number
                                                         : parentM)},
                        {"S_KUBUN", int64_t(level == 3 ? number : 0)}});
        sheets::commitOn(q);
        scope.commit();
    } catch (...) {
        reopenAfterFailure(t, recNo);
        throw;
    }
    t.open();
    t.setRecNo(recNo);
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

}  // namespace editing
