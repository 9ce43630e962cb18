// The editor's start-up on a real work area: both databases opened, the working tables made or emptied,
// the settings and the tax rate read, and a start-up that cannot finish reported and ended.
#include <gtest/gtest.h>
#include <ostream>

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "db/database.h"
#include "editor/form1.h"
#include "editor/globals.h"
#include "startup_fixture.h"
#include "support/damaged_file.h"
#include "support/disk_faults.h"
#include "ui/db_grid.h"
#include "ui/edit.h"
#include "ui/form.h"

namespace {

using testsupport::run;
using testsupport::scalar;

const char* const kLocalTables[] = {"M_1",  "DAT_MITUMORI_H", "DAT_MITUMORI_M", "M_2X",  "M_2X2",
                                    "M_2W", "M_2W1",          "M_2W2",          "M_2W3", "LOOK_KIHON"};

TEST_F(StartupFixture, AFirstStartMakesTheLocalDatabaseAndEveryWorkingTable) {
    EXPECT_FALSE(QFile::exists(areaPath("LOCAL/TAKUMO_M.fdb")));
    TForm1& f = start();

    EXPECT_TRUE(gStartupComplete);
    EXPECT_TRUE(QFile::exists(areaPath("LOCAL/TAKUMO_M.fdb")));
    EXPECT_TRUE(f.IBDatabase1->connected() && f.IBTransaction1->active());
    EXPECT_TRUE(f.IBDatabase2->connected() && f.IBTransaction2->active());
    for (const char* table : kLocalTables) EXPECT_TRUE(schema::tableExists(local(), table)) << table;
    EXPECT_EQ(scalar(local(), "select MON$FORCED_WRITES from MON$DATABASE"), "1");
    // Pages a disk of 4 KB sectors writes whole.
    EXPECT_EQ(f.IBDatabase2->pageSize(), 4096);
    EXPECT_EQ(scalar(local(), "select count(*) from LOOK_KIHON where CD=0 and HELP_CHK is null"), "1");
    EXPECT_EQ(f.E_ZEI_RITU->text(), "10");
    EXPECT_EQ(gUserFirm, QStringLiteral(u"デモ工務店"));
    EXPECT_FALSE(f.CheckBox1->checked());
    EXPECT_TRUE(f.CheckBox1->visible());
    EXPECT_EQ(gWindowsVersion, 10);
    for (ui::DbGrid* g : {f.DBGrid1, f.DBGrid2, f.DBGrid3}) {
        // The start-up's last steps load the estimate view's layout file.
        EXPECT_EQ(g->columns()[0].width(), 23) << g->name().toStdString();
        EXPECT_EQ(g->color(), ui::colors::SkyBlue);
    }
    EXPECT_EQ(gDeleteAllowed, 1);
    EXPECT_EQ(gMaterialKeysOn, 1);
    EXPECT_EQ(gCalcOptA, -1);
    EXPECT_EQ(f.caption(), "Takumo Light Vad2021");
    EXPECT_EQ(f.SpeedButton19->caption(), QStringLiteral(u"Raze vo zoru 取込"));
}

TEST_F(StartupFixture, ASecondStartKeepsTheEstimateAndEmptiesTheScratchAndSheetTables) {
    start();
    // The first start keeps the cover it shows in M_1 already: the row below replaces it.
    run(local(), {"delete from M_1"});
    for (const char* table : {"M_1", "DAT_MITUMORI_H"})
        run(local(), {QStringLiteral("insert into %1 (M_NO, NAME01) values (3, 'kept')").arg(table)});
    for (const char* table : {"DAT_MITUMORI_M", "M_2W", "M_2X", "M_2X2", "M_2W1", "M_2W2", "M_2W3"})
        run(local(), {QStringLiteral("insert into %1 (CNT, M_NO) values (1, 3)").arg(table)});
    run(local(), {"update LOOK_KIHON set HELP_CHK=1 where CD=0"});

    TForm1& f = start();
    EXPECT_TRUE(gStartupComplete);
    for (const char* kept : {"M_1", "DAT_MITUMORI_H", "DAT_MITUMORI_M", "M_2W"})
        EXPECT_EQ(scalar(local(), QStringLiteral("select count(*) from %1").arg(kept)), "1") << kept;
    for (const char* emptied : {"M_2X", "M_2X2", "M_2W1", "M_2W2", "M_2W3"})
        EXPECT_EQ(scalar(local(), QStringLiteral("select count(*) from %1").arg(emptied)), "0") << emptied;
    EXPECT_EQ(testsupport::describe(local(), "DAT_MITUMORI_H").last(), "M_NO2 INTEGER");
    EXPECT_TRUE(f.CheckBox1->checked());
}

TEST_F(StartupFixture, AWorkingDatabaseMadeWithForcedWritesOffWritesThroughAfterTheNextStart) {
    start();
    stop();
    {  // as an earlier version of the program made it
        db::Database older;
        older.setDatabaseName(areaPath("LOCAL/TAKUMO_M.fdb"));
        older.connect();
        older.changeForcedWrites(false);
        ASSERT_FALSE(older.writesForced());
    }
    start();
    EXPECT_TRUE(gStartupComplete);
    EXPECT_EQ(scalar(local(), "select MON$FORCED_WRITES from MON$DATABASE"), "1");
}

TEST_F(StartupFixture, TheBranchOfTheCoverIsShownAgainAtTheNextStart) {
    TForm1& first = start();
    first.E_KUBUN11->setText("2");
    first.E_KU_NAME11->setText(QStringLiteral(u"旧名"));
    first.SpeedButton2->click();
    // The name is the branch register's as it stands at the start.
    TForm1& f = start();
    EXPECT_EQ(f.E_KUBUN11->text(), "2");
    EXPECT_EQ(f.E_KU_NAME11->text(), QStringLiteral(u"埼玉支店"));

    // A cover table of an older program gets the column at the start.
    run(local(), {"ALTER TABLE M_1 DROP CD_SITEN"});
    start();
    EXPECT_TRUE(testsupport::describe(local(), "M_1").contains("CD_SITEN SMALLINT"));
}

struct RateRow {
    const char* name;
    QStringList statements;  // run on the shared database before the start
    const char* shown;       // E_ZEI_RITU afterwards
    const char* rows;        // count of LOOK_TAX_RATE rows afterwards, "" for no table
};

void PrintTo(const RateRow& r, std::ostream* os) { *os << r.name; }

class StartupRates : public StartupFixture, public ::testing::WithParamInterface<RateRow> {
  protected:
    void SetUp() override {
        StartupFixture::SetUp();
        testsupport::StartupDatabases::runOn(areaPath("TKMO.FDB"), GetParam().statements);
    }
};

TEST_P(StartupRates, TheCoverShowsTheRateOfToday) {
    TForm1& f = start();
    EXPECT_TRUE(gStartupComplete);
    EXPECT_EQ(f.E_ZEI_RITU->text(), GetParam().shown);
    if (*GetParam().rows)
        EXPECT_EQ(scalar(shared(), "select count(*) from LOOK_TAX_RATE"), GetParam().rows);
    else
        EXPECT_FALSE(schema::tableExists(shared(), "LOOK_TAX_RATE"));
}

INSTANTIATE_TEST_SUITE_P(
    Rates, StartupRates,
    ::testing::Values(
        RateRow{"only_the_2014_row_gets_the_2019_row",
                {"delete from LOOK_TAX_RATE",
                 "insert into LOOK_TAX_RATE (E_DATE01, RATE) values (DATE '2014-04-01', 8)"},
                "10",
                "2"},
        RateRow{"a_user_row_of_2019_with_8_adds_nothing",
                {"delete from LOOK_TAX_RATE",
                 "insert into LOOK_TAX_RATE (E_DATE01, RATE) values (DATE '2019-10-01', 8)"},
                "8",
                "1"},
        RateRow{"a_missing_table_leaves_10_without_a_message", {"DROP TABLE LOOK_TAX_RATE"}, "10", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupFixture, ASharedDatabaseWithoutTheSettingsTableGetsItAndStarts) {
    testsupport::StartupDatabases::runOn(areaPath("TKMO.FDB"), {"DROP TABLE LOOK_KIHON"});
    start();
    EXPECT_TRUE(gStartupComplete);
    EXPECT_TRUE(schema::tableExists(shared(), "LOOK_KIHON"));
    EXPECT_EQ(gUserFirm, "");
    EXPECT_EQ(scalar(shared(), "select count(*) from LOOK_KIHON where CD=0 and E_DATE0X is not null"), "1");
}

// A start that cannot finish: one message (naming the database and giving the engine's text when the
// connection failed), then the editor closes with nothing connected, and its close saves nothing.
TEST_F(StartupFixture, AFailedConnectionIsReportedWithThePathAndEndsTheStart) {
    setSharedName("..\\NOWHERE.FDB");
    expectErrorOnStart(areaPath("NOWHERE.FDB"));
    TForm1& f = start();
    EXPECT_FALSE(gStartupComplete);
    EXPECT_FALSE(f.IBDatabase1->connected());
    EXPECT_FALSE(f.IBDatabase2->connected());
    EXPECT_TRUE(harness().app().terminated());
    ASSERT_EQ(errorsShown().size(), 1);
    EXPECT_TRUE(errorsShown()[0].contains("I/O error")) << errorsShown()[0].toStdString();
    EXPECT_FALSE(errorsShown()[0].contains("masterkey"));
    // Nothing was on screen: the box says that the program ends, not that a screen kept its work. The file is
    // called missing, as the user can act on it.
    const QString text = harness().driver().errorBoxes()[0].text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral(u"データベース「%1」が見つかりません。").arg(areaPath("NOWHERE.FDB"))))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(u"を確認してください。プログラムを終了します。")))
        << text.toStdString();
}

