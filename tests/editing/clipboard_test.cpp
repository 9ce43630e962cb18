#include "common/testing/message_script.h"
#include "db/table.h"
#include "editing/editing_globals.h"
#include "editing_fixture.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "support/temp_database.h"
#include "ui/dispatch.h"
#include "ui/key.h"

namespace editingtest {
namespace {

using common::testing::expectMessage;

const QString kCutQuestion = QStringLiteral(u"行を切り取りますか？");
const QString kSameLevel = QStringLiteral(u"貼り付け先の階層は、同じ階層にして下さい。");
const QString kCutRefused = QStringLiteral(u"確認チェック行・変更チェック行は切り取りできません。");

class Clipboard : public EditingFixture {
  protected:
    // Five summary lines A..E (L_KUBUN 1..5), each with two breakdown lines of two detail lines.
    void fiveSubtrees() {
        int l = 0;
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            ++l;
            addSubtree(l, l, QString::fromLatin1(name), 2, 2, 100 * l);
        }
    }
    void selectRows(int level, std::initializer_list<int> rows) {
        bool first = true;
        for (int row : rows) {
            harness().clickCell(grid(level), row, 0, first ? ui::Shift() : ui::Shift(ui::Shift::Ctrl));
            first = false;
        }
    }
    void cut() {
        expectMessage(harness().script(), kCutQuestion, 1);
        expectMessage(harness().script(), kSameLevel, 1);
        harness().pressKey(ui::Key::letter('X'), ui::Shift::Ctrl);
    }
    void copy() {
        expectMessage(harness().script(), kSameLevel, 1);
        harness().pressKey(ui::Key::letter('C'), ui::Shift::Ctrl);
    }
    void paste() { harness().pressKey(ui::Key::letter('V'), ui::Shift::Ctrl); }
    // Child lines of M_2W without a summary line (or, for a detail line, a breakdown line) of their numbers.
    QString orphans() {
        return scalar(
            "select count(*) from M_2W c where (c.M_KUBUN>0 and not exists (select 1 from M_2W p where "
            "p.L_KUBUN=c.L_KUBUN and p.M_KUBUN=0 and p.S_KUBUN=0)) or (c.S_KUBUN>0 and not exists (select 1 "
            "from M_2W p where p.L_KUBUN=c.L_KUBUN and p.M_KUBUN=c.M_KUBUN and p.S_KUBUN=0))");
    }
    QString summaryNames() {
        QStringList names;
        for (const Row& r : rows("select NAME01 from M_2W where M_KUBUN=0 and S_KUBUN=0 order by CNT"))
            names << r.at("NAME01");
        return names.join(',');
    }
};

TEST_F(Clipboard, ThreeSummaryLinesMoveWithTheirLinesBelowAndTheTotalStays) {
    fiveSubtrees();
    showSheet(1);
    const QString total = form->E_KIN_MITU1->text();
    EXPECT_EQ(total, "6,000");
    selectRows(1, {1, 2, 3});
    cut();
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"A", "E"}));
    EXPECT_EQ(sheetColumn(1, "CNT"), (QStringList{"1", "2"}));
    EXPECT_EQ(gSkipRowRecalc, 0);
    placeCursor(1, 1, "NAME01");
    paste();
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"B", "C", "D", "A", "E"}));
    EXPECT_EQ(sheetColumn(1, "L_KUBUN"), (QStringList{"2", "3", "4", "1", "5"}));
    EXPECT_EQ(DM2->IBT_01->fieldByName("NAME01").asString(), "B");
    showSheet(0);
    EXPECT_EQ(form->E_KIN_01->text(), total);
    EXPECT_EQ(summaryNames(), "B,C,D,A,E");
    EXPECT_EQ(orphans(), "0");
    EXPECT_EQ(scalar("select count(*) from M_2W"), "35");
    showSheet(2);
    EXPECT_EQ(sheetColumn(2, "NAME01"), (QStringList{"B-1", "B-2"}));
}

