#include "db/engine_calls.h"
#include "db/table.h"
#include "sheet_fixture.h"
#include "sheets/sheet_globals.h"
#include "sheets/write_back.h"

namespace {

using sheettest::Line;
using sheettest::Row;
using sheettest::SheetFixture;

Line line(int cnt, int l, int m, int s, const QString& name) { return sheettest::lineAt(cnt, l, m, s, name); }

Line subtotal(int cnt, int l, int m, int s, double group) {
    return sheettest::subtotalAt(cnt, l, m, s, group);
}

Line priced(Line l, double price, double qty, double cost, double costQty, const QString& unit = "m") {
    l.insert(l.end(),
             {{"KIN_02", price}, {"M_KAZU", qty}, {"KIN_01", cost}, {"J_KAZU", costQty}, {"TAN", unit}});
    return l;
}

Line with(Line l, const QString& column, const db::Value& v) {
    l.push_back({column, v});
    return l;
}

Row lineOf(SheetFixture& f, const QString& where);

// An estimate of two summary lines, a compound one, and subtotal rows on every level:
//   1 工事A (G_MODE 1)          2 複合 (777, G_MODE 1)      3 subtotal (G_MODE 1)
//     1-1 内訳A (no quantity)     2-1 内訳B (777)
//     1-2 内訳 5,000 (G_MODE 1)
//     1-3 subtotal (G_MODE 1)
// The detail sheet of 1-1 is then taken in on screen.
class DetailWriteBack : public SheetFixture {
  protected:
    void SetUp() override {
        addLine("M_2W", with(with(line(1, 1, 0, 0, "工事A"), "G_MODE", 1.0), "KAMOKU", int64_t(5)));
        addLine("M_2W", with(with(line(2, 2, 0, 0, "複合"), "KAMOKU", int64_t(777)), "G_MODE", 1.0));
        addLine("M_2W", subtotal(3, 3, 0, 0, 1));
        addLine("M_2W", with(line(4, 1, 1, 0, "内訳A"), "KAMOKU", int64_t(12)));
        addLine("M_2W", with(priced(line(5, 1, 2, 0, "内訳"), 5000, 1, 4000, 1, "式"), "G_MODE", 1.0));
        addLine("M_2W", with(subtotal(6, 1, 3, 0, 1), "KIN_04", 1.0));
        addLine("M_2W", with(with(line(7, 2, 1, 0, "内訳B"), "KAMOKU", int64_t(777)), "M_KAZU", 1.0));
        addLine("M_2W", priced(line(8, 1, 1, 1, "old detail"), 10, 1, 10, 1));
        addLine("M_2W", with(priced(line(9, 2, 1, 1, "compound detail"), 300, 2, 100, 2), "KIN_04", 600.0));
        for (int page : {1, 2, 3}) showPage(page);  // summary line 1, its first breakdown line, its details
        exec("delete from M_2W3");
        addLine("M_2W3", priced(line(1, 1, 1, 1, "sample"), 1500.7, 2.345, 1000, 2.345));
        addLine("M_2W3", priced(line(2, 1, 1, 2, "rate"), 1000, 5, 800, 5, "%"));
        addLine("M_2W3", subtotal(3, 1, 1, 3, 1));
        addLine("M_2W3", priced(line(4, 1, 1, 4, "hair below"), 100, 2.3, 100, 2.3));
        dm.IBT_03->close();
        dm.IBT_03->open();
    }
};

Row lineOf(SheetFixture& f, const QString& where) {
    struct Access : SheetFixture {
        using SheetFixture::rows;
    };
    return static_cast<Access&>(f).rows("select * from M_2W where " + where).at(0);
}

TEST_F(DetailWriteBack, RollsUpIntoEveryLevelAndTheCover) {
    showPage(2);

    const auto details = rows("select * from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0 order by CNT");
    ASSERT_EQ(details.size(), 4u);
    EXPECT_EQ(details[0].at("KIN_04"), "3510");
    EXPECT_EQ(details[0].at("KIN_03"), "2340");
    EXPECT_EQ(details[0].at("M_KAZU"), "2.34");
    EXPECT_EQ(details[1].at("KIN_04"), "50");
    EXPECT_EQ(details[1].at("KIN_03"), "40");
    EXPECT_EQ(details[2].at("KIN_04"), "3560");  // the subtotal row: the sum of its group
    EXPECT_EQ(details[2].at("KIN_03"), "2380");
    EXPECT_EQ(details[3].at("KIN_04"), "230");
    EXPECT_EQ(details[0].at("G_MODE"), "1");
    EXPECT_EQ(details[3].at("G_MODE"), "0");

    const Row breakdown = lineOf(*this, "L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=0");
    EXPECT_EQ(breakdown.at("KIN_02"), "3790");
    EXPECT_EQ(breakdown.at("KIN_04"), "3790");
    EXPECT_EQ(breakdown.at("KIN_01"), "2610");
    EXPECT_EQ(breakdown.at("KIN_03"), "2610");
    EXPECT_EQ(breakdown.at("M_KAZU"), "1");
    EXPECT_EQ(breakdown.at("J_KAZU"), "1");
    EXPECT_EQ(breakdown.at("TAN"), "式");
    EXPECT_EQ(breakdown.at("KAMOKU"), "9998");
    EXPECT_EQ(lineOf(*this, "L_KUBUN=1 and M_KUBUN=3").at("KIN_04"), "8790");  // breakdown subtotal row
    EXPECT_EQ(lineOf(*this, "L_KUBUN=1 and M_KUBUN=0").at("KIN_02"), "8790");

    showPage(1);
    const Row summary = lineOf(*this, "L_KUBUN=1 and M_KUBUN=0");
    EXPECT_EQ(summary.at("KIN_04"), "8790");
    EXPECT_EQ(summary.at("KAMOKU"), "9999");
    EXPECT_EQ(summary.at("TAN"), "式");

    // The cover carries the sum of the amounts the summary sheet shows.
    db::Table& sheet = *dm.IBT_01;
    double shown = 0;
    sheettest::eachRow(sheet, [&](db::Dataset& r) {
        if (r.fieldByName("KU_S_KETA").wholeNumber() >= 0) shown += r.fieldByName("見積金額").asFloat();
    });
    EXPECT_EQ(shown, 8790);  // the compound line has not been priced yet
    EXPECT_EQ(screen.coverEstimate, "8,790");
    EXPECT_EQ(lineOf(*this, "L_KUBUN=3 and M_KUBUN=0").at("KIN_04"), "8790");  // summary subtotal row
    EXPECT_EQ(gNoRecalc, 0);
}

TEST_F(DetailWriteBack, CompoundLinesKeepTheirMark) {
    showPage(2);
    showPage(1);
    dm.IBT_01->setRecNo(2);  // the compound summary line
    showPage(2);
    showPage(3);
    showPage(2);
    showPage(1);
    EXPECT_EQ(lineOf(*this, "L_KUBUN=2 and M_KUBUN=1 and S_KUBUN=0").at("KAMOKU"), "777");
    EXPECT_EQ(lineOf(*this, "L_KUBUN=2 and M_KUBUN=0").at("KAMOKU"), "777");
    EXPECT_EQ(lineOf(*this, "L_KUBUN=2 and M_KUBUN=0").at("KIN_04"), "600");
    EXPECT_EQ(screen.coverEstimate, "9,390");
    EXPECT_EQ(lineOf(*this, "L_KUBUN=3 and M_KUBUN=0").at("KIN_04"), "9390");
}

TEST_F(DetailWriteBack, HeldWriteBackChangesNothing) {
    const QStringList before = wholeEstimate();
    gFocusHold = 1;
    sheets::writeBackDetail(dm);
    EXPECT_EQ(wholeEstimate(), before);
    EXPECT_TRUE(dm.IBT_03->active());
}

TEST_F(DetailWriteBack, ClosedEmptySheetNamesNoParentAndChangesNothing) {
    exec("delete from M_2W3");
    dm.IBT_03->close();
    const QStringList before = wholeEstimate();
    sheets::writeBackDetail(dm);
    EXPECT_EQ(wholeEstimate(), before);  // the details of the last breakdown line stay
    EXPECT_EQ(scalar("select count(*) from M_2W3"), "0");
}

TEST_F(DetailWriteBack, EmptySheetRemovesTheDetailLinesOnly) {
    exec("delete from M_2W3");
    addLine("M_2W3", line(1, 1, 1, 1, ""));
    exec("UPDATE M_2W set KAMOKU=9998, KIN_04=123 where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=0");
    dm.IBT_03->close();
    dm.IBT_03->open();
    sheets::writeBackDetail(dm);
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0"), "0");
    const Row breakdown = lineOf(*this, "L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=0");
    EXPECT_EQ(breakdown.at("KAMOKU"), "");
    EXPECT_EQ(breakdown.at("KIN_04"), "123");
}

TEST_F(DetailWriteBack, CopiedLinesKeepTheirPlaceAndStoredRules) {
    exec("delete from M_2W3");
    addLine("M_2W3", priced(line(1, 1, 1, 1, "plain"), 1000, 3, 1000, 2));
    addLine("M_2W3", line(2, 1, 1, 2, ""));
    addLine("M_2W3", with(priced(line(3, 1, 1, 3, "checked"), 1000, 3, 1000, 2), "E_DATE03",
                          text::DateTime::fromYmd(2020, 2, 3)));
    addLine("M_2W3", with(priced(line(4, 1, 1, 4, "fine"), 0.4, 1.23456, 0, 5), "KU_S_KETA", int64_t(4)));
    exec("UPDATE M_2W2 set KU_TAX=1 where M_KUBUN=1");
    for (auto& t : {dm.IBT_02, dm.IBT_03}) {
        t->close();
        t->open();
    }
    sheets::writeBackDetail(dm);
    const auto r = rows("select * from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0 order by CNT");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].at("CNT"), "1");
    EXPECT_EQ(r[0].at("J_KAZU"), "3");     // the cost quantity follows the estimate quantity ...
    EXPECT_EQ(r[0].at("KIN_03"), "3000");  // ... and the cost amount the quantity stored
    EXPECT_EQ(r[1].at("CNT"), "3");
    EXPECT_EQ(r[1].at("S_KUBUN"), "3");
    EXPECT_EQ(r[1].at("J_KAZU"), "2");  // a changed line keeps its own
    EXPECT_EQ(r[1].at("KIN_03"), "2000");
    EXPECT_EQ(r[1].at("E_DATE03"), "2020/02/03");
    EXPECT_EQ(r[2].at("M_KAZU"), "1.2345");
    EXPECT_EQ(r[2].at("KIN_02"), "");  // 0.4 is cut to nothing and stored empty
    EXPECT_EQ(r[2].at("KIN_04"), "");
    for (const Row& d : r) EXPECT_EQ(d.at("KU_TAX"), "2");
}