struct DamagedRow {
    const char* name;
    const char* file;  // in the work area
    testsupport::Damage damage;
    const char* engineSays;  // a part of the engine's text, in the details
};

void PrintTo(const DamagedRow& r, std::ostream* os) { *os << r.name; }

class DamagedAtStart : public StartupFixture, public ::testing::WithParamInterface<DamagedRow> {};

// A damaged database ends the start with one box that names it and says what the user can do; the file is
// left as it was.
TEST_P(DamagedAtStart, IsNamedAndTheStartEnds) {
    const DamagedRow& row = GetParam();
    const QString path = QFileInfo(areaPath(row.file)).absoluteFilePath();
    if (!QFile::exists(path)) testsupport::copyPrepared(testsupport::Prepared::StartedLocal, path);
    testsupport::damageFile(path, row.damage);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    expectErrorOnStart(path);
    TForm1& f = start();
    EXPECT_FALSE(gStartupComplete);
    EXPECT_FALSE(f.IBDatabase1->connected());
    EXPECT_FALSE(f.IBDatabase2->connected());
    EXPECT_TRUE(harness().app().terminated());
    ASSERT_EQ(harness().driver().errorBoxes().size(), 1);
    const ui::MessageParts& box = harness().driver().errorBoxes()[0];
    EXPECT_EQ(box.text,
              QStringLiteral(u"データベース「%1」は壊れているか、このプログラムのデータベースではありません。"
                             u"バックアップから戻すか、管理者に連絡してください。プログラムを終了します。")
                  .arg(path));
    EXPECT_TRUE(box.details.contains(row.engineSays)) << box.details.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedAtStart,
    ::testing::Values(DamagedRow{"local_page_overwritten", "LOCAL/TAKUMO_M.fdb",
                                 testsupport::Damage::PageOverwritten, "page appears encrypted"},
                      DamagedRow{"local_a_text", "LOCAL/TAKUMO_M.fdb", testsupport::Damage::ShortText,
                                 "File size is less than expected"},
                      DamagedRow{"shared_header_zeroed", "TKMO.FDB", testsupport::Damage::HeaderZeroed,
                                 "is not a valid database"},
                      DamagedRow{"shared_cut_to_half", "TKMO.FDB", testsupport::Damage::CutToHalf,
                                 "File size is less than expected"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FaultRow {
    const char* name;
    const char* path;  // in the work area: the file or the folder the fault is of
    testsupport::DiskFault fault;
    bool firstStart;       // the local database is made by this start
    const char16_t* said;  // the first sentence, of the path
};

void PrintTo(const FaultRow& r, std::ostream* os) { *os << r.name; }

class FileFaultAtStart : public StartupFixture, public ::testing::WithParamInterface<FaultRow> {};

// A local database that cannot be written ends the start with one box whose first sentence says why, of the
// file or its folder; the engine's text is in the details.
TEST_P(FileFaultAtStart, IsToldByItsCauseAndTheStartEnds) {
    const FaultRow& row = GetParam();
    if (!row.firstStart) {
        start();
        stop();
    }
    const QString path = QFileInfo(areaPath(row.path)).absoluteFilePath();
    const QString said = QString::fromUtf16(row.said).arg(path);
    const testsupport::DiskFaultScope fault(path, row.fault);
    expectErrorOnStart(said);
    TForm1& f = start();
    EXPECT_FALSE(gStartupComplete);
    EXPECT_FALSE(f.IBDatabase2->connected());
    EXPECT_TRUE(harness().app().terminated());
    ASSERT_EQ(harness().driver().errorBoxes().size(), 1u);
    const ui::MessageParts& box = harness().driver().errorBoxes()[0];
    EXPECT_TRUE(box.text.startsWith(said)) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QStringLiteral(u"プログラムを終了します。"))) << box.text.toStdString();
    EXPECT_FALSE(box.details.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileFaultAtStart,
    ::testing::Values(
        FaultRow{"LocalFileMadeReadOnly", "LOCAL/TAKUMO_M.fdb", testsupport::DiskFault::ReadOnly, false,
                 u"データベース「%"
                 u"1」に書き込む権限がないため、開けません。ファイルが読み取り専用になっていないか、"
                 u"権限を確認してください。"},
        FaultRow{"DiskFullAtTheFirstStart", "LOCAL", testsupport::DiskFault::Full, true,
                 u"フォルダー「%1」のディスクに空きがないため、データベースに書き込めませんでした。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupFixture, ALocalDatabaseThatCannotBeMadeIsReportedAndEndsTheStart) {
    QDir(areaPath("LOCAL")).removeRecursively();
    QFile blocker(areaPath("LOCAL"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    expectErrorOnStart("TAKUMO_M.fdb");
    TForm1& f = start();
    EXPECT_FALSE(gStartupComplete);
    EXPECT_FALSE(f.IBDatabase1->connected());
    EXPECT_TRUE(harness().app().terminated());
}

TEST_F(StartupFixture, ASheetTableThatCanNeitherBeMadeNorEmptiedEndsTheStartWithAMessage) {
    start();
    stop();
    testsupport::StartupDatabases::runOn(
        areaPath("LOCAL/TAKUMO_M.fdb"),
        {"DROP TABLE M_2W1", "CREATE VIEW M_2W1 (N) AS SELECT COUNT(*) FROM RDB$DATABASE"});
    expectErrorOnStart("M_2W1");
    start();
    EXPECT_FALSE(gStartupComplete);
    EXPECT_FALSE(form().IBDatabase2->connected());
    EXPECT_TRUE(harness().app().terminated());
}

TEST_F(StartupFixture, AnEmptyNetTxtIsReportedAndEndsTheStart) {
    QFile::resize("NET.TXT", 0);
    expectErrorOnStart("NET.TXT");
    start();
    EXPECT_FALSE(gStartupComplete);
    EXPECT_TRUE(harness().app().terminated());
}

TEST_F(StartupFixture, ANulInTheDatabaseNameOfNetTxtIsRefusedWithAMessage) {
    QFile net("NET.TXT");
    ASSERT_TRUE(net.open(QIODevice::WriteOnly));
    QByteArray line("..\\TKMO");
    line.append('\0');
    line.append(".FDB\r\n");
    net.write(line);
    net.close();
    expectErrorOnStart(QStringLiteral(u"NET.TXT の1行目"));
    start();
    EXPECT_FALSE(gStartupComplete);
    EXPECT_FALSE(form().IBDatabase1->connected());
    EXPECT_TRUE(harness().app().terminated());
}

TEST_F(StartupFixture, WithoutNetTxtTheSharedDatabaseIsTakumoFdbBesideTheProgramFolder) {
    QFile::remove("NET.TXT");
    QFile::rename(areaPath("TKMO.FDB"), areaPath("TAKUMO.FDB"));
    start();
    EXPECT_TRUE(gStartupComplete);
    EXPECT_EQ(form().IBDatabase1->databaseName(), "..\\TAKUMO.FDB");
}

class CallUpFilter : public StartupFixture {
  protected:
    // The call-up list's from-date edits.
    void prepare(ui::testing::Harness& h) override {
        auto* callUp = h.createForm<ui::Form>(QStringLiteral("Form_MITU_IN"));
        year = new ui::Edit(callUp, QStringLiteral("NEN01"));
        month = new ui::Edit(callUp, QStringLiteral("TUKI01"));
        day = new ui::Edit(callUp, QStringLiteral("HI01"));
    }
    ui::Edit *year = nullptr, *month = nullptr, *day = nullptr;
};

TEST_F(CallUpFilter, StartsAtTheFirstOfTheMonth360DaysBack) {
    start();
    const QDate from = QDate::currentDate().addDays(-360);
    EXPECT_EQ(year->text(), QString::number(from.year()));
    EXPECT_EQ(month->text(), QString::number(from.month()));
    EXPECT_EQ(day->text(), "1");
}

}  // namespace
