// A write-back writes only the lines of M_2W that its sheet changes: with forced writes on, every page it
// writes waits for the disk. What it leaves in M_2W is what a write-back that replaces every line leaves.
#include <map>

#include "db/table.h"
#include "sheet_fixture.h"
#include "sheets/sheet_globals.h"
#include "sheets/write_back.h"

namespace {

using sheettest::Line;
using sheettest::SheetFixture;

Line at(int cnt, int l, int m, int s, const QString& name, double price) {
    return sheettest::lineAt(cnt, l, m, s, name,
                             {{"KIN_02", price}, {"M_KAZU", 2.0}, {"KIN_01", price / 2}, {"J_KAZU", 2.0}});
}

struct Level {
    const char* name;
    int level;
    const char* sheet;  // the sheet table
    const char* own;    // the lines of M_2W the sheet is written back in place of
};

void PrintTo(const Level& l, std::ostream* os) { *os << l.name; }

// Four summary lines, four breakdown lines under the first, four detail lines under its first; the pages
// shown down to the level's, and its sheet written back once, so M_2W holds its lines as it stores them.
class WriteBackUnchanged : public SheetFixture, public ::testing::WithParamInterface<Level> {
  protected:
    void SetUp() override {
        int cnt = 0;
        for (int i = 1; i <= 4; ++i) addLine("M_2W", at(++cnt, i, 0, 0, QStringLiteral("集計%1").arg(i), 1000));
        for (int i = 1; i <= 4; ++i) addLine("M_2W", at(++cnt, 1, i, 0, QStringLiteral("内訳%1").arg(i), 100));
        for (int i = 1; i <= 4; ++i) addLine("M_2W", at(++cnt, 1, 1, i, QStringLiteral("明細%1").arg(i), 10));
        for (int page = 1; page <= GetParam().level; ++page) showPage(page);
        writeBackSheet();
    }

    void writeBackSheet() {
        db::Table* t = dm.sheetTable(GetParam().level);
        t->close();
        t->open();
        SheetFixture::writeBack(GetParam().level);
        ASSERT_TRUE(screen.failures.isEmpty()) << screen.failures.join("\n").toStdString();
    }

    // The record version of each of the level's lines of M_2W, by its level numbers: a line written again
    // has another.
    std::map<QString, QString> versions() {
        std::map<QString, QString> v;
        for (const auto& r : rows(QStringLiteral("select RDB$RECORD_VERSION as V, L_KUBUN||'-'||M_KUBUN||'-'||"
                                                 "S_KUBUN as K from M_2W where ") +
                                  GetParam().own))
            v[r.at("K")] = r.at("V");
        return v;
    }

    QString sheet() const { return QString::fromLatin1(GetParam().sheet); }
};

TEST_P(WriteBackUnchanged, WritesOnlyTheLinesTheSheetChanged) {
    const std::map<QString, QString> before = versions();
    ASSERT_EQ(before.size(), 4u);
    const QStringList estimate = wholeEstimate();

    // Written back again as it is: no line of M_2W is written, and the estimate is as it was.
    writeBackSheet();
    EXPECT_EQ(versions(), before);
    EXPECT_EQ(wholeEstimate(), estimate);

    // One line's name changed and one line added at the end: the other lines are not written.
    exec("UPDATE " + sheet() + " set NAME02='変更' where CNT=2");
    const int level = GetParam().level;
    exec(QStringLiteral("INSERT INTO %1 (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) SELECT max(CNT)+1,max(L_KUBUN)+%2,"
                        "max(M_KUBUN)+%3,max(S_KUBUN)+%4,'追加' from %1")
             .arg(sheet())
             .arg(int(level == 1))
             .arg(int(level == 2))
             .arg(int(level == 3)));
    writeBackSheet();
    const std::map<QString, QString> after = versions();
    ASSERT_EQ(after.size(), 5u);
    int rewritten = 0;
    for (const auto& [key, version] : before) rewritten += after.at(key) != version;
    EXPECT_EQ(rewritten, 1);
    const QStringList changed = wholeEstimate();

    // The same sheet written back where M_2W holds none of its lines stores every line anew: the same
    // estimate.
    exec(QStringLiteral("delete from M_2W where ") + GetParam().own);
    writeBackSheet();
    EXPECT_EQ(wholeEstimate(), changed);
}

// The level numbers tell the lines apart; where two lines of M_2W share them, every line is replaced, and
// M_2W holds the sheet's lines once each.
TEST_P(WriteBackUnchanged, LinesSharingTheirLevelNumbersAreReplacedWhole) {
    const QStringList estimate = wholeEstimate();
    exec(QStringLiteral("INSERT INTO M_2W SELECT * FROM M_2W where ") + GetParam().own + " and CNT=(select min(CNT) from M_2W where " +
         GetParam().own + ")");
    writeBackSheet();
    EXPECT_EQ(wholeEstimate(), estimate);
}

INSTANTIATE_TEST_SUITE_P(Levels, WriteBackUnchanged,
                         ::testing::Values(Level{"summary", 1, "M_2W1", "L_KUBUN>0 and M_KUBUN=0 and S_KUBUN=0"},
                                           Level{"breakdown", 2, "M_2W2", "L_KUBUN=1 and M_KUBUN>0 and S_KUBUN=0"},
                                           Level{"detail", 3, "M_2W3", "L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