TEST_F(Clipboard, ACopiedSummaryLineBringsACopyOfItsLinesBelow) {
    fiveSubtrees();
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    copy();
    EXPECT_EQ(gClipboardLevel, 1);
    EXPECT_EQ(gSkipRowRecalc, 0);
    placeCursor(1, 5, "NAME01");
    paste();
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"A", "B", "C", "D", "B", "E"}));
    // The blank line the insert opened at E took 6, so the copy is numbered from 7 at place 5.
    EXPECT_EQ(sheetColumn(1, "L_KUBUN"), (QStringList{"1", "2", "3", "4", "11", "5"}));
    showSheet(0);
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=11"), "7");
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=2"), "7");
    EXPECT_EQ(orphans(), "0");
    EXPECT_EQ(form->E_KIN_01->text(), "6,800");
}

TEST_F(Clipboard, ThePastedLinesCountInTheTotalsAtOnceWhenTheCurrentLineIsChecked) {
    fiveSubtrees();
    exec("UPDATE M_2W set E_DATE02='2024-05-01' where M_KUBUN=0");
    showSheet(1);
    EXPECT_EQ(form->E_KIN_MITU1->text(), "6,000");
    placeCursor(1, 5, "NAME01");
    copy();
    placeCursor(1, 1, "NAME01");
    paste();
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"E", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(form->E_KIN_MITU1->text(), "8,000");
}

TEST_F(Clipboard, ACopiedBreakdownLineBringsItsDetailLines) {
    fiveSubtrees();
    showSheet(2);
    placeCursor(2, 1, "NAME01");
    copy();
    placeCursor(2, 2, "NAME01");
    paste();
    EXPECT_EQ(sheetColumn(2, "NAME01"), (QStringList{"A-1", "A-1", "A-2"}));
    showSheet(3);
    EXPECT_EQ(sheetColumn(3, "NAME01"), (QStringList{"A-1-1", "A-1-2"}));
    showSheet(0);
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and S_KUBUN>0"), "6");
    EXPECT_EQ(orphans(), "0");
}

TEST_F(Clipboard, ATaxExemptLineKeepsItsMarkAndExpressionsThroughCutAndPaste) {
    fiveSubtrees();
    exec(
        "UPDATE M_2W set KU_TAX=1, KEISAN_1='2*3', KEISAN_2='4+5', NAME03=null where L_KUBUN=3 and "
        "M_KUBUN=0");
    showSheet(1);
    placeCursor(1, 3, "NAME01");
    cut();
    EXPECT_EQ(scalar("select KU_TAX from M_2X2"), "1");
    placeCursor(1, 1, "NAME01");
    paste();
    const std::vector<Row> line = rows("select KU_TAX,KEISAN_1,KEISAN_2 from M_2W1 where NAME01='C'");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0], (Row{{"KU_TAX", "1"}, {"KEISAN_1", "2*3"}, {"KEISAN_2", "4+5"}}));
    showSheet(0);
    EXPECT_EQ(scalar("select KU_TAX from M_2W where NAME01='C'"), "1");
}

TEST_F(Clipboard, ACutRefusedAtADatedLineKeepsTheClipboard) {
    fiveSubtrees();
    exec("UPDATE M_2W set E_DATE02='2024-05-01' where L_KUBUN=4 and M_KUBUN=0");
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    cut();
    placeCursor(1, 3, "NAME01");  // D, dated
    expectMessage(harness().script(), kCutQuestion, 1);
    expectMessage(harness().script(), kCutRefused, 1);
    harness().pressKey(ui::Key::letter('X'), ui::Shift::Ctrl);
    EXPECT_EQ(scalar("select NAME01 from M_2X2"), "B");
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"A", "C", "D", "E"}));
    placeCursor(1, 1, "NAME01");
    paste();
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"B", "A", "C", "D", "E"}));
}

