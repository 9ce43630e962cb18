// The register key on the cover: subtotal groups, one new version of header and lines stored whole or not
// at all, the registration files, the local copy and the purge; the restore from the local copy.
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <thread>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "cover_fixture.h"
#include "db/database.h"
#include "db/engine_calls.h"
#include "db/query.h"
#include "db/transaction.h"
#include "editor/globals.h"
#include "os/date_time.h"
#include "os/line_list.h"
#include "os/path.h"
#include "store/register_choice.h"
#include "store/store_globals.h"
#include "store/subtotals.h"
#include "store/working_lines.h"
#include "support/private_server.h"

namespace {

const QString kStored = QStringLiteral(u"登録しました。");
const QString kDateQuestion = QStringLiteral(u"本日日付をセットしますか？");
const QString kFailed = QStringLiteral(u"見積を登録できませんでした。");

class Register : public CoverFixture {
  protected:
    void SetUp() override {
        CoverFixture::SetUp();
        Form_kakunin = harness().createForm<TForm_kakunin>(QStringLiteral("Form_kakunin"));
        gRegisterChoice = 0;
        gRegisterFailed = 0;
        gEstimateSaved = 0;
        gSessionHandedOver = 1;
        gProgramKey = QStringLiteral("TAKUMO");
        gCurrentDir = QDir::currentPath();
        gPcName = QStringLiteral("WS1");
        runShared({"delete from DAT_MITUMORI_H", "delete from DAT_MITUMORI_M"});
        // The lock column of the local copy, as the start-up adds it.
        runLocal({"ALTER TABLE DAT_MITUMORI_H ADD KU_ROCK SMALLINT", "delete from M_2W"});
        form().E_KOUJI_NAME->setText(QStringLiteral(u"倉庫新築工事"));
    }
    // A working line: CNT, the level numbers, a name and the amounts KIN_03, KIN_04.
    void line(int cnt, int l, int m, int s, const QString& name, double kin03 = 0, double kin04 = 0,
              const QString& more = {}, const QString& moreValues = {}) {
        addLine(cnt, QStringLiteral("L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_03,KIN_04") + more,
                QStringLiteral("%1,%2,%3,'%4',%5,%6").arg(l).arg(m).arg(s).arg(name).arg(kin03).arg(kin04) +
                    moreValues);
    }
    // F3 on a cover without a number: the date question answered no, then the notice.
    void registerNew(ui::SpeedButton* key = nullptr) {
        common::testing::expectMessage(harness().script(), kDateQuestion, 2);
        common::testing::expectMessage(harness().script(), kStored, 1);
        if (key)
            key->click();
        else
            harness().pressKey(ui::Key::f(3));
        harness().script().verifyDone();
    }
    // F3 on a numbered cover: "上書登録 &U", then the overwrite question answered yes.
    void overwrite(const QString& then) {
        harness().script().expectForm<TForm_kakunin>("Form_kakunin",
                                                     [](TForm_kakunin& k) { k.SpeedButton1->userClick(); });
        common::testing::expectMessage(harness().script(), QStringLiteral(u"上書きしてよろしいですか？"), 1);
        common::testing::expectMessage(harness().script(), then, 1);
        harness().pressKey(ui::Key::f(3));
        harness().script().verifyDone();
    }
    void unlock() {
        form().ComboBox2->setItemIndex(0);
        common::testing::expectMessage(harness().script(), QStringLiteral(u"ロックを解除してよろしいですか？"), 1);
        form().ComboBox2CloseUp(nullptr);
    }
    QString number() { return form().E_MITU_NO->text(); }
    QStringList liveSharedNames() {
        return sharedColumn("select NAME01 from DAT_MITUMORI_M where E_DATE04 is null and M_NO=" + number() +
                            " order by CNT");
    }
    QStringList fileLines(const QString& name) { return text::LineList::fromFile(name).lines(); }
};

TEST_F(Register, ANewEstimateGetsTheGeneratorsNumberAndIsStoredAsOneLockedVersion) {
    // A higher number stored earlier from this computer does not become the new estimate's number.
    runShared({"SET GENERATOR MITUMORI_H_ID TO 500",
               "insert into DAT_MITUMORI_H (M_NO,PC_NAME,E_DATE04) values (900,'WS1',CURRENT_DATE)"});
    line(1, 1, 0, 0, "summary one", 100, 150);
    line(1, 1, 1, 0, "breakdown");
    line(1, 1, 1, 1, "detail");
    line(2, 2, 0, 0, "summary two", 200, 250, ",PC_NAME", ",'OTHER'");
    registerNew();

    EXPECT_EQ(number(), "501");
    EXPECT_EQ(gRegisterFailed, 0);
    EXPECT_EQ(gEstimateSaved, 1);
    EXPECT_EQ(gSessionHandedOver, 0);
    EXPECT_EQ(form().ComboBox2->text(), QStringLiteral(u"ロック"));
    EXPECT_EQ(sharedValue("select count(*) || '/' || max(KU_ROCK) || '/' || max(NAME02) || '/' || max(PC_NAME) "
                          "from DAT_MITUMORI_H where M_NO=501 and E_DATE04 is null"),
              QStringLiteral(u"1/1/倉庫新築工事/WS1"));
    EXPECT_EQ(sharedColumn("select CNT from DAT_MITUMORI_M where M_NO=501 order by CNT"),
              QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(sharedColumn("select distinct PC_NAME from DAT_MITUMORI_M where M_NO=501"), QStringList{"WS1"});
    EXPECT_EQ(sharedValue("select NAME01 from DAT_MITUMORI_M where M_NO=501 and CNT=4"), "summary two");

    // The files: the cover block starts with the number; the lines file was named before the number
    // existed; the stored lines in MITU.CSV; all TAB-separated, without quotes or a title line.
    EXPECT_EQ(fileLines("..\\local\\TENSOU_H.DFM").value(0), "501");
    const QStringList linesFile = fileLines("..\\local\\.CSV");
    ASSERT_EQ(linesFile.size(), 4);
    EXPECT_EQ(linesFile[0].split('\t').size(), 24);
    EXPECT_EQ(linesFile[0].split('\t').value(0), "");
    EXPECT_EQ(linesFile[0].split('\t').value(7), "summary one");
    const QStringList stored = fileLines("..\\LOCAL\\MITU.CSV");
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0].split('\t').size(), 36);
    EXPECT_FALSE(stored.join("").contains('"'));

