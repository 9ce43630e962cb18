#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "db/query.h"
#include "schema/schema.h"
#include "support/temp_database.h"
#include "ui/qt_print.h"

namespace testsupport {

// A bare local working database and a shared one, with the four start-up queries bound as the editor binds
// them: the local transaction read-committed, the shared one "concurrency, nowait".
class StartupDatabases {
  public:
    // withSchema: the shared database gets db/schema.sql (not demo.sql). Both transactions are active.
    explicit StartupDatabases(bool withSchema = true);

    testsupport::TempDatabase local;
    testsupport::TempDatabase shared;
    db::Query IBQ_touroku{&shared.db(), &shared.tx()};
    db::Query IBQuery1{&shared.db(), &shared.tx()};
    db::Query IBQ_touroku2{&local.db(), &local.tx()};
    db::Query IBQuery2{&local.db(), &local.tx()};

    schema::StartupQueries queries() { return {&IBQ_touroku, &IBQuery1, &IBQ_touroku2, &IBQuery2}; }
    // The shared transaction made inactive and active again, so it sees what was committed since.
    void refreshShared();
    // Runs each statement on the database file (attached for this call), then "COMMIT".
    static void runOn(const QString& path, const QStringList& statements);
};

// The start-up's schema and settings steps before its tax rate, in its order: the settings tables and rows,
// the local settings date, the header upgrades and the working tables.
void runEarlierStartupSteps(const schema::StartupQueries& q);

// "NAME TYPE[ NOT NULL]" of each column of the table in position order, from the catalogue.
QStringList describe(db::Query& q, const QString& table);
QString scalar(db::Query& q, const QString& select);
QStringList column(db::Query& q, const QString& select);
// Runs each statement, then "COMMIT".
void run(db::Query& q, const QStringList& statements);

// "NAME TYPE" of the 55 columns of EstimateHeader, as describe() gives them.
QStringList headerColumnTexts();

// Folder holding schema.sql and demo.sql.
QString sqlFolder();

}  // namespace testsupport
