#include "support/startup_databases.h"

#include <QFile>

#include "db/database.h"
#include "db/transaction.h"
#include "schema/schema.h"

namespace testsupport {

StartupDatabases::StartupDatabases(bool withSchema)
    : local("read_committed, rec_version, nowait", "TAKUMO_M.fdb"),
      shared("concurrency, nowait", "TKMO.FDB", withSchema ? Prepared::Schema : Prepared::Empty) {
    // As after the editor's connection step: both transactions active.
    refreshShared();
    local.tx().setActive(true);
}

void StartupDatabases::refreshShared() {
    shared.tx().setActive(false);
    shared.tx().setActive(true);
}

void StartupDatabases::runOn(const QString& path, const QStringList& statements) {
    withDatabase(path, [&](db::Query& q) { run(q, statements); });
}

void runEarlierStartupSteps(const schema::StartupQueries& q) {
    schema::createSettingsTables(q);
    schema::readSettingsRows(q);
    schema::addLocalSettingsDate(q);
    schema::upgradeHeaderTables(q);
    schema::createWorkingTables(q);
}

QStringList describe(db::Query& q, const QString& table) {
    QStringList out;
    for (const schema::CatalogColumn& c : schema::catalogColumns(q, table))
        out << c.name + " " + c.type + (c.notNull ? " NOT NULL" : "");
    return out;
}

QStringList column(db::Query& q, const QString& select) {
    q.close();
    q.sql().setText(select);
    q.open();
    QStringList r;
    for (; !q.eof(); q.next()) r << q.field(0).asString();
    q.close();
    return r;
}

QString scalar(db::Query& q, const QString& select) {
    const QStringList c = column(q, select);
    return c.isEmpty() ? QString() : c.front();
}

void run(db::Query& q, const QStringList& statements) {
    for (const QString& s : statements) {
        q.close();
        q.sql().setText(s);
        q.execSQL();
    }
    q.sql().setText("COMMIT");
    q.execSQL();
}

QStringList headerColumnTexts() {
    QStringList c{"M_NO INTEGER", "T_CD INTEGER", "CD_SITEN SMALLINT"};
    for (int i = 1; i <= 8; ++i) c << QStringLiteral("NAME%1 VARCHAR(80)").arg(i, 2, 10, QChar('0'));
    for (int i = 1; i <= 26; ++i) c << QStringLiteral("MEMO%1 VARCHAR(80)").arg(i, 2, 10, QChar('0'));
    c << "TANTOU_CD1 SMALLINT"
      << "TANTOU_CD2 SMALLINT"
      << "JU_BAN VARCHAR(20)";
    for (int i = 1; i <= 6; ++i) c << QStringLiteral("KIN_%1 DOUBLE PRECISION").arg(i, 2, 10, QChar('0'));
    c << "ZEI_RITU DOUBLE PRECISION"
      << "KU_TAX SMALLINT"
      << "KU_TAX_K SMALLINT"
      << "MITU_KU SMALLINT";
    c << "E_DATE01 DATE"
      << "E_DATE02 DATE"
      << "E_DATE03 DATE"
      << "E_DATE04 DATE"
      << "PC_NAME VARCHAR(40)";
    return c;
}

QString sqlFolder() { return QStringLiteral(TAKUMO_SQL_FOLDER); }

}  // namespace testsupport