    // The local copy: one header, every working line, all under the number.
    EXPECT_EQ(localValue("select count(*) || '/' || max(KU_ROCK) from DAT_MITUMORI_H where M_NO=501"), "1/1");
    EXPECT_EQ(localValue("select count(*) from DAT_MITUMORI_M where M_NO=501 and E_DATE04 is null"), "4");
    EXPECT_EQ(localColumn("select distinct M_NO from M_2W"), QStringList{"501"});
}

// The registration files beside the local database hold the estimate: the databases' mode, not the umask's.
TEST_F(Register, TheRegistrationFilesGetTheDatabasesMode) {
    line(1, 1, 0, 0, "summary one", 100, 150);
    registerNew();
    for (const char* name : {"..\\local\\TENSOU_H.DFM", "..\\LOCAL\\MITU.CSV", "..\\local\\.CSV"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(os::Path::resolve(name)).constData(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0660u) << name;
    }
}

TEST_F(Register, SubtotalGroupsAreRecomputedPerLevelAndParent) {
    // Summary lines with a subtotal row numbered 1 at CNT 3.
    line(1, 1, 0, 0, "s1", 100, 150);
    line(2, 2, 0, 0, "s2", 200, 250);
    line(3, 3, 0, 0, "subtotal", 9, 9, ",KU_S_KETA,G_MODE", ",-999,1");
    line(4, 4, 0, 0, "s4", 300, 350, ",G_MODE", ",1");
    line(5, 5, 0, 0, "s5", 400, 450);
    // The breakdown lines of two summary lines, each parent numbered by its own subtotal row.
    line(1, 1, 1, 0, "b11", 10, 11);
    line(2, 1, 2, 0, "b1 subtotal", 0, 0, ",KU_S_KETA,G_MODE", ",-999,2");
    line(3, 1, 3, 0, "b13", 5, 5, ",G_MODE", ",2");
    line(1, 2, 1, 0, "b21", 1, 1);
    line(2, 2, 2, 0, "b22", 2, 2);
    line(3, 2, 3, 0, "b2 subtotal", 0, 0, ",KU_S_KETA,G_MODE", ",-999,4");
    line(4, 2, 4, 0, "b24", 7, 7);
    // A level without a subtotal row is left as it is.
    line(1, 1, 1, 1, "d111", 1, 1, ",G_MODE", ",7");
    registerNew();

    auto column = [this](const char* condition, const char* what) {
        return localColumn(QStringLiteral("select %1 from M_2W where %2 order by L_KUBUN,M_KUBUN,CNT")
                               .arg(what, condition));
    };
    EXPECT_EQ(column("M_KUBUN=0", "G_MODE"), QStringList({"1", "1", "1", "0", "0"}));
    EXPECT_EQ(column("KU_S_KETA=-999 and M_KUBUN=0", "cast(KIN_03 as integer) || '/' || cast(KIN_04 as integer)"), QStringList{"300/400"});
    EXPECT_EQ(column("M_KUBUN>0 and S_KUBUN=0", "G_MODE"),
              QStringList({"2", "2", "0", "4", "4", "4", "0"}));
    EXPECT_EQ(column("KU_S_KETA=-999 and M_KUBUN>0", "cast(KIN_03 as integer) || '/' || cast(KIN_04 as integer)"),
              QStringList({"10/11", "3/3"}));
    EXPECT_EQ(column("S_KUBUN>0", "G_MODE"), QStringList{"7"});
    // The stored lines carry the groups.
    EXPECT_EQ(sharedValue("select cast(G_MODE as integer) || '/' || cast(KIN_03 as integer) from DAT_MITUMORI_M "
                          "where NAME01='subtotal'"), "1/300");
}

TEST_F(Register, WithoutSubtotalRowsTheLinesStayAsTheyAre) {
    line(1, 1, 0, 0, "s1", 100, 150, ",G_MODE", ",3");
    line(2, 2, 0, 0, "s2", 200, 250);
    line(1, 1, 1, 0, "b11", 10, 11, ",G_MODE", ",5");
    store::recomputeSubtotals(local());
    EXPECT_EQ(localColumn("select coalesce(G_MODE, -1) from M_2W order by M_KUBUN,CNT"),
              QStringList({"3", "-1", "5"}));
}

TEST_F(Register, GroupNumbersReachOnlyTheLinesOfTheirOwnLevelAndParent) {
    // Detail lines of breakdown 1-1 around their subtotal row; one already holds its number.
    line(1, 1, 1, 1, "d1", 0, 0, ",G_MODE", ",3");
    line(2, 1, 1, 2, "d2", 0, 0, ",G_MODE", ",5");
    line(3, 1, 1, 3, "subtotal 1-1", 0, 0, ",KU_S_KETA,G_MODE", ",-999,5");
    line(4, 1, 1, 4, "d4", 0, 0, ",G_MODE", ",5");
    line(6, 1, 1, 6, "d6");
    // Breakdown 1-2 with positions inside the range of 1-1, and a breakdown line there too.
    line(2, 1, 2, 1, "e2", 0, 0, ",G_MODE", ",1");
    line(5, 1, 2, 2, "subtotal 1-2", 0, 0, ",KU_S_KETA,G_MODE", ",-999,8");
    line(2, 1, 2, 0, "b12", 0, 0, ",G_MODE", ",6");
    store::recomputeSubtotals(local());
    EXPECT_EQ(localColumn("select NAME01 || '=' || cast(coalesce(G_MODE, -1) as integer) from M_2W order by M_KUBUN,S_KUBUN"),
              QStringList({"d1=5", "d2=5", "subtotal 1-1=5", "d4=0", "d6=0", "b12=6", "e2=8", "subtotal 1-2=8"}));
}

TEST_F(Register, SummaryGroupsFollowThePositionsWhateverTheSummaryNumbers) {
    // Summary numbers against the order of the positions, two lines sharing position 2, and a breakdown
    // line whose number lies among them; once with every summary number, once with one missing.
    for (const char* second : {"8", "null"}) {
        SCOPED_TRACE(second);
        runLocal({"delete from M_2W"});
        line(1, 5, 0, 0, "s1");
        addLine(2, "L_KUBUN,M_KUBUN,S_KUBUN,NAME01", "3,0,0,'s2'");
        addLine(2, "L_KUBUN,M_KUBUN,S_KUBUN,NAME01", QStringLiteral("%1,0,0,'s2b'").arg(second));
        line(3, 9, 0, 0, "subtotal", 0, 0, ",KU_S_KETA,G_MODE", ",-999,2");
        line(4, 1, 0, 0, "s4", 0, 0, ",G_MODE", ",2");
        line(2, 4, 1, 0, "b41");
        store::recomputeSubtotals(local());
        EXPECT_EQ(localColumn("select NAME01 || '=' || cast(coalesce(G_MODE, -1) as integer) from M_2W "
                              "order by M_KUBUN,CNT,NAME01"),
                  QStringList({"s1=2", "s2=2", "s2b=2", "subtotal=2", "s4=0", "b41=-1"}));
    }
}

TEST_F(Register, ARegistrationStoppedByItsChecksStillRecomputesTheGroupsAndWritesTheLinesFile) {
    auto lines = [this](int amount) {
        runLocal({"delete from M_2W"});
        line(1, 1, 0, 0, "s1", amount, amount);
        line(2, 2, 0, 0, "subtotal", 0, 0, ",KU_S_KETA,G_MODE", ",-999,1");
        line(3, 3, 0, 0, "s3", 5, 5);
    };
    auto recomputed = [this] {
        return localColumn("select NAME01 || '=' || cast(G_MODE as integer) || '/' || cast(KIN_03 as integer) "
                           "from M_2W order by CNT");
    };
    // No construction name: the notice, nothing stored.
    lines(100);
    form().E_KOUJI_NAME->setText(QString());
    common::testing::expectMessage(harness().script(), QStringLiteral(u"工事名称を入力してください。"), 1);
    harness().pressKey(ui::Key::f(3));
    harness().script().verifyDone();
    EXPECT_EQ(recomputed(), QStringList({"s1=1/100", "subtotal=1/100", "s3=0/5"}));
    EXPECT_EQ(fileLines("..\\local\\.CSV").size(), 3);
    EXPECT_EQ(sharedValue("select count(*) from DAT_MITUMORI_M"), "0");

    // A registered estimate whose overwrite is declined.
    form().E_KOUJI_NAME->setText(QStringLiteral(u"倉庫新築工事"));
    registerNew();
    unlock();
    lines(300);
    harness().script().expectForm<TForm_kakunin>("Form_kakunin",
                                                 [](TForm_kakunin& k) { k.SpeedButton1->userClick(); });
    common::testing::expectMessage(harness().script(), QStringLiteral(u"上書きしてよろしいですか？"), 2);
    harness().pressKey(ui::Key::f(3));
    harness().script().verifyDone();
    EXPECT_EQ(recomputed(), QStringList({"s1=1/300", "subtotal=1/300", "s3=0/5"}));
    EXPECT_EQ(fileLines("..\\local\\" + number() + ".CSV").value(0).split('\t').value(16), "300");
    EXPECT_EQ(liveSharedNames(), QStringList({"s1", "subtotal", "s3"}));
    EXPECT_EQ(sharedValue("select cast(KIN_03 as integer) from DAT_MITUMORI_M where NAME01='subtotal'"), "100");
}

// A figure of the estimate past the largest amount of a line (a cover total with its tax, a sheet's total, a
// line or a parent of an older database) is never stored as another number: F3 refuses, naming the figure,
// reads and writes nothing (no header, no lines, no registration file), and the estimate stays as it is.
struct PastTheLimit {
    const char* name;
    std::vector<std::pair<QString, QString>> lines;  // columns; values after CNT
    const char* estimate;                            // 見積金額 on the cover
    const char16_t* said;
};
void PrintTo(const PastTheLimit& c, std::ostream* os) { *os << c.name; }

class RegisterPastTheLimit : public Register, public ::testing::WithParamInterface<PastTheLimit> {};

TEST_P(RegisterPastTheLimit, IsRefusedNamingTheFigureAndNothingIsStoredOrWritten) {
    const PastTheLimit& c = GetParam();
    int cnt = 0;
    for (const auto& [columns, values] : c.lines) addLine(++cnt, columns, values);
    gCoverCalcHold = 1;
    form().E_ZEI_RITU->setText("10");
    form().E_KIN_05->setText("0");
    form().E_KIN_01->setText(QString::fromLatin1(c.estimate));
    gCoverCalcHold = 0;
    form().SB_KEISAN_1->click();
    const QStringList cover = figures();
    const QStringList working =
        localColumn("select CNT || ' ' || coalesce(NAME01, '') from M_2W order by CNT");
    for (const char* file : {"..\\local\\.CSV", "..\\LOCAL\\MITU.CSV", "..\\local\\TENSOU_H.DFM"})
        QFile::remove(os::Path::resolve(QString::fromLatin1(file)));

    common::testing::expectMessage(harness().script(), QString::fromUtf16(c.said), 1);
    harness().pressKey(ui::Key::f(3));
    harness().script().verifyDone();
    EXPECT_EQ(gRegisterFailed, 1);
    EXPECT_EQ(number(), "");
    EXPECT_EQ(sharedValue("select count(*) from DAT_MITUMORI_H"), "0");
    EXPECT_EQ(sharedValue("select count(*) from DAT_MITUMORI_M"), "0");
    EXPECT_EQ(localValue("select count(*) from DAT_MITUMORI_H"), "0");
    for (const char* file : {"..\\local\\.CSV", "..\\LOCAL\\MITU.CSV", "..\\local\\TENSOU_H.DFM"})
        EXPECT_FALSE(QFile::exists(os::Path::resolve(QString::fromLatin1(file)))) << file;
    EXPECT_EQ(figures(), cover);
    EXPECT_EQ(localColumn("select CNT || ' ' || coalesce(NAME01, '') from M_2W order by CNT"), working);
}

const QString kSummaryLine = QStringLiteral("L_KUBUN,M_KUBUN,S_KUBUN,NAME01,TAN,M_KAZU,KIN_02,KIN_04");

INSTANTIATE_TEST_SUITE_P(
    Figures, RegisterPastTheLimit,
    ::testing::Values(
        // 改め計 999,999,890,000,701 at 10 %: the total with its tax has 16 digits, its last one a 1.
        PastTheLimit{"cover_total_with_tax",
                     {{kSummaryLine, "1,0,0,'A','式',1,999999890000701,999999890000701"}},
                     "999,999,890,000,701",
                     u"表紙の「合計金額」（1,099,999,879,000,771）は999,999,999,999,999を超えるため、"
                     u"見積を登録できません。"},
        PastTheLimit{"summary_total_of_two_lines_within_the_limit",
                     {{kSummaryLine, "1,0,0,'A','式',1,500000000000000,500000000000000"},
                      {kSummaryLine, "2,0,0,'B','式',1,500000000000000,500000000000000"}},
                     "1,000,000,000,000,000",
                     u"集計表の合計の「見積金額」（1,000,000,000,000,000）は999,999,999,999,999を超えるため"},
        PastTheLimit{"breakdown_total_under_its_summary_line",
                     {{kSummaryLine, "1,0,0,'A','式',1,900000000000000,900000000000000"},
                      {kSummaryLine, "1,1,0,'B1','式',1,600000000000000,600000000000000"},
                      {kSummaryLine, "1,2,0,'B2','式',1,600000000000000,600000000000000"}},
                     "900,000,000,000,000",
                     u"内訳書「A」の合計の「見積金額」（1,200,000,000,000,000）"},
        PastTheLimit{"parent_priced_from_its_lines",
                     {{kSummaryLine + ",KAMOKU", "1,0,0,'A','式',1,2000000000000000,2000000000000000,9998"}},
                     "1",
                     u"集計表の「A」の行の「単価」（2,000,000,000,000,000）は"},
        PastTheLimit{"line_of_an_older_database",
                     {{kSummaryLine, "1,0,0,'A','式',1,100,100"},
                      {kSummaryLine, "1,1,0,'B','式',1,100,100"},
                      {kSummaryLine, "1,1,1,'D','m',1e304,1,1e304"}},
                     "100",
                     u"明細書の「D」の行の「数量」（1E304）は"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Register, TheLinesFileGoesWhereItsNamePointedWhenTheKeyWasPressed) {
    // The current folder at F3 is not the program's: the lines file follows the folder current then, while
    // the register changes folders for its other files.
    line(1, 1, 0, 0, "summary", 100, 150);
    const QString exe = QDir::currentPath();
    QDir(exe).mkpath("../elsewhere/exe");
    QDir(exe).mkpath("../elsewhere/local");
    ASSERT_TRUE(QDir::setCurrent(exe + "/../elsewhere/exe"));
    common::testing::expectMessage(harness().script(), kDateQuestion, 2);
    common::testing::expectMessage(harness().script(), kStored, 1);
    harness().pressKey(ui::Key::f(3));
    harness().script().verifyDone();
    QDir::setCurrent(exe);
    EXPECT_EQ(QDir(exe + "/../elsewhere/local").entryList(QDir::Files | QDir::Hidden), QStringList{".CSV"});
    EXPECT_EQ(fileLines("..\\LOCAL\\MITU.CSV").size(), 1);
}

TEST_F(Register, TheLinesRecomputedInMemoryEndUpAsTheTable) {
    // Lines of every level with subtotal rows of whole, repeated, fractional and missing numbers, shared
    // positions, lines without a position or a parent, and missing or fractional amounts.
    std::mt19937 random(7);
    auto pick = [&](std::initializer_list<const char*> values) {
        return *(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(random));
    };
    QStringList inserts;
    for (int i = 0; i < 400; ++i) {
        const bool subtotal = std::uniform_int_distribution<int>(0, 5)(random) == 0;
        inserts << QStringLiteral("INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,KU_S_KETA,G_MODE,KIN_03,KIN_04) "
                                  "VALUES (%1,%2,%3,%4,%5,%6,%7,%8)")
                       .arg(pick({"null", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}),
                            pick({"null", "1", "2", "3"}), pick({"null", "0", "0", "1", "2"}),
                            pick({"0", "0", "1", "2", "3"}), subtotal ? "-999" : pick({"null", "0", "1"}),
                            subtotal ? pick({"null", "0", "1", "2", "2", "3", "1.5"}) : pick({"null", "0", "1", "4"}),
                            pick({"null", "0.1", "1.25", "100", "0.3"}), pick({"null", "0.2", "7", "0.7"}));
    }
    runLocal(inserts);
    store::WorkingLines lines = store::readWorkingLines(local());
    store::recomputeSubtotals(local(), lines);
    store::WorkingLines table = store::readWorkingLines(local());
    ASSERT_EQ(table.columns, lines.columns);
    auto sorted = [](std::vector<std::vector<db::Value>> rows) {
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            for (size_t k = 0; k < a.size(); ++k)
                if (const int c = store::compareValues(a[k], b[k])) return c < 0;
            return false;
        });
        return rows;
    };
    const auto inMemory = sorted(lines.rows), stored = sorted(table.rows);
    ASSERT_EQ(inMemory.size(), stored.size());
    const int mode = lines.column("G_MODE");
    int numbered = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        for (size_t k = 0; k < stored[i].size(); ++k)
            EXPECT_EQ(store::compareValues(inMemory[i][k], stored[i][k]), 0)
                << lines.columns[qsizetype(k)].toStdString() << " of line " << i;
        if (store::compareValues(stored[i][size_t(mode)], db::Value{0.0}) > 0) ++numbered;
    }
    // The lines did get numbers: the case is not an empty one.
    EXPECT_GT(numbered, 100);
}

