#include "schema/schema.h"

#include <QSet>

#include "common/number_text.h"
#include "db/error.h"
#include "db/error_text.h"
#include "db/query.h"
#include "db/transaction.h"

namespace schema {

namespace {

const QString kDouble = QStringLiteral("Double precision");

std::vector<Column> makeHeaderColumns() {
    std::vector<Column> c{{"M_NO", "INTEGER"}, {"T_CD", "INTEGER"}, {"CD_SITEN", "SMALLINT"}};
    for (int i = 1; i <= 8; ++i)
        c.push_back({QStringLiteral("NAME%1").arg(i, 2, 10, QChar('0')), "VARCHAR(80)"});
    for (const Column& m : memoColumns(1, 26)) c.push_back(m);
    c.insert(c.end(), {{"TANTOU_CD1", "SMALLINT"}, {"TANTOU_CD2", "SMALLINT"}, {"JU_BAN", "VARCHAR(20)"}});
    for (int i = 1; i <= 6; ++i) c.push_back({QStringLiteral("KIN_%1").arg(i, 2, 10, QChar('0')), kDouble});
    c.insert(
        c.end(),
        {{"ZEI_RITU", kDouble}, {"KU_TAX", "SMALLINT"}, {"KU_TAX_K", "SMALLINT"}, {"MITU_KU", "SMALLINT"}});
    for (int i = 1; i <= 4; ++i) c.push_back({QStringLiteral("E_DATE%1").arg(i, 2, 10, QChar('0')), "DATE"});
    c.push_back({"PC_NAME", "VARCHAR(40)"});
    return c;
}

std::vector<Column> makeLineColumns(LineTable t) {
    const QString names = QStringLiteral("VARCHAR(%1)").arg(kLineNameWidth);
    const bool keta = t == LineTable::M2X;
    return {
        {"CNT", "INTEGER"},
        {"M_NO", "INTEGER"},
        {"L_kubun", "SMALLINT"},
        {"M_kubun", "SMALLINT"},
        {"S_kubun", "INTEGER"},
        {"BL_kubun", "SMALLINT"},
        {"BM_kubun", "SMALLINT"},
        {"BS_kubun", "INTEGER"},
        {keta ? "KETA" : "S_KETA", keta ? "INTEGER" : "SMALLINT"},
        {"NAME01", names},
        {"NAME02", names},
        {"NAME03", names},
        {"B_CD", "VARCHAR(20)"},
        {"TAN", "VARCHAR(12)"},
        {"J_KAZU", kDouble},
        {"M_KAZU", kDouble},
        {"KIN_01", kDouble},
        {"KIN_02", kDouble},
        {"KIN_03", kDouble},
        {"KIN_04", kDouble},
        {"KIN_05", kDouble},
        {"KIN_06", kDouble},
        {"G_MODE", kDouble},
        {"KAMOKU", "SMALLINT"},
        {"S_CD", "INTEGER"},
        {"KEISAN_1", "VARCHAR(255)"},
        {"KEISAN_2", "VARCHAR(255)"},
        {"KU_S_KETA", "SMALLINT"},
        {"KU_TAX", "SMALLINT"},
        {"KU_TAX_K", "SMALLINT"},
        {"S_NAME", "VARCHAR(20)"},
        {"E_DATE01", "DATE"},
        {"E_DATE02", "DATE"},
        {"E_DATE03", "DATE"},
        {"E_DATE04", "DATE"},
        {"PC_NAME", "VARCHAR(40)"},
    };
}

QString catalogType(int type, int subType, int scale, int length, int chars) {
    if (scale < 0 && (type == 7 || type == 8 || type == 16 || type == 27))
        return QStringLiteral("NUMERIC(%1)").arg(-scale);
    switch (type) {
        case 7:
            return "SMALLINT";
        case 8:
            return "INTEGER";
        case 10:
            return "FLOAT";
        case 12:
            return "DATE";
        case 13:
            return "TIME";
        case 14:
            return QStringLiteral("CHAR(%1)").arg(chars);
        case 16:
            return "BIGINT";
        case 27:
            return "DOUBLE PRECISION";
        case 35:
            return "TIMESTAMP";
        case 37:
            return QStringLiteral("VARCHAR(%1)").arg(chars);
        case 261:
            return subType == 1 ? "BLOB SUB_TYPE TEXT" : "BLOB";
        default:
            return QStringLiteral("TYPE %1 (%2 bytes)").arg(type).arg(length);
    }
}

// Runs one schema statement; false when the engine refuses it.
bool tryExec(db::Query& q, const QString& statement) {
    try {
        execSchema(q, {statement});
        return true;
    } catch (const db::Error&) {
        return false;  // another workstation made it first; a statement that needs what is missing says so
    }
}

int columnChars(const std::vector<CatalogColumn>& columns, const QString& name) {
    for (const CatalogColumn& c : columns)
        if (c.name == name) return c.chars;
    return -1;
}

}  // namespace

const std::vector<Column>& headerColumns() {
    static const std::vector<Column> c = makeHeaderColumns();
    return c;
}

const std::vector<Column>& lineColumns(LineTable t) {
    static const std::vector<Column> lines = makeLineColumns(LineTable::LocalLines);
    static const std::vector<Column> scratch = makeLineColumns(LineTable::M2X);
    return t == LineTable::M2X || t == LineTable::HandOver ? scratch : lines;
}

const std::vector<Column>& settingsColumns() {
    static const std::vector<Column> c{{"CD", "SMALLINT"},        {"NAME", "VARCHAR(255)"},
                                       {"JOUHOU", "VARCHAR(20)"}, {"HELP_CHK", "SMALLINT"},
                                       {"e_date01", "DATE"},      {"e_date02", "DATE"}};
    return c;
}

QStringList createLines(const QString& table, const std::vector<Column>& columns,
                        const QString& closingClause) {
    QStringList lines{QStringLiteral("CREATE TABLE %1").arg(table)};
    for (size_t i = 0; i < columns.size(); ++i) {
        QString line = (i == 0 ? "(" : "") + columns[i].name + "\t" + columns[i].type;
        const bool last = i + 1 == columns.size();
        line += last && closingClause.isEmpty() ? ")" : ",";
        lines << line;
    }
    if (!closingClause.isEmpty()) lines << closingClause;
    return lines;
}

QStringList sheetCreateLines(const QString& table) {
    return createLines(table, lineColumns(LineTable::Sheet), QStringLiteral("PRIMARY KEY (CNT))"));
}

namespace {

struct ReadColumns {
    const db::Database* database;
    const db::Transaction* transaction;
    QString table;
    std::vector<CatalogColumn> columns;
};

// The columns read while a CatalogReads is held (a handful of tables).
std::vector<ReadColumns>* gReadColumns = nullptr;
int gCatalogReadsHeld = 0;

void forgetReadColumns(const db::Database* database) {
    if (!gReadColumns) return;
    std::erase_if(*gReadColumns, [database](const ReadColumns& r) { return r.database == database; });
}

}  // namespace

CatalogReads::CatalogReads() {
    if (gCatalogReadsHeld++ == 0) gReadColumns = new std::vector<ReadColumns>;
}

CatalogReads::~CatalogReads() {
    if (--gCatalogReadsHeld == 0) {
        delete gReadColumns;
        gReadColumns = nullptr;
    }
}

void exec(db::Query& q, const QStringList& lines) {
    forgetReadColumns(q.database());
    q.sql().clear();
    for (const QString& l : lines) q.sql().add(l);
    q.execSQL();
}

void exec(db::Query& q, const QString& line) { exec(q, QStringList{line}); }

void commit(db::Query& q) { exec(q, QStringLiteral("COMMIT")); }

void execAndCommit(db::Query& q, const QStringList& lines) {
    exec(q, lines);
    commit(q);
}

void execSchema(db::Query& q, const QStringList& lines) {
    execAndCommit(q, lines);
    db::Transaction* tx = q.transaction();
    if (!tx || !tx->active()) return;
    q.close();
    tx->setActive(false);
    tx->setActive(true);
}

namespace {

// Opens a catalogue select whose one parameter TABLE_NAME is the table's stored (upper-case) name.
void openCatalog(db::Query& q, const QStringList& lines, const QString& table) {
    q.close();
    q.sql().clear();
    for (const QString& l : lines) q.sql().add(l);
    q.paramByName("TABLE_NAME").setString(table.toUpper());
    q.open();
}

// The first column of every row of the open select, trimmed of the catalogue's padding; closes it.
QStringList namesRead(db::Query& q) {
    QStringList names;
    for (; !q.eof(); q.next()) names << q.field(0).asString().trimmed();
    q.close();
    return names;
}

QStringList catalogNames(db::Query& q, const QStringList& lines, const QString& table) {
    openCatalog(q, lines, table);
    return namesRead(q);
}

std::vector<CatalogColumn> readCatalogColumns(db::Query& q, const QString& table) {
    openCatalog(q,
                {"select rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_SCALE,",
                 "f.RDB$FIELD_LENGTH, f.RDB$CHARACTER_LENGTH, rf.RDB$NULL_FLAG",
                 "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE",
                 "where rf.RDB$RELATION_NAME = :TABLE_NAME order by rf.RDB$FIELD_POSITION"},
                table);
    std::vector<CatalogColumn> result;
    for (; !q.eof(); q.next()) {
        CatalogColumn c;
        c.name = q.field(0).asString().trimmed();
        c.chars = static_cast<int>(q.field(5).asInteger());
        c.type = catalogType(
            static_cast<int>(q.field(1).asInteger()), static_cast<int>(q.field(2).asInteger()),
            static_cast<int>(q.field(3).asInteger()), static_cast<int>(q.field(4).asInteger()), c.chars);
        c.notNull = q.field(6).asInteger() == 1;
        result.push_back(c);
    }
    q.close();
    return result;
}

}  // namespace

std::vector<CatalogColumn> catalogColumns(db::Query& q, const QString& table) {
    const db::Transaction* tx = q.transaction();
    if (gReadColumns && tx) {
        for (const ReadColumns& r : *gReadColumns)
            if (r.transaction == tx && r.table.compare(table, Qt::CaseInsensitive) == 0) return r.columns;
    }
    std::vector<CatalogColumn> result = readCatalogColumns(q, table);
    if (gReadColumns && tx) gReadColumns->push_back({q.database(), tx, table, result});
    return result;
}

bool tableExists(db::Query& q, const QString& table) {
    return !catalogNames(
                q, {"select RDB$RELATION_NAME from RDB$RELATIONS where RDB$RELATION_NAME = :TABLE_NAME"},
                table)
                .isEmpty();
}

QStringList tableNames(db::Query& q) {
    q.close();
    q.sql().setText("select RDB$RELATION_NAME from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
    q.open();
    return namesRead(q);
}

QStringList primaryKey(db::Query& q, const QString& table) {
    return catalogNames(q,
                        {"select s.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS c",
                         "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME",
                         "where c.RDB$RELATION_NAME = :TABLE_NAME and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'",
                         "order by s.RDB$FIELD_POSITION"},
                        table);
}

QStringList indexNames(db::Query& q, const QString& table) {
    return catalogNames(q,
                        {"select i.RDB$INDEX_NAME from RDB$INDICES i where i.RDB$RELATION_NAME = :TABLE_NAME",
                         "and not exists (select 1 from RDB$RELATION_CONSTRAINTS c",
                         "where c.RDB$INDEX_NAME = i.RDB$INDEX_NAME) order by i.RDB$INDEX_NAME"},
                        table);
}

QStringList addMissingColumns(db::Query& q, const QString& table, const std::vector<Column>& columns) {
    const std::vector<CatalogColumn> present = catalogColumns(q, table);
    QStringList added;
    if (present.empty()) return added;
    QSet<QString> names;
    for (const CatalogColumn& c : present) names.insert(c.name);
    std::exception_ptr failure;
    for (const Column& c : columns) {
        if (names.contains(c.name.toUpper())) continue;
        const QString statement = c.name.startsWith("MEMO")
                                      ? memoStatement(table, c.name.mid(4).toInt())
                                      : QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, c.name, c.type);
        try {
            execSchema(q, {statement});
            added << c.name;
        } catch (const db::Error& e) {
            // The catalogue holds the column already: another workstation added it after this transaction's
            // view began. Any other refusal is passed on once the other columns were tried.
            if (!db::isDuplicateKey(e) && columnChars(catalogColumns(q, table), c.name.toUpper()) < 0 &&
                !failure)
                failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    return added;
}

QString memoStatement(const QString& table, int n) {
    return QStringLiteral("ALTER Table %1 ADD MEMO%2\tVARCHAR(80)").arg(table).arg(n, 2, 10, QChar('0'));
}

std::vector<Column> memoColumns(int first, int last) {
    std::vector<Column> c;
    for (int i = first; i <= last; ++i)
        c.push_back({QStringLiteral("MEMO%1").arg(i, 2, 10, QChar('0')), "VARCHAR(80)"});
    return c;
}

void addMemoNumber2(db::Query& q) { addMissingColumns(q, "DAT_MITUMORI_H", {{"M_NO2", "INTEGER"}}); }

void addBranchCode(db::Query& q) {
    const std::vector<CatalogColumn> present = catalogColumns(q, "DAT_MITUMORI_H");
    if (present.empty() || columnChars(present, "CD_SITEN") >= 0) return;
    tryExec(q, "ALTER Table DAT_MITUMORI_H ADD CD_SITEN SMALLINT");
}

void addHeaderMemos(db::Query& q, const QString& table, int first, int last) {
    addMissingColumns(q, table, memoColumns(first, last));
}

void widenStoredLineNames(db::Query& q) {
    const std::vector<CatalogColumn> present = catalogColumns(q, "DAT_MITUMORI_M");
    for (const char* name : {"NAME01", "NAME02"}) {
        const int chars = columnChars(present, name);
        if (chars >= 0 && chars < 50)
            tryExec(q, QStringLiteral("ALTER TABLE DAT_MITUMORI_M ALTER %1 TYPE Varchar(50)").arg(name));
    }
}

void createSettingsTable(db::Query& q) { execSchema(q, createLines("LOOK_KIHON", settingsColumns())); }

void addSettingsDate01(db::Query& q) { addMissingColumns(q, "LOOK_KIHON", {{"E_DATE01", "Date"}}); }

void addSettingsFirstStartDate(db::Query& q, const text::DateTime& today) {
    if (addMissingColumns(q, "LOOK_KIHON", {{"E_DATE0X", "Date"}}).isEmpty()) return;
    q.close();
    q.sql().setText("select * from LOOK_KIHON where CD=0");
    q.open();
    const bool missing = q.isEmpty();
    q.close();
    if (missing) {
        q.sql().setText("Insert into LOOK_KIHON (CD,E_DATE0X) Values (0,:E_DATE0X)");
    } else {
        q.sql().clear();
        q.sql().add("UPDATE LOOK_KIHON");
        q.sql().add("set E_DATE0X=:E_DATE0X");
        q.sql().add("where CD=0");
    }
    q.paramByName("E_DATE0X").setDate(today);
    q.execSQL();
    commit(q);
}

void createHeaderTable(db::Query& q, const QString& table) {
    execSchema(q, createLines(table, headerColumns()));
}

QString lineTableName(LineTable t) {
    switch (t) {
        case LineTable::LocalLines:
            return "DAT_MITUMORI_M";
        case LineTable::M2X:
            return "M_2X";
        case LineTable::M2X2:
            return "M_2X2";
        case LineTable::M2W:
            return "M_2W";
        case LineTable::HandOver:
            return "BUSAI_SEL";
        case LineTable::Sheet:
            break;
    }
    return {};
}

bool lineTableIsScratch(LineTable t) {
    return t == LineTable::M2X || t == LineTable::M2X2 || t == LineTable::HandOver;
}

bool lineTableIsPrivate(LineTable t) { return t == LineTable::M2X || t == LineTable::M2X2; }

QStringList lineTableCreateLines(LineTable t) {
    const QString table = lineTableName(t);
    QStringList lines = createLines(table, lineColumns(t));
    if (lineTableIsPrivate(t)) {
        lines.front() = QStringLiteral("CREATE GLOBAL TEMPORARY TABLE %1").arg(table);
        lines << QStringLiteral("ON COMMIT PRESERVE ROWS");
    }
    return lines;
}

bool isTemporaryTable(db::Query& q, const QString& table) {
    // RDB$RELATION_TYPE 4 and 5: a global temporary table that keeps its rows to the end of the connection or
    // of the transaction.
    return !catalogNames(q,
                         {"select RDB$RELATION_NAME from RDB$RELATIONS where RDB$RELATION_NAME = :TABLE_NAME",
                          "and RDB$RELATION_TYPE in (4, 5)"},
                         table)
                .isEmpty();
}

namespace {

void createOrEmpty(db::Query& q, const QString& table, const QStringList& createStatement, bool empty,
                   bool exists) {
    if (exists) {
        if (!empty) return;
    } else {
        try {
            execSchema(q, createStatement);
            return;
        } catch (const db::Error&) {
            if (!empty) return;
        }
    }
    q.close();
    exec(q, QStringLiteral("delete from %1").arg(table));
    commit(q);
}

}  // namespace

void createLineTable(db::Query& q, LineTable t, bool exists) {
    const QString table = lineTableName(t);
    const QStringList create = lineTableCreateLines(t);
    if (exists && lineTableIsPrivate(t) && !isTemporaryTable(q, table)) {
        // A table made before the private ones were temporary is made anew, in one statement.
        QStringList recreate = create;
        recreate.front().replace(0, int(qstrlen("CREATE")), QStringLiteral("RECREATE"));
        try {
            execSchema(q, recreate);
            return;
        } catch (const db::Error&) {
            // Another connection uses the table: it stays in the database file and is emptied below as
            // before, which serves the commands all the same.
        }
    }
    createOrEmpty(q, table, create, lineTableIsScratch(t), exists);
}

void createSheetTable(db::Query& q, const QString& table, bool exists) {
    createOrEmpty(q, table, sheetCreateLines(table), true, exists);
}

void widenLocalLineNames(db::Query& q, const QString& table) {
    const std::vector<CatalogColumn> present = catalogColumns(q, table);
    for (const char* name : {"NAME01", "NAME02", "NAME03"}) {
        const int chars = columnChars(present, name);
        if (chars >= 0 && chars < kLineNameWidth)
            execSchema(q, {QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE VARCHAR(%3)")
                               .arg(table, name)
                               .arg(kLineNameWidth)});
    }
}

QString emptyLineKey() {
    return QStringLiteral(
        "(CASE WHEN NAME03 is null and NAME01 is null and NAME02 is null and (KIN_01 is null or KIN_01=0) "
        "and "
        "(KIN_02 is null or KIN_02=0) and (M_KAZU is null or M_KAZU=0) and (J_KAZU is null or J_KAZU=0) "
        "THEN 1 END)");
}

const std::vector<Column>& workStateColumns() {
    static const std::vector<Column> columns = {{"ENDED_CLEAN", "SMALLINT"}, {"ACTIVE_SHEET", "SMALLINT"},
                                                {"COPY_NO", "INTEGER"},      {"SHEET1_COPY", "INTEGER"},
                                                {"SHEET2_COPY", "INTEGER"},  {"SHEET2_L", "INTEGER"},
                                                {"SHEET3_COPY", "INTEGER"},  {"SHEET3_L", "INTEGER"},
                                                {"SHEET3_M", "INTEGER"},     {"M_NO", "INTEGER"}};
    return columns;
}

void ensureLineIndexes(db::Query& q) {
    struct Wanted {
        const char* table;
        const char* index;
        QString key;  // the column list or COMPUTED BY expression
    };
    // The catalogue is read once per table.
    QString table;
    QStringList present;
    bool exists = false;
    for (const Wanted& w : {Wanted{"M_2W", "M_2W_LEVEL", "(L_KUBUN, M_KUBUN, S_KUBUN)"},
                            Wanted{"M_2W", "M_2W_KETA", "(KU_S_KETA)"},
                            Wanted{"M_2W", "M_2W_LOWER_LEVELS", "(M_KUBUN, S_KUBUN)"},
                            Wanted{"M_2W", "M_2W_EMPTY", "COMPUTED BY " + emptyLineKey()},
                            Wanted{"M_2W", "M_2W_TAX", "(KU_TAX)"},
                            Wanted{"DAT_MITUMORI_M", "DAT_MITUMORI_M_NO", "(M_NO, E_DATE04)"}}) {
        if (table != QLatin1String(w.table)) {
            table = QLatin1String(w.table);
            exists = tableExists(q, table);
            present = exists ? indexNames(q, table) : QStringList();
        }
        if (!exists || present.contains(w.index)) continue;
        execSchema(q, {QStringLiteral("CREATE INDEX %1 ON %2 %3").arg(w.index, table, w.key)});
        present << w.index;
    }
}

namespace {

struct SharedIndex {
    const char* table;
    const char* name;
    const char* columns;
    bool descending = false;
};

// As db/schema.sql makes them: the estimate search's newest first, the orders of the master searches.
const SharedIndex kSharedIndexes[] = {
    {"DAT_MITUMORI_H", "DAT_MITUMORI_H_NO_DESC", "M_NO", true},
    {"MAS_TOKUI", "MAS_TOKUI_ORDER_CD", "T_CD, T_KEY"},
    {"MAS_TOKUI", "MAS_TOKUI_ORDER_KEY", "T_KEY, T_CD"},
    {"MAS_TOKUI", "MAS_TOKUI_ORDER_NAME", "T_NAME01, T_KEY, T_CD"},
    {"MAS_TOKUI", "MAS_TOKUI_ORDER_ADD", "T_ADD_1, T_KEY, T_CD"},
    {"MAS_TOKUI", "MAS_TOKUI_ORDER_TEL", "T_TEL, T_KEY, T_CD"},
    {"MAS_TOKUI", "MAS_TOKUI_ORDER_KEY_D", "T_KEY", true},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_CD", "T_CD"},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_CD_D", "T_CD", true},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_KEY", "T_KEY"},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_KEY_D", "T_KEY", true},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_NAME", "T_NAME01"},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_NAME_D", "T_NAME01", true},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_TEL", "T_TEL"},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_TEL_D", "T_TEL", true},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_FAX", "T_FAX"},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_FAX_D", "T_FAX", true},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_KOUSYU", "KU_KOUSYU"},
    {"MAS_SIIRE", "MAS_SIIRE_ORDER_KOUSYU_D", "KU_KOUSYU", true},
};

}  // namespace

