#include "sheet_fixture.h"

#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "sheets/sheet_globals.h"
#include "sheets/subtotal_rows.h"
#include "sheets/take_in.h"
#include "sheets/write_back.h"

namespace sheettest {

namespace {

QStringList lineColumns(const QString& ninth, int nameWidth) {
    const QString names = QStringLiteral("VARCHAR(%1)").arg(nameWidth);
    return {"CNT INTEGER",
            "M_NO INTEGER",
            "L_KUBUN SMALLINT",
            "M_KUBUN SMALLINT",
            "S_KUBUN INTEGER",
            "BL_KUBUN SMALLINT",
            "BM_KUBUN SMALLINT",
            "BS_KUBUN INTEGER",
            ninth,
            "NAME01 " + names,
            "NAME02 " + names,
            "NAME03 " + names,
            "B_CD VARCHAR(20)",
            "TAN VARCHAR(12)",
            "J_KAZU DOUBLE PRECISION",
            "M_KAZU DOUBLE PRECISION",
            "KIN_01 DOUBLE PRECISION",
            "KIN_02 DOUBLE PRECISION",
            "KIN_03 DOUBLE PRECISION",
            "KIN_04 DOUBLE PRECISION",
            "KIN_05 DOUBLE PRECISION",
            "KIN_06 DOUBLE PRECISION",
            "G_MODE DOUBLE PRECISION",
            "KAMOKU SMALLINT",
            "S_CD INTEGER",
            "KEISAN_1 VARCHAR(255)",
            "KEISAN_2 VARCHAR(255)",
            "KU_S_KETA SMALLINT",
            "KU_TAX SMALLINT",
            "KU_TAX_K SMALLINT",
            "S_NAME VARCHAR(20)",
            "E_DATE01 DATE",
            "E_DATE02 DATE",
            "E_DATE03 DATE",
            "E_DATE04 DATE",
            "PC_NAME VARCHAR(40)"};
}

}  // namespace

Line lineAt(int cnt, int l, int m, int s, const QString& name, const Line& more) {
    Line line{{"CNT", int64_t(cnt)},
              {"L_KUBUN", int64_t(l)},
              {"M_KUBUN", int64_t(m)},
              {"S_KUBUN", int64_t(s)},
              {"NAME01", name.isEmpty() ? db::Value() : db::Value(name)}};
    line.insert(line.end(), more.begin(), more.end());
    return line;
}

Line subtotalAt(int cnt, int l, int m, int s, double group) {
    return lineAt(cnt, l, m, s, QString::fromUtf8(sheets::kSubtotalName1),
                  {{"NAME02", QString::fromUtf8(sheets::kSubtotalName2)},
                   {"KU_S_KETA", int64_t(-999)},
                   {"G_MODE", group}});
}

SheetFixture::SheetFixture() : tx3(&tdb.db()) {
    tx3.setParams({"read_committed, rec_version, nowait"});
    QStringList ddl;
    ddl << "CREATE TABLE M_2W (" + lineColumns("S_KETA SMALLINT", 80).join(", ") + ")";
    ddl << "CREATE TABLE M_2X (" + lineColumns("KETA INTEGER", 80).join(", ") + ")";
    QStringList sheet = lineColumns("S_KETA SMALLINT", 80);
    sheet[0] = "CNT INTEGER NOT NULL";
    for (int level = 1; level <= 3; ++level)
        ddl << QStringLiteral("CREATE TABLE M_2W%1 (").arg(level) + sheet.join(", ") + ", PRIMARY KEY (CNT))";
    ddl << "CREATE INDEX M_2W_LEVEL ON M_2W (L_KUBUN, M_KUBUN, S_KUBUN)";
    tdb.exec(ddl);
    dm.bind(nullptr, nullptr, &tdb.db(), &tdb.tx(), &tx3);
    dm.setScreen(&screen);
    gActiveSheet = 0;
    gNoRecalc = 0;
    gFocusHold = 0;
    gForceSheetCalc = 0;
    gTakeInCount = 0;
    gContextLargeCode = 0;
    gContextMiddleCode = 0;
    gSkipRowRecalc = 0;
    gAppendAtEnd = 0;
    gCalcOptA = -1;
    gCalcOptB = -1;
    gSupplierRounding = 0;
}

SheetFixture::~SheetFixture() {
    for (int level = 1; level <= 3; ++level) dm.sheetTable(level)->close();
}

void SheetFixture::showPage(int level) {
    switch (screen.sheet) {
        case 1:
            sheets::writeBackSummary(dm);
            break;
        case 2:
            sheets::writeBackBreakdown(dm);
            break;
        case 3:
            sheets::writeBackDetail(dm);
            break;
    }
    if (level == 1) sheets::takeInSummary(dm);
    if (level == 2) sheets::takeInBreakdown(dm);
    if (level == 3) sheets::takeInDetail(dm);
    gActiveSheet = level;
    screen.sheet = level;
}

void SheetFixture::addLine(const QString& table, const Line& values) {
    QStringList names, marks;
    for (const auto& [name, value] : values) {
        names << name;
        marks << ":" + name;
    }
    db::Query q(&tdb.db(), &tdb.tx());
    q.sql().setText("INSERT INTO " + table + " (" + names.join(',') + ") VALUES (" + marks.join(',') + ")");
    for (const auto& [name, value] : values) q.paramByName(name).setValue(value);
    q.execSQL();
    q.sql().setText("COMMIT");
    q.execSQL();
}

std::vector<Row> SheetFixture::rows(const QString& select) {
    db::Query q(&tdb.db(), &tdb.tx());
    q.sql().setText(select);
    q.open();
    std::vector<Row> out;
    for (; !q.eof(); q.next()) {
        Row r;
        for (int i = 0; i < q.fieldCount(); ++i) r[q.field(i).fieldName()] = q.field(i).asString();
        out.push_back(r);
    }
    return out;
}

namespace {

const char* const kWholeEstimate = "select * from M_2W order by L_KUBUN, M_KUBUN, S_KUBUN, CNT, NAME01";

QStringList rowTexts(db::Query& q) {
    QStringList out;
    for (q.open(); !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << q.field(i).fieldName() + "=" + q.field(i).asString();
        out << cells.join(' ');
    }
    q.close();
    return out;
}

}  // namespace

QStringList SheetFixture::wholeEstimate() {
    db::Query q(&tdb.db(), &tdb.tx());
    q.sql().setText(kWholeEstimate);
    return rowTexts(q);
}

QStringList SheetFixture::committedEstimate() {
    db::Database other;
    other.setDatabaseName(tdb.path());
    other.setParams(testsupport::embeddedParams());
    other.connect();
    db::Transaction tx(&other);
    tx.setParams({"read_committed, rec_version, nowait"});
    db::Query q(&other, &tx);
    q.sql().setText(kWholeEstimate);
    const QStringList out = rowTexts(q);
    tx.setActive(false);
    other.disconnect();
    return out;
}

}  // namespace sheettest