TEST_F(Register, TheLinesStoredAreThoseOfTheScratchCopy) {
    // The scratch copy differs from the working lines (here by a trigger): its lines are the ones stored.
    runLocal({"CREATE TRIGGER SCRATCH_NAMES FOR M_2X ACTIVE BEFORE INSERT AS BEGIN "
              "NEW.NAME01 = NEW.NAME01 || ' copied'; END"});
    line(1, 1, 0, 0, "summary", 100, 150);
    line(1, 1, 1, 0, "breakdown", 10, 11);
    registerNew();
    EXPECT_EQ(liveSharedNames(), QStringList({"summary copied", "breakdown copied"}));
    // Stored once: no other version of the lines.
    EXPECT_EQ(sharedValue("select count(*) from DAT_MITUMORI_M"), "2");
    EXPECT_EQ(sharedValue("select count(*) from DAT_MITUMORI_H"), "1");
    EXPECT_EQ(gRegisterFailed, 0);
}

TEST_F(Register, ALocalCopyThatCannotBeWrittenIsToldAfterTheRegistrationStands) {
    runLocal({"CREATE EXCEPTION COPY_REFUSED 'copy refused'"});
    for (const char* table : {"DAT_MITUMORI_M", "DAT_MITUMORI_H"}) {
        SCOPED_TRACE(table);
        runLocal({"delete from M_2W", QStringLiteral("CREATE TRIGGER REFUSE_COPY FOR %1 ACTIVE BEFORE INSERT AS "
                                                     "BEGIN EXCEPTION COPY_REFUSED; END")
                                          .arg(table)});
        line(1, 1, 0, 0, "summary", 100, 150);
        form().E_MITU_NO->setText(QString());
        common::testing::expectMessage(harness().script(), kDateQuestion, 2);
        common::testing::expectMessage(harness().script(), kStored, 1);
        common::testing::expectMessage(harness().script(),
                                       QStringLiteral(u"見積は登録しましたが、この端末の控えを保存できませんでした。"), 1);
        harness().pressKey(ui::Key::f(3));
        harness().script().verifyDone();
        EXPECT_EQ(gRegisterFailed, 0);
        EXPECT_EQ(liveSharedNames(), QStringList{"summary"});
        // Nothing of the copy stays: no local line or header of the number, the working lines unnumbered.
        EXPECT_EQ(localValue("select count(*) from DAT_MITUMORI_M where M_NO=" + number()), "0");
        EXPECT_EQ(localValue("select count(*) from DAT_MITUMORI_H where M_NO=" + number()), "0");
        EXPECT_EQ(localValue("select count(*) from M_2W where M_NO is not null"), "0");
        runLocal({"DROP TRIGGER REFUSE_COPY"});
    }
}

