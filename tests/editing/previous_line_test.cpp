#include "db/table.h"
#include "editing/editing_globals.h"
#include "editing_fixture.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"

namespace editingtest {
namespace {

class PreviousLine : public EditingFixture {
  protected:
    void copyPrevious() { pressShifted(5); }
    QString count(const QString& where) { return scalar("select count(*) from M_2W where " + where); }
};

TEST_F(PreviousLine, ASummaryLineIsCopiedBelowItselfWithItsLinesBelowAndTheCoverTotalGrows) {
    // Five summary lines, the second (L_KUBUN 2) with a breakdown line of two detail lines; highest 7.
    int cnt = 0;
    for (int l : {1, 2, 4, 5, 7})
        addSubtree(l, ++cnt, QStringLiteral("S%1").arg(l), l == 2 ? 1 : 0, l == 2 ? 2 : 0, 100 * l);
    showSheet(1);
    EXPECT_EQ(form->E_KIN_MITU1->text(), "400");  // S2 alone carries an amount
    placeCursor(1, 3, "NAME01");
    copyPrevious();
    EXPECT_EQ(sheetColumn(1, "CNT"), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"S1", "S2", "S2", "S4", "S5", "S7"}));
    EXPECT_EQ(sheetColumn(1, "L_KUBUN"), (QStringList{"1", "2", "8", "4", "5", "7"}));
    EXPECT_EQ(DM2->IBT_01->recNo(), 3);
    EXPECT_EQ(DM2->IBT_01->fieldByName("L_KUBUN").asString(), "8");
    EXPECT_EQ(count("L_KUBUN=8"), "3");
    EXPECT_EQ(count("L_KUBUN=8 and M_KUBUN=1 and S_KUBUN=2 and NAME01='S2-1-2' and KIN_04=200"), "1");
    EXPECT_EQ(count("L_KUBUN=2"), "4");
    EXPECT_TRUE(form->ToolBar3->visible());
    EXPECT_FALSE(form->ToolBar1->visible());
    showSheet(0);
    EXPECT_EQ(form->E_KIN_01->text(), "800");
    EXPECT_EQ(count("L_KUBUN=8 and M_KUBUN=0"), "1");
}