TEST_F(Clipboard, ABreakdownLineCutUnderOneSummaryLineTakesItsDetailLinesToAnother) {
    fiveSubtrees();
    showSheet(2);
    placeCursor(2, 2, "NAME01");  // A-2 under A
    cut();
    showSheet(1);
    placeCursor(1, 3, "NAME01");  // C
    showSheet(2);
    placeCursor(2, 2, "NAME01");
    paste();
    EXPECT_EQ(sheetColumn(2, "NAME01"), (QStringList{"C-1", "A-2", "C-2"}));
    // The blank line opened at C-2 took 3, so the numbers run from 4: at place 2, 4 + 2 - 1, moved by 2.
    EXPECT_EQ(sheetColumn(2, "M_KUBUN"), (QStringList{"1", "7", "2"}));
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=3 and M_KUBUN=7 and S_KUBUN>0"), "2");
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and M_KUBUN=2"), "0");
    showSheet(1);
    showSheet(0);
    EXPECT_EQ(orphans(), "0");
    EXPECT_EQ(scalar("select KIN_02 from M_2W where L_KUBUN=1 and M_KUBUN=0"), "200");
    EXPECT_EQ(scalar("select KIN_02 from M_2W where L_KUBUN=3 and M_KUBUN=0"), "1400");
    EXPECT_EQ(form->E_KIN_01->text(), "6,000");
}

TEST_F(Clipboard, ABreakdownLinePastedOnTheSummaryGetsANumberOfItsOwn) {
    fiveSubtrees();
    showSheet(2);
    placeCursor(2, 2, "NAME01");
    cut();
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    expectMessage(harness().script(), QStringLiteral(u"実行しますか？"), 1);
    paste();
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"A", "A-2", "B", "C", "D", "E"}));
    const QStringList numbers = sheetColumn(1, "L_KUBUN");
    EXPECT_EQ(numbers.size(), 6);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 6) << numbers.join(',').toStdString();
}

TEST_F(Clipboard, AFailingPasteLeavesSheetAndClipboardAsTheyWere) {
    fiveSubtrees();
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    cut();
    exec("CREATE EXCEPTION E_INJECTED 'injected failure'");
    exec(
        "CREATE TRIGGER M_2W1_INJECTED FOR M_2W1 BEFORE INSERT AS BEGIN IF (NEW.NAME01 = 'B') THEN "
        "EXCEPTION E_INJECTED; END");
    placeCursor(1, 1, "NAME01");
    harness().script().expectError("injected failure");
    paste();
    // Not even the blank line the paste opened at the cursor stays, in the sheet or in what is committed.
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"A", "C", "D", "E"}));
    EXPECT_EQ(scalar("select NAME01 from M_2X2"), "B");
    EXPECT_EQ(scalar("select count(*) from M_2X2"), "1");
    EXPECT_EQ(DM2->IBT_01->recordCount(), 4);
    EXPECT_EQ(testsupport::committedColumn(form->IBDatabase2->attachName(),
                                           "select NAME01 from M_2W1 order by CNT"),
              (QStringList{"A", "C", "D", "E"}));
}

TEST_F(Clipboard, AnEmptyClipboardPastesNothing) {
    fiveSubtrees();
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    paste();
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"A", "B", "C", "D", "E"}));
}

}  // namespace
}  // namespace editingtest