TEST_F(Register, AnOverwriteNeedsTheLockReleasedAndStampsEveryOlderVersion) {
    line(1, 1, 0, 0, "first version", 100, 150);
    registerNew();
    const QString n = number();
    // Registered again at once: refused by the lock that the first registration set.
    harness().script().expectForm<TForm_kakunin>("Form_kakunin",
                                                 [](TForm_kakunin& k) { k.SpeedButton1->userClick(); });
    common::testing::expectMessage(harness().script(), QStringLiteral(u"上書きするには、ロックを解除して下さい!"), 1);
    harness().pressKey(ui::Key::f(3));
    harness().script().verifyDone();
    EXPECT_EQ(gRegisterChoice, -1);
    EXPECT_EQ(gRegisterFailed, 1);
    EXPECT_EQ(sharedValue("select count(*) from DAT_MITUMORI_M where M_NO=" + n), "1");

    for (const char* name : {"second version", "third version"}) {
        unlock();
        runLocal({QStringLiteral("update M_2W set NAME01='%1'").arg(name)});
        overwrite(kStored);
        EXPECT_EQ(number(), n);
        EXPECT_EQ(gRegisterFailed, 0);
        EXPECT_EQ(liveSharedNames(), QStringList{name});
    }
    EXPECT_EQ(sharedValue("select count(*) from DAT_MITUMORI_H where M_NO=" + n), "1");
    EXPECT_EQ(sharedValue("select KU_ROCK from DAT_MITUMORI_H where M_NO=" + n), "1");
    // Both older versions carry today's date, the first one renewed by the last registration.
    EXPECT_EQ(sharedColumn("select NAME01 from DAT_MITUMORI_M where E_DATE04=CURRENT_DATE and M_NO=" + n +
                           " order by NAME01"),
              QStringList({"first version", "second version"}));
}

