#include "sheet_fixture.h"

#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "sheets/sheet_globals.h"
#include "sheets/subtotal_rows.h"
#include "sheets/take_in.h"
#include "sheets/write_back.h"
#include "support/set_up_times.h"

namespace sheettest {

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

void resetSheetGlobals() {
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

SheetFixture::SheetFixture() : tx3(&tdb.db()) {
    tx3.setParams({"read_committed, rec_version, nowait"});
    dm.bind(nullptr, nullptr, &tdb.db(), &tdb.tx(), &tx3);
    dm.setScreen(&screen);
    resetSheetGlobals();
    testsupport::setUpDone("SheetFixture");
}

SheetFixture::~SheetFixture() {
    for (int level = 1; level <= 3; ++level) dm.sheetTable(level)->close();
}

void SheetFixture::writeBack(int level) {
    switch (level) {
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
}

void SheetFixture::showPage(int level) {
    writeBack(screen.sheet);
    if (level == 1) sheets::takeInSummary(dm);
    if (level == 2) sheets::takeInBreakdown(dm);
    if (level == 3) sheets::takeInDetail(dm);
    gActiveSheet = level;
    screen.sheet = level;
}

void SheetFixture::addLine(const QString& table, const Line& values) {
    insertRow(tdb.db(), tdb.tx(), table, values);
}

std::vector<Row> SheetFixture::rows(const QString& select) { return readRows(tdb.db(), tdb.tx(), select); }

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
