#include <ostream>

#include "db/table.h"
#include "sheet_fixture.h"
#include "sheets/sheet_globals.h"
#include "sheets/write_back.h"
#include "ui/error.h"

namespace {

using sheettest::Line;
using sheettest::SheetFixture;

Line named(int cnt, int l, int m, int s, const QString& name) {
    return {{"CNT", int64_t(cnt)}, {"L_KUBUN", int64_t(l)}, {"M_KUBUN", int64_t(m)}, {"S_KUBUN", int64_t(s)},
            {"NAME01", name},      {"KIN_02", 100.0},       {"M_KAZU", 1.0},         {"KIN_04", 100.0},
            {"KIN_01", 100.0},     {"J_KAZU", 1.0},         {"KIN_03", 100.0}};
}

struct FailureRow {
    const char* name;
    int level;
};

void PrintTo(const FailureRow& r, std::ostream* os) { *os << r.name; }

// A write-back whose inserts into M_2W fail after it has deleted the old lines: the engine refuses a line
// named FAIL, as a full disk or a killed process would stop the copy half-way.
class WriteBackFailure : public SheetFixture, public ::testing::WithParamInterface<FailureRow> {
  protected:
    void SetUp() override {
        addLine("M_2W", named(1, 1, 0, 0, "summary"));
        addLine("M_2W", named(2, 2, 0, 0, "second summary"));
        addLine("M_2W", named(3, 1, 1, 0, "breakdown"));
        addLine("M_2W", named(4, 1, 1, 1, "detail 1"));
        addLine("M_2W", named(5, 1, 1, 2, "detail 2"));
        for (int page : {1, 2, 3}) showPage(page);
        showPage(GetParam().level);
        const QString sheet = QStringLiteral("M_2W%1").arg(GetParam().level);
        Line fail = named(90, 1, GetParam().level == 1 ? 0 : 1, GetParam().level == 3 ? 9 : 0, "FAIL");
        addLine(sheet, fail);
        exec("UPDATE " + sheet + " set NAME02='edited on the sheet'");
        dm.sheetTable(GetParam().level)->close();
        dm.sheetTable(GetParam().level)->open();
        exec("CREATE EXCEPTION E_INJECTED 'injected failure'");
        exec(
            "CREATE TRIGGER M_2W_INJECTED FOR M_2W BEFORE INSERT AS BEGIN IF (NEW.NAME01 = 'FAIL') THEN "
            "EXCEPTION E_INJECTED; END");
    }