TEST_F(Register, OnlyLinesReachableFromASummaryLineAreStoredEachOnce) {
    line(1, 1, 0, 0, "summary");
    line(2, 1, 0, 0, "summary sharing its number");
    line(1, 1, 1, 0, "breakdown");
    line(1, 1, 1, 1, "detail");
    line(1, 5, 1, 0, "breakdown without summary");
    line(1, 5, 1, 1, "detail under it");
    line(1, 1, 7, 1, "detail without breakdown");
    line(3, 0, 0, 0, "level 0");
    registerNew();
    const QStringList stored = {"breakdown", "detail", "summary", "summary sharing its number"};
    EXPECT_EQ(sharedColumn("select NAME01 from DAT_MITUMORI_M order by NAME01"), stored);
    QStringList fileNames;
    for (const QString& l : fileLines("..\\LOCAL\\MITU.CSV")) fileNames << l.split('\t').value(9);
    fileNames.sort();
    EXPECT_EQ(fileNames, stored);
    EXPECT_EQ(localValue("select count(*) from DAT_MITUMORI_M where M_NO=" + number()), "8");
}

TEST_F(Register, LinesTiedOnTheStoreOrderKeepTheirOrderInTheScratchCopyNullsFirst) {
    // A breakdown line and 20 detail lines at one position tie on CNT, BL_kubun, BM_kubun, L_KUBUN and
    // M_KUBUN; the details go in against their own numbers. A detail with BL_kubun 0 sorts after the tied
    // ones (null first), a summary line without a position before every other line.
    line(1, 1, 0, 0, "summary");
    line(1, 1, 1, 0, "breakdown");
    line(1, 1, 1, 9, "bl zero", 0, 0, ",BL_KUBUN", ",0");
    for (int k = 20; k >= 1; --k) line(1, 1, 1, (k * 7) % 23 + 1, QStringLiteral("detail %1").arg(k));
    runLocal({"INSERT INTO M_2W (L_KUBUN,M_KUBUN,S_KUBUN,NAME01) VALUES (2,0,0,'no position')"});
    registerNew();

    const QStringList stored =
        sharedColumn("select NAME01 from DAT_MITUMORI_M where M_NO=" + number() + " order by CNT");
    EXPECT_EQ(stored, localColumn("select NAME01 from M_2X order by CNT,BL_kubun,BM_kubun,L_KUBUN,M_KUBUN,"
                                  "RDB$DB_KEY"));
    ASSERT_EQ(stored.size(), 24);
    EXPECT_EQ(stored.mid(0, 3), QStringList({"no position", "summary", "breakdown"}));
    QStringList details;
    for (int k = 20; k >= 1; --k) details << QStringLiteral("detail %1").arg(k);
    EXPECT_EQ(stored.mid(3, 20), details);
    EXPECT_EQ(stored.last(), "bl zero");
    // The file holds the same rows in M_2X's own order.
    QStringList fileNames;
    for (const QString& l : fileLines("..\\LOCAL\\MITU.CSV")) fileNames << l.split('\t').value(9);
    EXPECT_EQ(fileNames, localColumn("select NAME01 from M_2X order by RDB$DB_KEY"));
}