void ensureSharedIndexes(db::Query& q) {
    QString table;
    QStringList present;
    bool exists = false;
    for (const SharedIndex& i : kSharedIndexes) {
        if (table != QLatin1String(i.table)) {
            table = QLatin1String(i.table);
            exists = tableExists(q, table);
            present = exists ? indexNames(q, table) : QStringList();
        }
        if (!exists || present.contains(QLatin1String(i.name))) continue;
        tryExec(q, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(i.descending ? QStringLiteral("DESCENDING ") : QString(), QLatin1String(i.name),
                            table, QLatin1String(i.columns)));
    }
}

namespace {

const TaxSeed kSeedA{2019, 10, 1, 10};
const TaxSeed kSeedsB[] = {{1997, 4, 1, 5}, {2014, 4, 1, 8}, {2019, 10, 1, 10}};

void insertSeed(db::Query& q, const TaxSeed& s) {
    q.close();
    q.sql().clear();
    q.sql().add("INSERT INTO LOOK_TAX_RATE");
    q.sql().add("(e_date01,RATE)");
    q.sql().add("values");
    q.sql().add("(:e_date01,:RATE)");
    q.paramByName("e_date01").setDate(text::DateTime::fromYmd(s.year, s.month, s.day));
    q.paramByName("RATE").setInteger(s.rate);
    q.execSQL();
}

void openRateOn(db::Query& q, const text::DateTime& day) {
    q.close();
    q.sql().clear();
    q.sql().add("select First 1 RATE from LOOK_TAX_RATE");
    q.sql().add("where E_DATE01<=:E_DATE01");
    q.sql().add("order by E_DATE01 desc");
    q.paramByName("E_DATE01").setDate(day);
    q.open();
}

}  // namespace

