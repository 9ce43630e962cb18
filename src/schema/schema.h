#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "os/date_time.h"

namespace db {
class Query;
}

// The tables of the working database and the columns the start-up adds to both databases. Every function
// runs its statements on the query it is given, whose database decides where they go; each statement is
// followed by "COMMIT" on the same query.
namespace schema {

// A column as the statements write it: name, then the type text.
struct Column {
    QString name;
    QString type;
};

// Every local line table gets this width for NAME01, NAME02 and NAME03, so that a whole-row copy between
// them never meets a narrower name column.
inline constexpr int kLineNameWidth = 80;

// The page size of a working database the program creates. A page is what the engine writes at a time, and
// the engine can neither tell nor mend a page of which a power cut wrote only a part (forced writes put the
// pages on the disk in order, they do not make the write of one page whole). A disk of 4 KB sectors writes
// 4 KB whole: with 8 KB pages a cut that wrote the first 512 bytes or 4 KB of a page left 5 of 40 files
// damaged. 4 KB is the engine's smallest page. A command writes more pages through at 4 KB than at 8 KB
// (the close at 5,000 lines about 675 instead of 355), but each costs about the same wait.
inline constexpr int kWorkingPageSize = 4096;

// The 55 columns of M_1 and the local DAT_MITUMORI_H.
const std::vector<Column>& headerColumns();

enum class LineTable { LocalLines, M2X, M2X2, M2W, Sheet, HandOver };
// The 36 columns of a local line table: DAT_MITUMORI_M, M_2X and the hand-over table BUSAI_SEL (KETA
// INTEGER), M_2X2, M_2W, M_2W1..M_2W3.
const std::vector<Column>& lineColumns(LineTable t);
// The six columns of LOOK_KIHON as both databases create it.
const std::vector<Column>& settingsColumns();

// "CREATE TABLE <table>", then one line per column "NAME<TAB>TYPE," with "(" before the first column;
// the last line closes the list, after the column or after a closing clause ("PRIMARY KEY (CNT))").
QStringList createLines(const QString& table, const std::vector<Column>& columns,
                        const QString& closingClause = {});
QStringList sheetCreateLines(const QString& table);

// Statement helpers: set the text (cleared first), run it; "COMMIT" on the same query.
void exec(db::Query& q, const QStringList& lines);
void exec(db::Query& q, const QString& line);
void commit(db::Query& q);
void execAndCommit(db::Query& q, const QStringList& lines);
// A schema statement and "COMMIT". Schema statements run apart from the query's transaction, so an active
// one is then made inactive and active again: a snapshot that began before the change would not see it.
void execSchema(db::Query& q, const QStringList& lines);

// A column as the catalogue describes it.
struct CatalogColumn {
    QString name;
    QString type;  // "SMALLINT", "INTEGER", "BIGINT", "DOUBLE PRECISION", "DATE", "VARCHAR(n)", "CHAR(n)"...
    int chars = 0;
    bool notNull = false;
};
// The columns of a table in position order; empty when there is no such table.
std::vector<CatalogColumn> catalogColumns(db::Query& q, const QString& table);
// While one is held, catalogColumns reads a table on a transaction once and hands the columns out again;
// any statement of exec() on a database (a schema statement among them) sends the next reads on it to the
// catalogue again. The start-up's schema steps look at the same tables several times.
class CatalogReads {
  public:
    CatalogReads();
    ~CatalogReads();
    CatalogReads(const CatalogReads&) = delete;
    CatalogReads& operator=(const CatalogReads&) = delete;
};
bool tableExists(db::Query& q, const QString& table);
// The names of the database's own tables and views.
QStringList tableNames(db::Query& q);
// Column names of the table's primary key, in key order.
QStringList primaryKey(db::Query& q, const QString& table);
// Names of the table's user indexes (constraints' own indexes left out).
QStringList indexNames(db::Query& q, const QString& table);

// Adds each listed column the table lacks, each addition on its own: a column that exists, or one that
// another workstation adds at the same time, never stops the others. Nothing happens to a missing table.
// Returns the names added; any other refusal is thrown (the first) once every column was tried.
QStringList addMissingColumns(db::Query& q, const QString& table, const std::vector<Column>& columns);

// The statement that adds one memo column: "ALTER Table <table> ADD MEMOnn<TAB>VARCHAR(80)".
QString memoStatement(const QString& table, int n);
std::vector<Column> memoColumns(int first, int last);

// Header upgrades.
void addMemoNumber2(db::Query& q);  // M_NO2 INTEGER, DAT_MITUMORI_H
void addBranchCode(db::Query& q);   // CD_SITEN SMALLINT, DAT_MITUMORI_H
void addHeaderMemos(db::Query& q, const QString& table, int first, int last);  // MEMOnn VARCHAR(80)
// NAME01 and NAME02 of DAT_MITUMORI_M to VARCHAR(50), each only while it is narrower: never a narrowing.
void widenStoredLineNames(db::Query& q);

// Settings table.
void createSettingsTable(db::Query& q);  // fails when LOOK_KIHON exists
void addSettingsDate01(db::Query& q);    // E_DATE01 on an older local table
// The shared E_DATE0X: when this start adds the column, row 0 gets today (inserted with CD alone when
// missing). A table that has the column keeps its date.
void addSettingsFirstStartDate(db::Query& q, const text::DateTime& today);

// Creation of the working tables. A creation fails when the table exists; the scratch and sheet tables
// are emptied then. The emptying is not guarded: its failure propagates. With `exists` (the catalogue
// named the table) the creation is not tried.
void createHeaderTable(db::Query& q, const QString& table);  // M_1, DAT_MITUMORI_H
// DAT_MITUMORI_M, M_2X, M_2X2, M_2W, BUSAI_SEL
void createLineTable(db::Query& q, LineTable t, bool exists = false);
void createSheetTable(db::Query& q, const QString& table, bool exists = false);  // M_2W1..M_2W3
QString lineTableName(LineTable t);
bool lineTableIsScratch(LineTable t);
// M_2X and M_2X2: scratch tables only the editor's own connection reads and writes, made global temporary
// tables whose rows last to the end of the connection. Their pages go to the engine's temporary file, not
// to the database file, so with forced writes on their rows cost no write that waits for the disk; nothing
// in them has to outlive the connection, since each command that fills one empties it first. A working
// database made before has them made anew at the start (`createLineTable` with `exists`).
bool lineTableIsPrivate(LineTable t);
// The table's CREATE statement, a global temporary table for the private ones.
QStringList lineTableCreateLines(LineTable t);
bool isTemporaryTable(db::Query& q, const QString& table);

// The local line tables as the width rule wants them: NAME01..NAME03 widened to kLineNameWidth where an
// older table is narrower, and the lookup indexes of M_2W (levels, subtotal mark, empty lines, tax code) and
// DAT_MITUMORI_M.
void widenLocalLineNames(db::Query& q, const QString& table);
void ensureLineIndexes(db::Query& q);
// 1 for a line of M_2W without names, unit prices and quantities (null or 0), else null: the key of the
// index M_2W_EMPTY, so "where <key>=1" finds such lines without reading the whole table.
QString emptyLineKey();

// The columns of the run's state row WORK_STATE (sheets/work_state.h), in their order: those of its first
// form, then those a later one added, which a table made before lacks.
const std::vector<Column>& workStateColumns();
// The indexes the program's reads of the shared tables need (the estimate search's descending numbers, the
// orders of the master searches), created when missing; q is on the shared database.
void ensureSharedIndexes(db::Query& q);

// Tax rates of the shared LOOK_TAX_RATE: adds the missing seed rows and returns the rate valid on today
// (0 when no row applies). A missing table raises.
struct TaxSeed {
    int year, month, day, rate;
};
struct TaxRateResult {
    double rate = 0;
    const TaxSeed* lastSeed = nullptr;  // the last seed row inserted, if any
};
TaxRateResult seedTaxRates(db::Query& q, const text::DateTime& today);
// The rate valid on a day: the RATE of the latest E_DATE01 not after it (0 when none).
double taxRateOn(db::Query& q, const text::DateTime& day);

// The queries of the start-up, named as the editor and its data module name them: IBQ_touroku and
// IBQuery1 on the shared database, IBQ_touroku2 and IBQuery2 on the local working database.
struct StartupQueries {
    db::Query* IBQ_touroku = nullptr;
    db::Query* IBQuery1 = nullptr;
    db::Query* IBQ_touroku2 = nullptr;
    db::Query* IBQuery2 = nullptr;
};

// The start-up's schema and settings steps, in the editor's order. Each block runs in a guard of its own
// that skips it silently on failure; only the emptying of a scratch or sheet table whose creation failed is
// unguarded, and its failure propagates.
void createSettingsTables(const StartupQueries& q);  // LOOK_KIHON, local then shared
struct SettingsRows {
    bool showHousingKeys = false;  // shared row 10001 missing or not "JUTAKU"
    bool hintsOff = false;         // local row 0's HELP_CHK above 0
    QString userFirm;              // NAME of the shared row 0
};
// Reads the settings rows (unguarded): the shared row 10001, the local row 0 (inserted when missing), the
// shared row 0.
SettingsRows readSettingsRows(const StartupQueries& q);
void addLocalSettingsDate(const StartupQueries& q);  // E_DATE01 of the local LOOK_KIHON
void upgradeHeaderTables(const StartupQueries& q);
void dateSharedSettings(const StartupQueries& q, const text::DateTime& today);
void createWorkingTables(const StartupQueries& q);
// The rate valid today, or current when the step fails (a missing table, no connection).
double seedTaxRateStep(const StartupQueries& q, const text::DateTime& today, double current,
                       const TaxSeed** lastSeed = nullptr);

// The SQL of a script file: statements separated by ";" outside quotes and comments, without empty ones.
QStringList splitScript(const QString& script);
// Runs every statement of the script on q, with "COMMIT" after each.
void runScript(db::Query& q, const QString& script);

}  // namespace schema
