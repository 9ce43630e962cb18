#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"
#include "schema/schema.h"

namespace db {
class Database;
class Query;
}  // namespace db

namespace benchdata {

// The columns of the working line table M_2W, in table order, and its CREATE statement, as the program's
// schema gives them.
const std::vector<schema::Column>& m2wColumns();
QStringList m2wCreateLines();
// "INSERT INTO M_2W (...) VALUES (?, ...)" for the bare-engine baseline and the generator.
QString m2wInsertText();

// The values of an estimate of n lines in column order: a summary line every `perSummary` lines (100 unless
// told), a breakdown line opening every 10 lines under it, detail lines under the breakdown lines; parents
// carry their children's sums.
std::vector<std::vector<db::Value>> estimateLines(int n, int perSummary = 100);

// A new local working database at path holding an empty M_2W (forced writes off, as the program makes it),
// with the indexes the editor's start puts on it when withIndexes is true.
void createEmptyLineDatabase(const QString& path, bool withIndexes = false);

// A work area under root: exe/, LOCAL/, LOCAL/mitumori/, BACK_UP/ and the local working database
// LOCAL/TAKUMO_M.fdb whose M_2W holds the estimate (estimateLines(lines, perSummary)). Returns the
// database path.
QString makeWorkArea(const QString& root, int lines, int perSummary = 100);

// Makes the exe folder of the work area under root (made when missing) the current folder: a form created
// afterwards writes its files ("..\LOCAL\mitumori", "..\local\MEMO.DFM") inside the area. Every fixture
// enters its own area before it creates a form.
void enterWorkArea(const QString& root);

// The working tables the editor's start makes beside M_2W (M_2X, M_2X2, the three sheet tables, the indexes
// of M_2W), created through the query, and every line of M_2W made live (no deletion date).
void addWorkingTables(db::Query& q);

// Writes the lines into M_2W of a connected database through the db layer: one prepared statement, one
// transaction, one COMMIT.
void insertLines(db::Database& d, const std::vector<std::vector<db::Value>>& lines);

}  // namespace benchdata