namespace editingtest {
namespace {

struct FailRow {
    const char* name;
    bool cut;  // else the row insert
};
void PrintTo(const FailRow& r, std::ostream* os) { *os << r.name; }

class FailingRebuild : public Clipboard, public ::testing::WithParamInterface<FailRow> {};

TEST_P(FailingRebuild, LeavesSheetAndClipboardAsTheyWere) {
    fiveSubtrees();
    showSheet(1);
    placeCursor(1, 5, "NAME01");
    copy();
    exec("CREATE EXCEPTION E_INJECTED 'injected failure'");
    exec("CREATE TRIGGER M_2W1_INJECTED FOR M_2W1 BEFORE INSERT AS BEGIN EXCEPTION E_INJECTED; END");
    placeCursor(1, 2, "NAME01");
    if (GetParam().cut) expectMessage(harness().script(), kCutQuestion, 1);
    harness().script().expectError("injected failure");
    harness().pressKey(GetParam().cut ? ui::Key::letter('X') : ui::Key::Insert,
                       GetParam().cut ? ui::Shift(ui::Shift::Ctrl) : ui::Shift());
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(sheetColumn(1, "CNT"), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(scalar("select NAME01 from M_2X2"), "E");
    EXPECT_EQ(scalar("select count(*) from KAISOU_COPY"), "1");
    EXPECT_EQ(gClipboardLevel, 1);
    EXPECT_EQ(gSkipRowRecalc, 0);
    EXPECT_EQ(DM2->IBT_01->recordCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(Commands, FailingRebuild,
                         ::testing::Values(FailRow{"cut", true}, FailRow{"row_insert", false}));

}  // namespace
}  // namespace editingtest

namespace editingtest {
namespace {

struct CopyCase {
    const char* name;
    int level;
    std::vector<int> clicked;  // rows of the grid clicked in the № column, Ctrl held after the first
    QStringList copied;        // NAME01 of the clipboard rows in CNT order
    QStringList sources;       // their levels in KAISOU_COPY, "L/M/S"
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopySeveral : public Clipboard, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopySeveral, HoldsTheSelectedLinesInSheetOrderAndTheirSourcesAndReplacesTheLastCopy) {
    const CopyCase& c = GetParam();
    fiveSubtrees();
    showSheet(c.level);
    placeCursor(c.level, 1, "NAME01");
    copy();  // a first copy, replaced whole by the next
    bool first = true;
    for (int row : c.clicked) {
        harness().clickCell(grid(c.level), row, 0, first ? ui::Shift() : ui::Shift(ui::Shift::Ctrl));
        first = false;
    }
    const int cursor = DM2->sheetTable(c.level)->recNo();
    copy();
    QStringList copied, sources, places, expectedPlaces;
    for (const Row& r : rows("select CNT,NAME01,L_KUBUN,M_KUBUN,S_KUBUN from M_2X2 order by CNT")) {
        places << r.at("CNT");
        copied << r.at("NAME01");
        EXPECT_EQ(r.at("L_KUBUN") + r.at("M_KUBUN") + r.at("S_KUBUN"), "") << "a copy carries no levels";
    }
    for (const Row& r : rows("select L_KUBUN,M_KUBUN,S_KUBUN from KAISOU_COPY order by CNT"))
        sources << r.at("L_KUBUN") + "/" + r.at("M_KUBUN") + "/" + r.at("S_KUBUN");
    for (int i = 1; i <= c.copied.size(); ++i) expectedPlaces << QString::number(i);
    EXPECT_EQ(copied, c.copied);
    EXPECT_EQ(sources, c.sources);
    EXPECT_EQ(places, expectedPlaces);
    EXPECT_EQ(grid(c.level).selectedRows().count(), 0);
    EXPECT_EQ(DM2->sheetTable(c.level)->recNo(), cursor);
    EXPECT_EQ(gClipboardLevel, c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, CopySeveral,
    ::testing::Values(CopyCase{"summary", 1, {1, 3, 4}, {"B", "D", "E"}, {"2/0/0", "4/0/0", "5/0/0"}},
                      CopyCase{"summary_clicked_bottom_up", 1, {4, 0}, {"A", "E"}, {"1/0/0", "5/0/0"}},
                      CopyCase{"breakdown", 2, {1, 0}, {"A-1", "A-2"}, {"1/1/0", "1/2/0"}},
                      CopyCase{"detail", 3, {0, 1}, {"A-1-1", "A-1-2"}, {"1/1/1", "1/1/2"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editingtest
