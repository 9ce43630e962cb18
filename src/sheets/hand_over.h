#pragma once

#include "sheets/sheet_sql.h"

namespace db {
class Query;
}

// BUSAI_SEL, the local table through which the line pickers hand rows to the sheet insertion ("部材取込"):
// each producer empties it and numbers CNT from 1 in the order the rows are to be inserted.
namespace sheets {

// Drops the table and creates it with schema::handOverColumns(), each step with its "COMMIT" in a guard of
// its own: a table that cannot be dropped keeps its rows, so a producer empties it before writing.
void recreateHandOverTable(db::Query& q);
// "delete from BUSAI_SEL" and "COMMIT".
void emptyHandOverTable(db::Query& q);
// Inserts one row with the named values (other columns null). A text longer than its column is cut to it,
// so a row never fails for a long name. The statement text depends only on the names, so a run of rows
// of one kind is prepared once.
void insertHandOverRow(db::Query& q, const Bindings& values);

}  // namespace sheets
