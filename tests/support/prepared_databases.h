#pragma once

#include <QString>

namespace db {
class Database;
}

namespace testsupport {

// The databases the fixtures start from, each made once per build (tests/support/make_prepared_databases.cpp,
// the build's prepared_databases target) in the build folder. A case copies one into its own temporary
// folder and attaches only its copy, so no other case sees what it does.
enum class Prepared {
    Empty,     // a new CP943C database, forced writes off (TempDatabase)
    Schema,    // the same with db/schema.sql (the shared database of StartupDatabases)
    WorkArea,  // the shared TKMO.FDB that the setup command makes from schema.sql and demo.sql, with
               // forced writes off
    // WorkArea and a new local working database (Empty) as the start-up's earlier steps leave them at a
    // first start (runEarlierStartupSteps; ShellFixture::openDatabases); made together
    StartedShared,
    StartedLocal,
    SheetTables,  // Empty with M_2W, M_2X, the three sheet tables and the indexes of M_2W (the sheet fixtures)
    LineTables,   // SheetTables with M_2X2 and the hand-over table too (the editing fixture)
};

// Every kind, in the order the build makes them.
inline constexpr Prepared kAllPrepared[] = {Prepared::Empty, Prepared::Schema, Prepared::WorkArea,
                                            Prepared::StartedShared, Prepared::StartedLocal,
                                            Prepared::SheetTables,   Prepared::LineTables};

// The file name of each kind in the folder of prepared databases.
QString preparedFileName(Prepared kind);
// Copies the prepared database of that kind to `path` (a new file, writable by its owner). Throws when the
// file is missing (the build makes it before the tests) or the copy fails.
void copyPrepared(Prepared kind, const QString& path);
// Copies it to `path` and connects `d` to the copy as the tests attach (SYSDBA).
void openPrepared(db::Database& d, const QString& path, Prepared kind = Prepared::Empty);
// The setup command's work area (exe/, LOCAL/, LOCAL/mitumori/, BACK_UP/) around a copy of the shared
// database it makes, which it keeps as it finds it.
void makeWorkArea(const QString& area);

}  // namespace testsupport