    bool writeBack() {
        switch (GetParam().level) {
            case 1:
                return sheets::writeBackSummary(dm);
            case 2:
                return sheets::writeBackBreakdown(dm);
            default:
                return sheets::writeBackDetail(dm);
        }
    }
};

TEST_P(WriteBackFailure, LeavesTheEstimateAndTheSheetAsTheyWere) {
    const int level = GetParam().level;
    const QString sheet = QStringLiteral("M_2W%1").arg(level);
    const QStringList before = wholeEstimate();
    ASSERT_EQ(committedEstimate(), before);
    const QString sheetRows =
        scalar("select list(NAME01, '|') from (select NAME01 from " + sheet + " order by CNT)");

    EXPECT_THROW(writeBack(), ui::Abort);

    EXPECT_EQ(wholeEstimate(), before);
    EXPECT_EQ(committedEstimate(), before);
    EXPECT_EQ(scalar("select list(NAME01, '|') from (select NAME01 from " + sheet + " order by CNT)"),
              sheetRows);
    ASSERT_EQ(screen.failures.size(), 1);
    EXPECT_TRUE(screen.failures[0].contains("injected failure")) << screen.failures[0].toStdString();
    db::Table& t = *dm.sheetTable(level);
    EXPECT_TRUE(t.active());
    EXPECT_FALSE(t.controlsDisabled());
    EXPECT_TRUE(screen.gridVisible[level]);
    EXPECT_EQ(gNoRecalc, 0);

    // Without the failing line the same write-back succeeds.
    exec("DELETE FROM " + sheet + " WHERE NAME01='FAIL'");
    t.close();
    t.open();
    writeBack();
    EXPECT_EQ(screen.failures.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, WriteBackFailure,
                         ::testing::Values(FailureRow{"summary", 1}, FailureRow{"breakdown", 2},
                                           FailureRow{"detail", 3}));

// The current detail line that the row recalculation cannot store (the engine refuses its update): the
// write-back stops with one report before anything is written, as the other levels do.
using CurrentLineFailure = SheetFixture;

TEST_F(CurrentLineFailure, StopsTheDetailWriteBackWithOneReport) {
    addLine("M_2W", named(1, 1, 0, 0, "summary"));
    addLine("M_2W", named(2, 1, 1, 0, "breakdown"));
    addLine("M_2W", named(3, 1, 1, 1, "FAIL"));
    addLine("M_2W", named(4, 1, 1, 2, "detail 2"));
    for (int page : {1, 2, 3}) showPage(page);
    ASSERT_EQ(dm.IBT_03->fieldByName("NAME01").asString(), "FAIL");
    exec("CREATE EXCEPTION E_INJECTED 'injected failure'");
    exec(
        "CREATE TRIGGER M_2W3_INJECTED FOR M_2W3 BEFORE UPDATE AS BEGIN IF (NEW.NAME01 = 'FAIL') THEN "
        "EXCEPTION E_INJECTED; END");
    const QStringList before = wholeEstimate();

    EXPECT_THROW(sheets::writeBackDetail(dm), ui::Abort);

    ASSERT_EQ(screen.failures.size(), 1);
    EXPECT_TRUE(screen.failures[0].contains("injected failure")) << screen.failures[0].toStdString();
    EXPECT_EQ(wholeEstimate(), before);
    EXPECT_TRUE(dm.IBT_03->active());
    EXPECT_EQ(gNoRecalc, 0);
}

// The working database out of reach when a sheet is written back (its file gone with the connection): the
// failure is shown once, the write-back stops, and once the database is back the estimate and the sheet are
// as they were.
class UnreachableWorkingDatabase : public SheetFixture, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(UnreachableWorkingDatabase, IsReportedOnceAndWritesNothing) {
    addLine("M_2W", named(1, 1, 0, 0, "summary"));
    addLine("M_2W", named(2, 1, 1, 0, "breakdown"));
    addLine("M_2W", named(3, 1, 1, 1, "detail"));
    for (int page : {1, 2, 3}) showPage(page);
    showPage(GetParam().level);
    const QString sheet = QStringLiteral("M_2W%1").arg(GetParam().level);
    exec("UPDATE " + sheet + " set NAME02='edited on the sheet'");
    const QStringList before = wholeEstimate();
    const QString path = tdb.db().databaseName();
    for (int level = 1; level <= 3; ++level) dm.sheetTable(level)->close();
    tdb.tx().commit();
    tdb.db().disconnect();
    tdb.db().setDatabaseName(path + ".missing");

    EXPECT_THROW(writeBack(GetParam().level), ui::Abort);
    EXPECT_EQ(screen.failures.size(), 1);
    EXPECT_EQ(gNoRecalc, 0);

    if (tdb.db().connected()) tdb.db().disconnect();
    tdb.db().setDatabaseName(path);
    tdb.db().connect();
    tdb.tx().setActive(true);
    EXPECT_EQ(wholeEstimate(), before);
    EXPECT_EQ(scalar("select NAME02 from " + sheet), "edited on the sheet");
}

INSTANTIATE_TEST_SUITE_P(Levels, UnreachableWorkingDatabase,
                         ::testing::Values(FailureRow{"summary", 1}, FailureRow{"breakdown", 2},
                                           FailureRow{"detail", 3}));

// A parent amount beyond the double range: the roll-up is refused with a message, and the estimate stays as
// it was.
using NonFiniteAmount = SheetFixture;

TEST_F(NonFiniteAmount, IsRefusedBeforeTheWrite) {
    addLine("M_2W", named(1, 1, 0, 0, "summary"));
    addLine("M_2W", named(2, 1, 1, 0, "breakdown"));
    addLine("M_2W", named(3, 1, 1, 1, "detail"));
    for (int page : {1, 2, 3}) showPage(page);
    // A breakdown line of 1E300 units (on its sheet and in M_2W) over its detail lines' 1E10: its amount is
    // no double.
    exec("UPDATE M_2W3 set M_KAZU=100000, J_KAZU=100000, KIN_02=100000, KIN_01=100000");
    exec("UPDATE M_2W2 set M_KAZU=1E300, J_KAZU=1E300");
    exec("UPDATE M_2W set M_KAZU=1E300, J_KAZU=1E300 where M_KUBUN=1 and S_KUBUN=0");
    for (int level : {2, 3}) {
        dm.sheetTable(level)->close();
        dm.sheetTable(level)->open();
    }
    const QStringList before = committedEstimate();
    EXPECT_THROW(sheets::writeBackDetail(dm), ui::Abort);
    ASSERT_EQ(screen.failures.size(), 1);
    EXPECT_TRUE(screen.failures[0].contains(QStringLiteral(u"範囲を超え")))
        << screen.failures[0].toStdString();
    EXPECT_EQ(committedEstimate(), before);
    EXPECT_FALSE(wholeEstimate().join('|').contains("INF"));
}

}  // namespace