TEST_F(Register, AFailedStoreLeavesTheVersionStoredBeforeAndTheCover) {
    runShared({"CREATE EXCEPTION LINE_REFUSED 'line refused'",
               "CREATE TRIGGER REFUSE_THIRD FOR DAT_MITUMORI_M ACTIVE BEFORE INSERT AS BEGIN "
               "IF (NEW.CNT = 3 AND NEW.NAME01 = 'new') THEN EXCEPTION LINE_REFUSED; END"});
    for (int cnt = 1; cnt <= 4; ++cnt) line(cnt, cnt, 0, 0, "old");
    registerNew();
    const QString n = number();
    const QString header = "select NAME02 || '/' || E_DATE02 || '/' || coalesce(KU_ROCK, 0) from DAT_MITUMORI_H where M_NO=" + n;
    unlock();
    const QString storedBefore = sharedValue(header);

    struct Row {
        const char* what;
        const char* numberBefore;  // E_MITU_NO on the cover
    };
    for (const Row& r : {Row{"an overwrite", "same"}, Row{"a new estimate", ""}}) {
        SCOPED_TRACE(r.what);
        const QString before = QString(r.numberBefore) == "same" ? n : QString();
        form().E_MITU_NO->setText(before);
        form().E_KOUJI_NAME->setText(QStringLiteral(u"変更した工事"));
        runLocal({"update M_2W set NAME01='new'"});
        if (before.isEmpty()) {
            common::testing::expectMessage(harness().script(), kDateQuestion, 2);
            common::testing::expectMessage(harness().script(), kFailed, 1);
            harness().pressKey(ui::Key::f(3));
            harness().script().verifyDone();
        } else {
            overwrite(kFailed);
        }
        EXPECT_EQ(gRegisterFailed, 1);
        EXPECT_EQ(number(), before);
        EXPECT_EQ(form().E_KOUJI_NAME->text(), QStringLiteral(u"変更した工事"));
        EXPECT_EQ(sharedValue("select count(*) from DAT_MITUMORI_H"), "1");
        EXPECT_EQ(sharedValue(header), storedBefore);
        EXPECT_EQ(sharedColumn("select NAME01 from DAT_MITUMORI_M where E_DATE04 is null and M_NO=" + n),
                  QStringList({"old", "old", "old", "old"}));
        EXPECT_EQ(sharedValue("select count(*) from DAT_MITUMORI_M"), "4");
        EXPECT_EQ(localValue("select count(*) from DAT_MITUMORI_M where NAME01='new'"), "0");
        EXPECT_EQ(localColumn("select distinct M_NO from M_2W"), QStringList{n});
    }
}

TEST_F(Register, ANumberTextThatIsNoWholeNumberIsRegisteredAsNew) {
    line(1, 1, 0, 0, "summary");
    form().E_MITU_NO->setText("12a");
    // No overwrite-or-new question and, with a text in the number, no date question.
    common::testing::expectMessage(harness().script(), kStored, 1);
    harness().pressKey(ui::Key::f(3));
    harness().script().verifyDone();
    EXPECT_EQ(number(), "1");
    EXPECT_EQ(fileLines("..\\local\\12.CSV").value(0).split('\t').value(0), "12a");
}

TEST_F(Register, ThePurgeRemovesLinesDeletedAYearAgoOfEveryNumber) {
    const text::DateTime today = text::DateTime::today();
    auto deletedDaysAgo = [&](int number, const char* name, int days) {
        const QString date = days < 0 ? QStringLiteral("null")
                                      : QStringLiteral("'%1'").arg(text::DateTime(today.value() - days)
                                                                       .toQDate()
                                                                       .toString(Qt::ISODate));
        runShared({QStringLiteral("insert into DAT_MITUMORI_M (M_NO,CNT,NAME01,E_DATE02,E_DATE04) values "
                                  "(%1,1,'%2','2000-01-01',%3)")
                       .arg(number)
                       .arg(name, date)});
    };
    deletedDaysAgo(70, "365 days", 365);
    deletedDaysAgo(70, "364 days", 364);
    deletedDaysAgo(70, "live and old", -1);
    deletedDaysAgo(71, "other number, 400 days", 400);
    line(1, 1, 0, 0, "summary");
    registerNew();
    EXPECT_EQ(sharedColumn("select NAME01 from DAT_MITUMORI_M where M_NO in (70,71) order by NAME01"),
              QStringList({"364 days", "live and old"}));
}