struct LevelCase {
    const char* name;
    int level;
    int cursor;  // CNT of the line under the cursor
    QStringList names, numbers;
    const char* copiedBelow;  // lines M_2W gains under the copy
    const char* copyNumber;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class PreviousLineLevels : public PreviousLine, public ::testing::WithParamInterface<LevelCase> {};

// Summary lines A (1) and B (2), two breakdown lines each with two detail lines; M_2W also holds the detail
// lines of a breakdown line 5 of A that is gone, so A's next breakdown number is 6.
TEST_P(PreviousLineLevels, TheCopyTakesTheNextFreeNumberAndItsSourcesLinesBelow) {
    const LevelCase& c = GetParam();
    addSubtree(1, 1, "A", 2, 2, 100);
    addSubtree(2, 2, "B", 2, 2, 100);
    addLine("M_2W", {{"CNT", int64_t(1)},
                     {"L_KUBUN", int64_t(1)},
                     {"M_KUBUN", int64_t(5)},
                     {"S_KUBUN", int64_t(1)},
                     {"NAME01", QStringLiteral("orphan")}});
    showSheet(c.level);
    placeCursor(c.level, c.cursor, "NAME01");
    harness().pressKey(ui::Key::letter('Z'), ui::Shift::Ctrl);
    const char* column[] = {"", "L_KUBUN", "M_KUBUN", "S_KUBUN"};
    EXPECT_EQ(sheetColumn(c.level, "NAME01"), c.names);
    EXPECT_EQ(sheetColumn(c.level, column[c.level]), c.numbers);
    EXPECT_EQ(DM2->sheetTable(c.level)->recNo(), c.cursor);
    EXPECT_EQ(DM2->sheetTable(c.level)->fieldByName(column[c.level]).asString(), c.copyNumber);
    const QString copied = c.level == 1   ? "L_KUBUN=3"
                           : c.level == 2 ? "L_KUBUN=1 and M_KUBUN=6"
                                          : "S_KUBUN>0 and NAME01 like 'A-1-%'";
    EXPECT_EQ(count(copied), c.copiedBelow);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, PreviousLineLevels,
    ::testing::Values(
        LevelCase{"summary", 1, 2, {"A", "A", "B"}, {"1", "3", "2"}, "7", "3"},
        LevelCase{"breakdown_above_the_lines_of_a_line_gone",
                  2,
                  2,
                  {"A-1", "A-1", "A-2"},
                  {"1", "6", "2"},
                  "2",
                  "6"},
        // A detail line is copied as it is, numbers included; M_2W gets it when the sheet is written back.
        LevelCase{"detail", 3, 2, {"A-1-1", "A-1-1", "A-1-2"}, {"1", "1", "2"}, "2", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviousLine, TheCopyCarriesDatesAndTaxMarkAndTheSheetIsRebuiltWholeFromGappedPlaces) {
    addSubtree(1, 1, "A", 1, 4, 100);
    showSheet(3);
    // Places with gaps and beyond ten thousand, as a long sheet or a zero-quantity delete leaves them.
    exec("UPDATE M_2W3 set CNT=CNT*10001");
    exec(
        "UPDATE M_2W3 set E_DATE02='2024-05-01', E_DATE03='2024-06-02', KU_TAX=1, KAMOKU=null, NAME03='', "
        "G_MODE=null where NAME01='A-1-2'");
    DM2->IBT_03->close();
    DM2->IBT_03->open();
    placeCursor(3, 30003, "NAME01");
    copyPrevious();
    EXPECT_EQ(sheetColumn(3, "CNT"), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(sheetColumn(3, "NAME01"), (QStringList{"A-1-1", "A-1-2", "A-1-2", "A-1-3", "A-1-4"}));
    const std::vector<Row> copies =
        rows("select E_DATE02,E_DATE03,KU_TAX,KAMOKU,NAME03,G_MODE,S_KETA from M_2W3 where CNT in (2,3)");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0], copies[1]);
    EXPECT_EQ(copies[1], (Row{{"E_DATE02", "2024/05/01"},
                              {"E_DATE03", "2024/06/02"},
                              {"KU_TAX", "1"},
                              {"KAMOKU", "0"},
                              {"NAME03", ""},
                              {"G_MODE", "0"},
                              {"S_KETA", ""}}));
    EXPECT_EQ(scalar("select count(*) from M_2W3 where NAME03 is null"), "5");
    EXPECT_EQ(DM2->IBT_03->recNo(), 3);
}

struct NothingCase {
    const char* name;
    int level;  // 0: the cover
    int cursor;
};
void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

class PreviousLineRefused : public PreviousLine, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(PreviousLineRefused, CopiesNothingAndLeavesTheNormalKeysShown) {
    addSubtree(1, 1, "A", 2, 1, 100);
    addSubtree(2, 2, "B", 2, 1, 100);
    showSheet(GetParam().level);
    if (GetParam().level > 0) placeCursor(GetParam().level, GetParam().cursor, "NAME01");
    copyPrevious();
    EXPECT_EQ(count("1=1"), "10");
    if (GetParam().level > 0) {
        EXPECT_EQ(DM2->sheetTable(GetParam().level)->recordCount(), 2);
    }
    EXPECT_TRUE(form->ToolBar3->visible());
    EXPECT_FALSE(form->ToolBar1->visible());
}

INSTANTIATE_TEST_SUITE_P(Places, PreviousLineRefused,
                         ::testing::Values(NothingCase{"cover", 0, 0},
                                           NothingCase{"first_summary_line", 1, 1},
                                           NothingCase{"first_breakdown_line", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviousLine, AFailureCopiesNothingAndReopensTheSheetOnItsLine) {
    addSubtree(1, 1, "A", 2, 2, 100);
    addSubtree(2, 2, "B", 2, 2, 100);
    addSubtree(3, 3, "C", 0, 0, 0);
    showSheet(1);
    exec("CREATE EXCEPTION E_INJECTED 'injected failure'");
    // The subtree is copied before the sheet is rebuilt; the failure comes at its last line.
    exec(
        "CREATE TRIGGER M_2W_INJECTED FOR M_2W BEFORE INSERT AS BEGIN IF (NEW.NAME01 = 'B-2-2') THEN "
        "EXCEPTION E_INJECTED; END");
    placeCursor(1, 3, "NAME01");
    harness().script().expectError("injected failure");
    copyPrevious();
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(sheetColumn(1, "CNT"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(count("1=1"), "15");
    EXPECT_EQ(count("L_KUBUN not in (1,2,3)"), "0");
    EXPECT_EQ(DM2->IBT_01->recNo(), 3);
    EXPECT_EQ(DM2->IBT_01->recordCount(), 3);
    EXPECT_EQ(gNoRecalc, 0);
}

}  // namespace
}  // namespace editingtest