// Lines whose stored values already hold what the copy stores go to M_2W in one statement; a line that
// needs cutting makes the copy insert line by line. Both ways store the same rows: empty texts and zero
// prices as null, codes as 0 for null, an empty line skipped while it keeps its place counted, dates,
// the tax-exempt mark. (M_2W holds none of the sheet's lines before each, so each copies the sheet whole.)
TEST_F(DetailWriteBack, OneStatementCopyStoresWhatLineByLineStores) {
    const std::vector<Line> settled{
        with(with(priced(line(1, 1, 1, 1, "settled"), 1500, 2, 1000, 2), "NAME02", QString()), "KAMOKU",
             db::Value()),
        line(2, 1, 1, 2, ""),
        with(with(priced(line(3, 1, 1, 3, "dated"), 100, 3, 0, 2), "E_DATE02", text::DateTime::fromYmd(2021, 4, 5)),
             "B_CD", QString()),
        with(with(line(4, 1, 1, 4, "text only"), "TAN", QString()), "G_MODE", db::Value()),
        with(with(with(priced(line(5, 1, 1, 5, "codes"), 200, 1.5, 150, 1.5), "S_CD", int64_t(7)), "KAMOKU",
                  int64_t(999)),
             "KEISAN_1", QStringLiteral("1.5")),
    };
    exec("UPDATE M_2W2 set KU_TAX=1 where M_KUBUN=1");
    auto writeBack = [&](const std::vector<Line>& sheet) {
        exec("delete from M_2W3");
        exec("delete from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0");
        for (const Line& l : sheet) addLine("M_2W3", l);
        EXPECT_EQ(scalar("select count(*) from M_2W3 where NAME02='' or B_CD='' or TAN='' or KIN_01=0"), "3");
        for (auto& t : {dm.IBT_02, dm.IBT_03}) {
            t->close();
            t->open();
        }
        const int64_t before = db::engineCalls().executes;
        sheets::writeBackDetail(dm);
        EXPECT_TRUE(screen.failures.isEmpty()) << screen.failures.join("\n").toStdString();
        const QString details = "from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN>0";
        EXPECT_EQ(scalar("select count(*) " + details +
                         " and (NAME02='' or B_CD='' or TAN='' or KIN_01=0 or KAMOKU is null or G_MODE is null)"),
                  "0");
        return std::pair{rows("select * " + details + " order by CNT"), db::engineCalls().executes - before};
    };
    const auto [oneStatement, fewer] = writeBack(settled);
    std::vector<Line> withCut = settled;
    withCut.push_back(priced(line(6, 1, 1, 6, "needs cutting"), 10, 1.23456, 10, 1.23456));
    auto [lineByLine, more] = writeBack(withCut);

    ASSERT_EQ(oneStatement.size(), 4u);
    ASSERT_EQ(lineByLine.size(), 5u);
    EXPECT_EQ(lineByLine.back().at("M_KAZU"), "1.23");
    EXPECT_GE(more - fewer, 4);  // the second copy ran an insert per line
    lineByLine.pop_back();
    EXPECT_EQ(oneStatement, lineByLine);
    EXPECT_EQ(oneStatement[0].at("NAME02"), "");
    EXPECT_EQ(oneStatement[1].at("CNT"), "3");
    EXPECT_EQ(oneStatement[1].at("S_KUBUN"), "3");
    EXPECT_EQ(oneStatement[1].at("E_DATE02"), "2021/04/05");
    EXPECT_EQ(oneStatement[3].at("S_CD"), "7");
    for (const Row& d : oneStatement) EXPECT_EQ(d.at("KU_TAX"), "2");
}

}  // namespace