TEST_F(Register, TheRestorePutsBackTheLiveLocalCopyOfTheNumber) {
    runLocal({"insert into DAT_MITUMORI_M (M_NO,CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,E_DATE04) values "
              "(25,1,1,0,0,'closed',CURRENT_DATE)",
              "insert into DAT_MITUMORI_M (M_NO,CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) values (25,7,1,0,0,'copy')",
              "insert into DAT_MITUMORI_M (M_NO,CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) values (25,8,1,1,0,'copy')",
              "insert into DAT_MITUMORI_M (M_NO,CNT,NAME01) values (26,1,'other number')"});
    auto working = [this] { return localColumn("select M_NO || '/' || CNT || '/' || NAME01 from M_2W order by CNT"); };
    struct Row {
        const char* what;
        const char* number;
        ui::TabSheet* TForm1::*page;
        QStringList after;
    };
    const QStringList untouched{"0/1/edited"};
    const Row rows[] = {
        {"off the cover", "25", &TForm1::TabSheet2, untouched},
        {"a number without a live copy", "27", &TForm1::TabSheet1, untouched},
        {"the number's copy", "25", &TForm1::TabSheet1, {"25/7/copy", "25/8/copy"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        runLocal({"delete from M_2W", "insert into M_2W (M_NO,CNT,NAME01) values (0,1,'edited')"});
        form().PageControl1->setActivePage(form().*r.page);
        form().E_MITU_NO->setText(r.number);
        form().SBS_01->click();
        EXPECT_EQ(working(), r.after);
    }
}

TEST_F(Register, SeparateRegistrationStoresUnderANewNumberOnTheCoverOnly) {
    line(1, 1, 0, 0, "summary");
    registerNew();
    const QString first = number();
    // Off the cover nothing happens, and the number stays.
    form().PageControl1->setActivePage(form().TabSheet2);
    form().SBS_03->click();
    EXPECT_EQ(number(), first);
    form().PageControl1->setActivePage(form().TabSheet1);
    // A line added since carries no number; the first one carries the first number.
    line(2, 2, 0, 0, "added");
    registerNew(form().SBS_03);
    // Without the overwrite-or-new question the estimate went in anew; the first one stays.
    EXPECT_EQ(number().toInt(), first.toInt() + 1);
    EXPECT_EQ(sharedValue("select count(*) from DAT_MITUMORI_H where E_DATE04 is null"), "2");
    // Every working line carries the new number, and the local copy holds both under it.
    EXPECT_EQ(localColumn("select coalesce(M_NO, 0) from M_2W order by CNT"), QStringList({number(), number()}));
    EXPECT_EQ(localValue("select count(*) from DAT_MITUMORI_M where M_NO=" + number()), "2");
}

// Every text edit of the cover, typed as a user types, with texts longer than their columns in one-byte and
// in two-byte characters (as many as outgrow what a statement carries for the column): the cover keeps each
// within its printed width, so the registration stores what the cover shows, whole, with no refusal.
TEST_F(Register, EveryCoverTextLongerThanItsColumnIsStoredAsTheCoverShowsIt) {
    TForm1& f = form();
    std::vector<std::pair<ui::Edit*, QString>> texts = {
        {f.E_TOKUISAKI_NAME, "NAME01"}, {f.E_KOUJI_NAME, "NAME02"}, {f.E_KOUJI_BASYO, "NAME03"},
        {f.E_YUKOUKIGEN, "NAME04"},     {f.E_EIGYOU, "NAME07"},     {f.E_SEKISAN, "NAME08"}};
    ui::Edit* const lines[] = {f.E_BIKOU1,  f.E_BIKOU2,  f.E_BIKOU3,  f.E_BIKOU4,  f.E_BIKOU5,  f.E_BIKOU6,
                               f.E_BIKOU7,  f.E_BIKOU8,  f.E_BIKOU9,  f.E_BIKOU10, f.E_BIKOU11, f.E_BIKOU12,
                               f.E_BIKOU13, f.E_BIKOU14, f.E_BIKOU15, f.E_BIKOU16, f.E_BIKOU17, f.E_BIKOU18,
                               f.E_BIKOU19, f.E_BIKOU20, f.E_BIKOU21, f.E_BIKOU22, f.E_BIKOU23, f.E_BIKOU24,
                               f.E_BIKOU25, f.E_BIKOU26};
    for (int i = 0; i < 26; ++i) texts.push_back({lines[i], QStringLiteral("MEMO%1").arg(i + 1, 2, 10, QChar('0'))});
    line(1, 1, 0, 0, "summary");
    for (const QString& typed : {QString(81, u'a'), QString(107, u'あ'), QString(300, u'漢')}) {
        SCOPED_TRACE(typed.size());
        for (const auto& [edit, column] : texts) typeInto(*edit, typed);
        // The job number's edit takes no more than its column.
        typeInto(*f.E_K_NO, QString(21, u'k'));
        EXPECT_EQ(f.E_K_NO->text(), QString(20, u'k'));
        harness().click(*f.NEN01);
        registerNew();
        const QString where = " from DAT_MITUMORI_H where E_DATE04 is null and M_NO=" + number();
        for (const auto& [edit, column] : texts) {
            SCOPED_TRACE(column.toStdString());
            EXPECT_FALSE(edit->text().isEmpty());
            EXPECT_TRUE(typed.startsWith(edit->text()));
            EXPECT_EQ(sharedValue("select " + column + where), edit->text());
        }
        EXPECT_EQ(sharedValue("select JU_BAN" + where), QString(20, u'k'));
        unlock();
        f.E_MITU_NO->setText({});
    }
}

}  // namespace

TEST_F(Register, TheRegistrationFilesHoldTheLinesByteForByte) {
    // Japanese and ASCII texts, a TAB inside a text, fractions, dates, empty values and a subtotal row.
    line(1, 1, 0, 0, QStringLiteral(u"第1号 仮設工事"), 1234.5, 2000, ",NAME02,TAN,J_KAZU,E_DATE01,B_CD",
         QStringLiteral(u",'一式','式',1.25,'2024-03-05','A-01'"));
    line(1, 1, 1, 0, QStringLiteral(u"足場\t架払"), 10.125, 11, ",KAMOKU,S_CD,KU_TAX", ",3,1200,1");
    line(2, 1, 1, 1, "detail one", 0.1, 0.2, ",M_KAZU,KEISAN_2", ",-3.5,'2*3'");
    line(3, 1, 1, 2, QStringLiteral(u"小計"), 0, 0, ",KU_S_KETA,G_MODE", ",-999,1");
    line(2, 2, 0, 0, "summary two", 99999999.99, -1);
    registerNew();
    // Stored in CNT, BL_kubun, BM_kubun, L_KUBUN, M_KUBUN order, numbered anew.
    EXPECT_EQ(sharedColumn("select CNT || '=' || NAME01 from DAT_MITUMORI_M where M_NO=" + number() + " order by CNT"),
              QStringList({QStringLiteral(u"1=第1号 仮設工事"), QStringLiteral(u"2=足場\t架払"), "3=detail one",
                           "4=summary two", QStringLiteral(u"5=小計")}));

    auto bytes = [](const QString& name) {
        QFile f(os::Path::resolve(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    };
    // 24 fields in L_KUBUN, M_KUBUN, CNT order under the number shown (none yet): CP932, CR LF.
    EXPECT_EQ(bytes("..\\local\\.CSV"),
              QByteArray(
        "\t1\t0\t0\t\t\t\t\x91\xe6" "1\x8d\x86 \x89\xbc\x90\xdd\x8dH\x8e\x96\t\x88\xea\x8e\xae\t\tA-01\t\x8e\xae\t1.25\t\t\t\t1234.5\t2000\t\t\t\t1\t\t\r\n"
        "\t1\t1\t0\t\t\t\t\x91\xab\x8f\xea \x89\xcb\x95\xa5\t\t\t\t\t\t\t\t\t10.125\t11\t\t3\t1200\t1\t\t1\r\n"
        "\t1\t1\t1\t\t\t\tdetail one\t\t\t\t\t\t-3.5\t\t\t0.1\t0.2\t1\t\t\t2\t\t\r\n"
        "\t1\t1\t2\t\t\t\t\x8f\xac\x8cv\t\t\t\t\t\t\t\t\t0.1\t0.2\t1\t\t\t3\t-999\t\r\n"
        "\t2\t0\t0\t\t\t\tsummary two\t\t\t\t\t\t\t\t\t100000000\t-1\t\t\t\t2\t\t\r\n"));
    // The 36 columns of the stored lines, summary lines first.
    EXPECT_EQ(bytes("..\\LOCAL\\MITU.CSV"),
              QByteArray(
        "1\t\t1\t0\t0\t\t\t\t\t\x91\xe6" "1\x8d\x86 \x89\xbc\x90\xdd\x8dH\x8e\x96\t\x88\xea\x8e\xae\t\tA-01\t\x8e\xae\t1.25\t\t\t\t1234.5\t2000\t\t\t\t\t\t\t\t\t\t\t\t2024/03/05\t\t\t\t\r\n"
        "2\t\t2\t0\t0\t\t\t\t\tsummary two\t\t\t\t\t\t\t\t\t100000000\t-1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n"
        "1\t\t1\t1\t0\t\t\t\t\t\x91\xab\x8f\xea \x89\xcb\x95\xa5\t\t\t\t\t\t\t\t\t10.125\t11\t\t\t\t3\t1200\t\t\t\t1\t\t\t\t\t\t\t\r\n"
        "2\t\t1\t1\t1\t\t\t\t\tdetail one\t\t\t\t\t\t-3.5\t\t\t0.1\t0.2\t\t\t1\t\t\t\t2*3\t\t\t\t\t\t\t\t\t\r\n"
        "3\t\t1\t1\t2\t\t\t\t\t\x8f\xac\x8cv\t\t\t\t\t\t\t\t\t0.1\t0.2\t\t\t1\t\t\t\t\t-999\t\t\t\t\t\t\t\t\r\n"));
}

namespace {

// The shared server lost while the lines of a large estimate go in: the register's own box tells it, and
// nothing else does, also once the program is idle again (the undo of the lines' scope fails with the same
// loss and is told with it).
TEST_F(Register, AServerLostWhileTheLinesGoInIsToldInOneBox) {
    QString why;
    std::unique_ptr<testsupport::PrivateServer> server = testsupport::PrivateServer::startOwn(&why);
    if (!server) GTEST_SKIP() << "no private Firebird server: " << why.toStdString();
    db::Database& shared = *form().IBDatabase1;
    form().IBTransaction1->setActive(false);
    shared.disconnect();
    shared.setDatabaseName(server->nameFor(shared.attachName()));
    shared.setParams(server->params());
    shared.connect();
    constexpr int kLines = 20000;
    local().close();
    local().setParamCheck(false);
    local().sql().setText(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_03,KIN_04) "
                       "VALUES (:I,:I,0,0,'line '||:I,10,10); I = I + 1; END END")
            .arg(kLines));
    local().execSQL();
    local().setParamCheck(true);
    runLocal({});

    // The server is killed once the lines are going in.
    std::atomic<bool> stop{false};
    const int64_t before = db::engineCalls().executes;
    std::thread killer([&] {
        while (!stop && db::engineCalls().executes < before + kLines / 4)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!stop) server->kill();
    });
    common::testing::expectMessage(harness().script(), kDateQuestion, 2);
    common::testing::expectMessage(harness().script(), kFailed, 1);
    harness().pressKey(ui::Key::f(3));
    stop = true;
    killer.join();
    harness().script().verifyDone();
    // Idle for a while: no further box comes.
    const QDeadlineTimer idle(500);
    while (!idle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(harness().driver().errorsShown().isEmpty())
        << harness().driver().errorsShown().join('\n').toStdString();
    EXPECT_EQ(gRegisterFailed, 1);
    try {
        shared.disconnect();
    } catch (const db::Error&) {
        // The detach reports the loss told above; the connection is closed either way.
    }
}

}  // namespace
