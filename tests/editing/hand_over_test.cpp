#include "sheets/hand_over.h"

#include "db/query.h"
#include "db/table.h"
#include "editing/editing_globals.h"
#include "editing_fixture.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/dispatch.h"

namespace editingtest {
namespace {

// The insertion of handed-over lines (Button2) on the sheets.
class HandOver : public EditingFixture {
  protected:
    // Summary lines A, B, C: CNT 1..3 with L_KUBUN 1..3.
    void threeSummaryLines() {
        int l = 0;
        for (const char* name : {"A", "B", "C"}) {
            ++l;
            addLine("M_2W", {{"CNT", int64_t(l)},
                             {"L_KUBUN", int64_t(l)},
                             {"M_KUBUN", int64_t(0)},
                             {"S_KUBUN", int64_t(0)},
                             {"NAME01", QString::fromLatin1(name)}});
        }
    }
    void handOver(const std::vector<sheets::Bindings>& rows) {
        db::Query& q = *DM2->IBQ_touroku2;
        sheets::resetHandOverTable(q);
        int cnt = 0;
        for (sheets::Bindings row : rows) {
            row.emplace_back("CNT", int64_t(++cnt));
            sheets::addHandOverRow(q, row);
        }
        sheets::commitOn(q);
    }
    void twoMaterials() {
        handOver(
            {{{"NAME01", QStringLiteral("X")}, {"TAN", QStringLiteral("m")}, {"KIN_02", 120.0}},
             {{"NAME01", QStringLiteral("Y")}, {"S_CD", int64_t(3)}, {"S_NAME", QStringLiteral(u"南塗装")}},
             {{"TAN", QStringLiteral("m")}}});
    }
    void insert() { form->Button2->click(); }
};

struct PlaceRow {
    const char* name;
    bool appendAtEnd;
    bool pastTheEnd;  // the cursor run past the last line
    const char* names;
    const char* numbers;
};
void PrintTo(const PlaceRow& r, std::ostream* os) { *os << r.name; }

class HandOverPlace : public HandOver, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(HandOverPlace, TheLinesGoInFrontOfTheCurrentLineOrLastAndTheSheetIsRenumbered) {
    const PlaceRow& row = GetParam();
    threeSummaryLines();
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    if (row.pastTheEnd) {
        gNoRecalc = 1;
        DM2->IBT_01->last();
        DM2->IBT_01->next();
    }
    gAppendAtEnd = row.appendAtEnd ? 1 : 0;
    const int recNo = DM2->IBT_01->recNo();
    twoMaterials();
    insert();
    EXPECT_EQ(sheetColumn(1, "NAME01").join(','), row.names);
    EXPECT_EQ(sheetColumn(1, "L_KUBUN").join(','), row.numbers);
    EXPECT_EQ(sheetColumn(1, "CNT").join(','), "1,2,3,4,5");
    EXPECT_EQ(DM2->IBT_01->recNo(), recNo);
    EXPECT_EQ(gNoRecalc, 1);
    EXPECT_EQ(gAppendAtEnd, row.appendAtEnd ? 1 : 0);
    EXPECT_TRUE(grid(1).visible());
    // The producer's rows stay for the next producer to empty.
    EXPECT_EQ(scalar("select count(*) from BUSAI_SEL"), "3");
    gAppendAtEnd = 0;
}

INSTANTIATE_TEST_SUITE_P(Places, HandOverPlace,
                         ::testing::Values(PlaceRow{"InFrontOfLine2", false, false, "A,X,Y,B,C", "1,5,6,2,3"},
                                           PlaceRow{"AppendAtEnd", true, false, "A,B,C,X,Y", "1,2,3,7,8"},
                                           PlaceRow{"TableAtItsEnd", false, true, "A,B,C,X,Y", "1,2,3,7,8"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandOver, TheHandedOverLineKeepsItsValuesAndTheWholeNumbersBecomeZero) {
    threeSummaryLines();
    showSheet(1);
    placeCursor(1, 1, "NAME01");
    twoMaterials();
    insert();
    const std::vector<Row> r = rows(
        "select NAME01,TAN,KIN_02,S_CD,S_NAME,KAMOKU,KU_S_KETA,G_MODE,M_KUBUN,S_KUBUN,BL_KUBUN,S_KETA from "
        "M_2W1 "
        "where CNT<=2 order by CNT");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (Row{{"NAME01", "X"},
                         {"TAN", "m"},
                         {"KIN_02", "120"},
                         {"S_CD", "0"},
                         {"S_NAME", ""},
                         {"KAMOKU", "0"},
                         {"KU_S_KETA", "0"},
                         {"G_MODE", "0"},
                         {"M_KUBUN", "0"},
                         {"S_KUBUN", "0"},
                         {"BL_KUBUN", ""},
                         {"S_KETA", ""}}));
    EXPECT_EQ(r[1].at("S_CD"), "3");
    EXPECT_EQ(r[1].at("S_NAME"), QStringLiteral(u"南塗装"));
}

TEST_F(HandOver, NewSummaryNumbersStayAboveTheLinesLeftInTheEstimate) {
    threeSummaryLines();
    // Lines under 4 whose summary line is gone: a new line must not take them over.
    addLine("M_2W", {{"CNT", int64_t(1)},
                     {"L_KUBUN", int64_t(4)},
                     {"M_KUBUN", int64_t(1)},
                     {"S_KUBUN", int64_t(0)},
                     {"NAME01", QStringLiteral("stray")}});
    showSheet(1);
    placeCursor(1, 3, "NAME01");
    twoMaterials();
    insert();
    EXPECT_EQ(sheetColumn(1, "L_KUBUN").join(','), "1,2,7,8,3");
}

TEST_F(HandOver, OnTheBreakdownAndDetailSheetsTheLinesTakeTheirParentsNumbers) {
    addSubtree(1, 1, "A", 2, 2, 100);
    exec("UPDATE M_2W set BL_KUBUN=5, BM_KUBUN=7 where L_KUBUN=1 and M_KUBUN=0");
    exec("UPDATE M_2W set BM_KUBUN=9 where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=0");
    showSheet(2);
    placeCursor(2, 2, "NAME01");
    handOver({{{"NAME01", QStringLiteral("X")}, {"BL_KUBUN", int64_t(3)}},
              {{"NAME01", QStringLiteral("Y")}, {"BM_KUBUN", int64_t(4)}}});
    insert();
    EXPECT_EQ(sheetColumn(2, "NAME01").join(','), "A-1,X,Y,A-2");
    EXPECT_EQ(sheetColumn(2, "L_KUBUN").join(','), "1,1,1,1");
    EXPECT_EQ(sheetColumn(2, "M_KUBUN").join(','), "1,4,5,2");
    EXPECT_EQ(sheetColumn(2, "BL_KUBUN").join(','), "0,3,0,0");
    EXPECT_EQ(sheetColumn(2, "BM_KUBUN").join(','), "9,7,4,7");

    placeCursor(2, 1, "NAME01");
    showSheet(3);
    placeCursor(3, 1, "NAME01");
    handOver({{{"NAME01", QStringLiteral("Z")}, {"BL_KUBUN", int64_t(3)}, {"BM_KUBUN", int64_t(4)}}});
    insert();
    EXPECT_EQ(sheetColumn(3, "NAME01").join(','), "Z,A-1-1,A-1-2");
    EXPECT_EQ(sheetColumn(3, "L_KUBUN").join(','), "1,1,1");
    EXPECT_EQ(sheetColumn(3, "M_KUBUN").join(','), "1,1,1");
    // Every detail line takes a fresh number above the breakdown line's lines.
    EXPECT_EQ(sheetColumn(3, "S_KUBUN").join(','), "3,4,5");
    EXPECT_EQ(sheetColumn(3, "BL_KUBUN").join(','), "3,0,0");
    EXPECT_EQ(sheetColumn(3, "BM_KUBUN").join(','), "4,0,0");
}

TEST_F(HandOver, UnfilledLinesAreDroppedAndAUnitAloneSurvivesOnlyBeforeTheCursor) {
    threeSummaryLines();
    exec("UPDATE M_2W set NAME01=null, TAN='m' where L_KUBUN in (1,3) and M_KUBUN=0");
    addLine("M_2W",
            {{"CNT", int64_t(4)}, {"L_KUBUN", int64_t(4)}, {"M_KUBUN", int64_t(0)}, {"S_KUBUN", int64_t(0)}});
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    handOver({});
    insert();
    EXPECT_EQ(sheetColumn(1, "NAME01").join(','), ",B");
    EXPECT_EQ(sheetColumn(1, "TAN").join(','), "m,");
    EXPECT_EQ(sheetColumn(1, "CNT").join(','), "1,2");
}

// Producers hand over prices and quantities, not amounts: the sheet's totals show the sum of the lines as
// the sheet shows them at once, also when the current line is not recomputed (it carries a check date).
TEST_F(HandOver, TheTotalsAreTheSumOfTheLinesRightAfterTheInsertion) {
    addLine("M_2W", {{"CNT", int64_t(1)},
                     {"L_KUBUN", int64_t(1)},
                     {"M_KUBUN", int64_t(0)},
                     {"S_KUBUN", int64_t(0)},
                     {"NAME01", QStringLiteral("A")},
                     {"M_KAZU", 1.0},
                     {"KIN_02", 339500.0},
                     {"KIN_04", 339500.0},
                     {"E_DATE02", QStringLiteral("2024-05-01")}});
    showSheet(1);
    EXPECT_EQ(form->E_KIN_MITU1->text(), "339,500");
    handOver({{{"NAME01", QStringLiteral("X")},
               {"M_KAZU", 10.0},
               {"J_KAZU", 10.0},
               {"KIN_02", 100000.0},
               {"KIN_01", 80000.0}},
              {{"NAME01", QStringLiteral("Y")},
               {"TAN", QStringLiteral("%")},
               {"M_KAZU", 5.0},
               {"J_KAZU", 5.0},
               {"KIN_02", 4024000.0},
               {"KIN_01", 3000000.0}}});
    gAppendAtEnd = 1;
    insert();
    EXPECT_EQ(sheetColumn(1, "NAME01").join(','), "A,X,Y");
    EXPECT_EQ(form->E_KIN_MITU1->text(), "1,540,700");
    EXPECT_EQ(form->E_KIN_JITU1->text(), "950,000");
    EXPECT_EQ(form->E_KIN_01->text(), "1,540,700");
}

TEST_F(HandOver, AProducersRowFitsItsColumns) {
    handOver({{{"NAME01", QString(100, QChar(u'材'))},
               {"NAME03", QString()},
               {"M_KAZU", QStringLiteral("1,234.5")},
               {"KIN_02", QStringLiteral("abc")},
               {"KAMOKU", QStringLiteral("12x")},
               {"S_CD", QStringLiteral(" 7")}}});
    const std::vector<Row> r = rows("select NAME01,NAME03,M_KAZU,KIN_02,KAMOKU,S_CD from BUSAI_SEL");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("NAME01"), QString(80, QChar(u'材')));
    EXPECT_EQ(r[0].at("NAME03"), "");
    EXPECT_EQ(scalar("select count(*) from BUSAI_SEL where NAME03 is null"), "1");
    EXPECT_EQ(r[0].at("M_KAZU"), "1234.5");
    EXPECT_EQ(r[0].at("KIN_02"), "0");
    EXPECT_EQ(r[0].at("KAMOKU"), "0");
    EXPECT_EQ(r[0].at("S_CD"), "7");
}

TEST_F(HandOver, AFailingRebuildLeavesTheSheetAndTheNextLineIsRecomputed) {
    threeSummaryLines();
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    twoMaterials();
    exec("CREATE EXCEPTION E_INJECTED 'injected failure'");
    exec(
        "CREATE TRIGGER M_2W1_INJECTED FOR M_2W1 BEFORE INSERT AS BEGIN IF (NEW.NAME01 = 'Y') THEN "
        "EXCEPTION E_INJECTED; END");
    harness().script().expectError("injected failure");
    ui::dispatch([this] { insert(); });
    EXPECT_EQ(sheetColumn(1, "NAME01").join(','), "A,B,C");
    EXPECT_EQ(sheetColumn(1, "CNT").join(','), "1,2,3");
    EXPECT_EQ(DM2->IBT_01->recNo(), 2);
    EXPECT_TRUE(grid(1).visible());
    EXPECT_EQ(gNoRecalc, 0);
    exec("DROP TRIGGER M_2W1_INJECTED");

    // The line typed next is recomputed when it is left.
    DM2->IBT_01->edit();
    DM2->IBT_01->fieldByName("M_KAZU").setFloat(3);
    DM2->IBT_01->fieldByName("KIN_02").setFloat(250);
    DM2->IBT_01->next();
    EXPECT_EQ(scalar("select KIN_04 from M_2W1 where NAME01='B'"), "750");
}

// A handed-over line past the largest number of a line (a price of an older database's estimate or
// material): nothing is inserted, the sheet stays as it was, and the refusal names the line and its value.
TEST_F(HandOver, ALinePastTheLargestNumberRefusesTheWholeHandOver) {
    const struct {
        sheets::Bindings row;
        const char16_t* said;
    } cases[] = {
        {{{"NAME01", QStringLiteral("Y")}, {"M_KAZU", 99999999.0}, {"KIN_02", 99999999.0}},
         u"取り込む2行目「Y」の「見積金額」（9,999,999,800,000,000）は999,999,999,999,"
         u"999を超えるため、取り込めませ"
         u"ん。何も取り込まれていません。"},
        {{{"NAME01", QStringLiteral("Y")}, {"M_KAZU", 1.0}, {"KIN_01", 1e304}},
         u"取り込む2行目「Y」の「実行単価」（1"},
    };
    threeSummaryLines();
    showSheet(1);
    placeCursor(1, 2, "NAME01");
    for (const auto& c : cases) {
        handOver({{{"NAME01", QStringLiteral("X")}, {"KIN_02", 120.0}}, c.row});
        harness().script().expectError(QString::fromUtf16(c.said));
        ui::dispatch([this] { insert(); });
        harness().script().verifyDone();
        EXPECT_EQ(sheetColumn(1, "NAME01").join(','), "A,B,C");
        EXPECT_EQ(scalar("select count(*) from M_2W1"), "3");
        EXPECT_EQ(DM2->IBT_01->recNo(), 2);
        EXPECT_TRUE(grid(1).visible());
    }
}

// On a breakdown sheet a handed-over line without dates is stored with its estimate quantity as cost
// quantity: a cost price within the limit by the line's own cost quantity refuses the hand-over when the
// quantity written back would put its cost amount past the limit.
TEST_F(HandOver, ALineWhoseWrittenBackCostAmountPassesTheLimitRefusesTheHandOver) {
    threeSummaryLines();
    addLine("M_2W", {{"CNT", int64_t(4)},
                     {"L_KUBUN", int64_t(1)},
                     {"M_KUBUN", int64_t(1)},
                     {"S_KUBUN", int64_t(0)},
                     {"NAME01", QStringLiteral("A1")}});
    showSheet(2);
    placeCursor(2, 1, "NAME01");
    handOver({{{"NAME01", QStringLiteral("Y")},
               {"M_KAZU", 1000.0},
               {"J_KAZU", 1.0},
               {"KIN_01", 999999999999999.0}}});
    harness().script().expectError(
        QStringLiteral(u"取り込む1行目「Y」の「実行金額」（999,999,999,999,999,000）は999,999,999,999,999を超えるため"));
    ui::dispatch([this] { insert(); });
    harness().script().verifyDone();
    EXPECT_EQ(sheetColumn(2, "NAME01").join(','), "A1");
}

}  // namespace
}  // namespace editingtest
