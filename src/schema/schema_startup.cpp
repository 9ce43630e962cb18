#include <exception>

#include "db/query.h"
#include "schema/schema.h"

namespace schema {

namespace {

// A guarded block: any failure skips the rest of it, silently. The blocks only create or widen tables,
// columns and indexes (a second workstation may have done it first); no user data is at stake, and a table
// or column still missing makes the statement that needs it fail with its own message.
template <class F>
bool guarded(F&& block) {
    try {
        block();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void createSettingsTables(const StartupQueries& q) {
    // A creation that would fail (the table exists) is not tried.
    for (db::Query* query : {q.IBQ_touroku2, q.IBQ_touroku})
        guarded([&] {
            if (!tableExists(*query, "LOOK_KIHON")) createSettingsTable(*query);
        });
}

SettingsRows readSettingsRows(const StartupQueries& q) {
    SettingsRows rows;
    db::Query& shared = *q.IBQ_touroku;
    db::Query& local = *q.IBQ_touroku2;

    shared.close();
    shared.sql().setText("Select * FROM LOOK_KIHON where CD=10001");
    shared.open();
    rows.showHousingKeys = shared.isEmpty() || shared.fieldByName("NAME").asString() != "JUTAKU";
    shared.close();

    local.close();
    local.sql().setText("select * from LOOK_KIHON where CD=0");
    local.open();
    if (local.isEmpty()) {
        local.close();
        exec(local, "Insert into LOOK_KIHON (CD) Values (0)");
        commit(local);
    } else {
        rows.userFirm = local.fieldByName("NAME").asString();
        rows.hintsOff = local.fieldByName("HELP_CHK").asInteger() > 0;
    }
    local.close();

    shared.sql().setText("select * from LOOK_KIHON where CD=0");
    shared.open();
    rows.userFirm = shared.isEmpty() ? QString() : shared.fieldByName("NAME").asString();
    shared.close();
    return rows;
}

void addLocalSettingsDate(const StartupQueries& q) {
    guarded([&] { addSettingsDate01(*q.IBQuery2); });
}

void upgradeHeaderTables(const StartupQueries& q) {
    guarded([&] { addMemoNumber2(*q.IBQuery2); });
    guarded([&] { addBranchCode(*q.IBQuery1); });
    guarded([&] { addBranchCode(*q.IBQ_touroku2); });
    guarded([&] { addHeaderMemos(*q.IBQ_touroku2, "DAT_MITUMORI_H", 1, 26); });
    guarded([&] {
        addHeaderMemos(*q.IBQ_touroku2, "DAT_MITUMORI_H", 23, 26);
        widenStoredLineNames(*q.IBQ_touroku2);
    });
    guarded([&] {
        addHeaderMemos(*q.IBQ_touroku, "DAT_MITUMORI_H", 23, 26);
        widenStoredLineNames(*q.IBQ_touroku);
    });
    guarded([&] { addHeaderMemos(*q.IBQuery1, "DAT_MITUMORI_H", 1, 26); });
    guarded([&] { ensureSharedIndexes(*q.IBQ_touroku); });
    guarded([&] { addHeaderMemos(*q.IBQ_touroku2, "M_1", 1, 22); });
    guarded([&] { addHeaderMemos(*q.IBQ_touroku2, "M_1", 23, 26); });
    // The cover of an older program keeps its branch from now on.
    guarded([&] { addMissingColumns(*q.IBQ_touroku2, "M_1", {{"CD_SITEN", "SMALLINT"}}); });
}

void dateSharedSettings(const StartupQueries& q, const text::DateTime& today) {
    guarded([&] { addSettingsFirstStartDate(*q.IBQ_touroku, today); });
}

void createWorkingTables(const StartupQueries& q) {
    db::Query& local = *q.IBQ_touroku2;
    // The tables the catalogue names are not created again (a creation that finds its table fails). Unread,
    // every creation is tried, as it was before the catalogue was asked.
    QStringList present;
    guarded([&] { present = tableNames(local); });
    auto exists = [&](const QString& table) { return present.contains(table); };
    for (const char* header : {"M_1", "DAT_MITUMORI_H"})
        if (!exists(header)) guarded([&] { createHeaderTable(local, header); });
    // Whether the last run ended with the close, the sheet it was editing and where the sheet tables came
    // from (sheets/work_state.h).
    if (!exists("WORK_STATE"))
        guarded([&] {
            QStringList columns;
            for (const Column& c : workStateColumns()) columns << c.name + " " + c.type;
            execSchema(local, {"CREATE TABLE WORK_STATE (" + columns.join(", ") + ")"});
        });
    else
        guarded([&] { addMissingColumns(local, "WORK_STATE", workStateColumns()); });
    // Creations that find their table fail; the scratch tables are emptied then, outside any guard.
    for (LineTable t : {LineTable::LocalLines, LineTable::M2X, LineTable::M2X2, LineTable::M2W,
                        LineTable::LocalLines, LineTable::HandOver})
        createLineTable(local, t, exists(lineTableName(t)));
    for (const char* sheet : {"M_2W1", "M_2W2", "M_2W3"}) createSheetTable(local, sheet, exists(sheet));
    for (const char* table : {"DAT_MITUMORI_M", "M_2X", "M_2X2", "M_2W", "M_2W1", "M_2W2", "M_2W3"})
        guarded([&] { widenLocalLineNames(local, table); });
    guarded([&] { ensureLineIndexes(local); });
}

double seedTaxRateStep(const StartupQueries& q, const text::DateTime& today, double current,
                       const TaxSeed** lastSeed) {
    db::Query& shared = *q.IBQ_touroku;
    shared.close();
    guarded([&] {
        const TaxRateResult r = seedTaxRates(shared, today);
        current = r.rate;
        if (lastSeed) *lastSeed = r.lastSeed;
    });
    shared.close();
    return current;
}

}  // namespace schema