double taxRateOn(db::Query& q, const text::DateTime& day) {
    openRateOn(q, day);
    const double rate = TextToNumber(q.fieldByName("RATE").asString());
    q.close();
    return rate;
}

TaxRateResult seedTaxRates(db::Query& q, const text::DateTime& today) {
    TaxRateResult result;
    q.close();
    q.sql().clear();
    q.sql().add("select First 1 RATE from LOOK_TAX_RATE");
    q.sql().add("where E_DATE01='10/1/2019'");
    q.open();
    if (q.isEmpty()) {
        insertSeed(q, kSeedA);
        commit(q);
        result.lastSeed = &kSeedA;
    }
    openRateOn(q, today);
    const bool noneApplies = q.isEmpty();
    q.close();
    if (noneApplies) {
        insertSeed(q, kSeedsB[0]);
        commit(q);
        insertSeed(q, kSeedsB[1]);
        insertSeed(q, kSeedsB[2]);
        commit(q);
        result.lastSeed = &kSeedsB[2];
    }
    result.rate = taxRateOn(q, today);
    return result;
}

QStringList splitScript(const QString& script) {
    QStringList statements;
    QString current;
    const int n = static_cast<int>(script.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (c == '\'' || c == '"') {
            const int end = script.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end + 1;
            current += script.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            const int end = script.indexOf('\n', i);
            i = end < 0 ? n : end;
            current += '\n';
        } else if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            const int end = script.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 1;
            current += ' ';
        } else if (c == ';') {
            if (!current.trimmed().isEmpty()) statements << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

void runScript(db::Query& q, const QString& script) {
    for (const QString& statement : splitScript(script)) {
        q.close();
        q.sql().setText(statement);
        q.execSQL();
        commit(q);
    }
}

}  // namespace schema
