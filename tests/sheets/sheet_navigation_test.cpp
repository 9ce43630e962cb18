#include "db/table.h"
#include "editor/form1.h"
#include "sheet_editor.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"

namespace {

using namespace Qt::StringLiterals;
using sheettest::Line;
using sheettest::lineAt;
using sheettest::SheetEditor;
using sheettest::WriteBacks;

const int F6 = ui::Key::f(6);

QStringList names(db::Table& t) {
    QStringList out;
    sheettest::eachRow(t, [&](db::Dataset& r) { out << r.fieldByName("NAME01").asString(); });
    return out;
}

// The list picks the row of the table and closes with the result.
void pickInList(SheetEditor& test, const char* list, db::Table& table, int row, int result) {
    struct Access : SheetEditor {
        using SheetEditor::harness;
    };
    static_cast<Access&>(test).harness().script().expectForm(QString::fromLatin1(list),
                                                             [&table, row, result](ui::Form& f) {
                                                                 table.setRecNo(row);
                                                                 f.setModalResult(result);
                                                             });
}

TEST_F(SheetEditor, F6GoesDownFromTheCoverToTheDetailSheet) {
    addEstimate();
    press(F6);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet2);
    EXPECT_EQ(form->DBGrid1->selectedIndex(), 1);
    EXPECT_EQ(gNoRecalc, 0);
    press(F6);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet3);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"土工事"_s, u"舗装工事"_s}));
    EXPECT_EQ(gContextLargeCode, 1);
    EXPECT_EQ(gContextMiddleCode, 2);
    press(F6);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet4);
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"掘削"_s, u"残土処分"_s}));
    // The codes of the breakdown line, which the write-back gave it from its summary line.
    EXPECT_EQ(gContextLargeCode, 1);
    EXPECT_EQ(gContextMiddleCode, 2);
    EXPECT_EQ(writeBacks, (WriteBacks{1, 1, 0}));
    press(F6);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet4);
    EXPECT_EQ(writeBacks, (WriteBacks{1, 1, 0}));
    EXPECT_EQ(gNoRecalc, 1);
}

TEST_F(SheetEditor, F6DownAndF5UpWriteEachSheetBackOnce) {
    addEstimate();
    const int F5 = ui::Key::f(5);
    for (int i = 0; i < 3; ++i) press(F6);
    ASSERT_EQ(form->PageControl1->activePage(), form->TabSheet4);
    press(F5);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet3);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"土工事"_s, u"舗装工事"_s}));
    press(F5);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet2);
    EXPECT_EQ(writeBacks, (WriteBacks{1, 2, 1}));
    press(F5);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet1);
    EXPECT_EQ(writeBacks, (WriteBacks{2, 2, 1}));
    EXPECT_EQ(form->E_KIN_01->text(), "98,234");
    EXPECT_EQ(gActiveSheet, 0);
}

// F6 on the summary line L1.
struct DownRow {
    const char* name;
    const char16_t* name1;
    const char16_t* name2;
    int keta;
    bool down;           // the breakdown page is shown
    const char* notice;  // empty: none
};

void PrintTo(const DownRow& r, std::ostream* os) { *os << r.name; }

class DrillDown : public SheetEditor, public ::testing::WithParamInterface<DownRow> {};

TEST_P(DrillDown, GoesDownOnlyFromALineWithANameThatIsNoSubtotalRow) {
    const DownRow& row = GetParam();
    Line line = lineAt(1, 1, 0, 0, row.name1 ? QString::fromUtf16(row.name1) : QString());
    line.push_back({"NAME02", row.name2 ? db::Value(QString::fromUtf16(row.name2)) : db::Value()});
    if (row.keta != 0) line.push_back({"KU_S_KETA", int64_t(row.keta)});
    addLine("M_2W", line);
    press(F6);
    if (*row.notice) expectNotice(QString::fromUtf8(row.notice));
    press(F6);
    EXPECT_EQ(form->PageControl1->activePage(), row.down ? form->TabSheet3 : form->TabSheet2);
    EXPECT_EQ(gNoRecalc, row.down ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    SummaryLines, DrillDown,
    ::testing::Values(DownRow{"NamedLine", u"外構工事", nullptr, 0, true, ""},
                      DownRow{"SpecificationOnly", nullptr, u"仕様のみ", 0, true, ""},
                      DownRow{"WithoutNames", nullptr, nullptr, 0, false, "集計表項目がありません。"},
                      DownRow{"SubtotalRow", u"－－－", u"小計", -999, false, "集計表項目がありません。"},
                      DownRow{"OldFormSubtotalLabel", u"－－－", u"***　小　　計　***", 0, false, ""},
                      DownRow{"LabelWithOneBlankMore", u"－－－", u"***　小　　計　　***", 0, true, ""}),
    [](const ::testing::TestParamInfo<DownRow>& info) { return std::string(info.param.name); });

TEST_F(SheetEditor, F6RefusesABreakdownLineWithoutNames) {
    addLine("M_2W", lineAt(1, 1, 0, 0, u"外構工事"_s));
    addLine("M_2W", lineAt(2, 1, 1, 0, QString(), {{"M_KAZU", 2.0}}));
    press(F6);
    press(F6);
    expectNotice(u"内訳書項目がありません。"_s);
    press(F6);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet3);
}

TEST_F(SheetEditor, SummaryNavigatorWritesTheBreakdownBackBeforeEveryMove) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    struct Step {
        ui::NavButton button;
        int from;  // L_KUBUN of the summary line before the move
        int to;    // row of the summary line after it
    };
    int n = 0;
    for (const Step& s : {Step{ui::NavButton::Next, 1, 2}, Step{ui::NavButton::Prior, 2, 1},
                          Step{ui::NavButton::Last, 1, 4}, Step{ui::NavButton::First, 4, 1}}) {
        db::Table& breakdown = *dm->IBT_02;
        breakdown.edit();
        breakdown.fieldByName("NAME02").setString(QStringLiteral("move %1").arg(++n));
        breakdown.post();
        form->DBNavigator1->btnClick(s.button);
        EXPECT_EQ(
            scalar(QStringLiteral("select NAME02 from M_2W where L_KUBUN=%1 and M_KUBUN=1 and S_KUBUN=0")
                       .arg(s.from)),
            QStringLiteral("move %1").arg(n));
        EXPECT_EQ(dm->IBT_01->recNo(), s.to);
        EXPECT_EQ(writeBacks.breakdown, n);
        if (s.to == 4) {
            EXPECT_EQ(names(breakdown), QStringList({u"材料"_s}));
            EXPECT_EQ(breakdown.fieldByName("M_KAZU").displayText(), "1.2345");
            EXPECT_EQ(form->SBS_01->caption(), u"歩掛登録"_s);
        }
    }
    EXPECT_EQ(dm->IBT_02->fieldByName("M_KAZU").displayText(), "1.00");
    EXPECT_EQ(form->SBS_01->caption(), "");
    EXPECT_EQ(gFocusHold, 0);
}

TEST_F(SheetEditor, SummaryNavigatorOntoASubtotalRowRefusesAndStaysThere) {
    addEstimate();
    clickTab(form->TabSheet2);
    gNoRecalc = 1;
    dm->IBT_01->setRecNo(2);
    clickTab(form->TabSheet3);
    expectNotice(u"集計表が小計行です。"_s);
    expectNotice(u"小計行の下には内訳を作れません。"_s);
    form->DBNavigator1->btnClick(ui::NavButton::Next);
    EXPECT_EQ(dm->IBT_01->recNo(), 3);
    EXPECT_EQ(scalar("select count(*) from M_2W2"), "0");
    EXPECT_FALSE(dm->IBT_03->active());
    EXPECT_EQ(gFocusHold, 1);
    EXPECT_EQ(writeBacks.breakdown, 1);  // the sheet of line 2, before the move

    // The next step writes nothing back for the refused line and takes the next one in.
    form->DBNavigator1->btnClick(ui::NavButton::Next);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"材料"_s}));
    EXPECT_EQ(writeBacks.breakdown, 1);
}

TEST_F(SheetEditor, DetailPageSummaryNavigatorTakesBothLevelsInAndRefusesSubtotalRows) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    db::Table& detail = *dm->IBT_03;
    detail.edit();
    detail.fieldByName("NAME02").setString(u"深さ1m"_s);
    detail.post();

    form->DBNavigator4->btnClick(ui::NavButton::Next);
    EXPECT_EQ(scalar("select NAME02 from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=1"), u"深さ1m"_s);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"床"_s}));
    EXPECT_EQ(names(detail), QStringList({u"フローリング"_s}));
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet4);

    expectNotice(u"集計表が小計行です。"_s);
    expectNotice(u"集計表が小計行です。"_s);
    expectNotice(u"小計行の下には明細を作れません。"_s);
    form->DBNavigator4->btnClick(ui::NavButton::Next);
    EXPECT_EQ(dm->IBT_01->recNo(), 3);
    EXPECT_FALSE(detail.active());
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet4);

    // A compound item with breakdown lines is reached like any other summary line.
    form->DBNavigator4->btnClick(ui::NavButton::Next);
    EXPECT_EQ(dm->IBT_01->recNo(), 4);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"材料"_s}));
    EXPECT_TRUE(detail.active());
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet4);
}

TEST_F(SheetEditor, SummaryLineWithoutBreakdownSendsTheDetailPageBackAndKeepsWhatIsTypedThere) {
    addEstimate();
    addLine("M_2W",
            lineAt(13, 5, 0, 0, u"諸経費"_s, {{"KIN_02", 5000.0}, {"M_KAZU", 1.0}, {"TAN", u"式"_s}}));
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    expectNotice(u"中項目のデーターが有りません。"_s);
    form->DBNavigator4->btnClick(ui::NavButton::Last);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet2);
    EXPECT_EQ(gFocusHold, 0);

    db::Table& summary = *dm->IBT_01;
    EXPECT_EQ(summary.recNo(), 5);
    summary.edit();
    summary.fieldByName("NAME02").setString(u"現場管理費"_s);
    summary.post();
    clickTab(form->TabSheet3);
    EXPECT_EQ(scalar("select NAME02 from M_2W where L_KUBUN=5 and M_KUBUN=0"), u"現場管理費"_s);
}

TEST_F(SheetEditor, BreakdownNavigatorWritesTheDetailsBackAndRefusesASubtotalLine) {
    addEstimate();
    addLine("M_2W", sheettest::subtotalAt(13, 1, 3, 0, 1));
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    db::Table& detail = *dm->IBT_03;
    detail.edit();
    detail.fieldByName("NAME03").setString(u"残土は場内"_s);
    detail.post();
    form->DBNavigator3->btnClick(ui::NavButton::Next);
    EXPECT_EQ(scalar("select NAME03 from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=1"), u"残土は場内"_s);
    EXPECT_EQ(names(detail), QStringList({u"舗装"_s}));

    expectNotice(u"小計行の下には明細を作れません。"_s);
    form->DBNavigator3->btnClick(ui::NavButton::Next);
    EXPECT_EQ(dm->IBT_02->recNo(), 3);
    EXPECT_FALSE(detail.active());
    EXPECT_EQ(writeBacks.detail, 2);
}

TEST_F(SheetEditor, SummaryListOnTheBreakdownPageChangesTheParentOnlyOnOk) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    db::Table& breakdown = *dm->IBT_02;
    breakdown.edit();
    breakdown.fieldByName("NAME03").setString(u"先行"_s);
    breakdown.post();

    pickInList(*this, "Form_L", *dm->IBT_01, 2, 2);
    harness().doubleClick(*form->DBEdit2);
    EXPECT_EQ(scalar("select NAME03 from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=0"), u"先行"_s);
    EXPECT_EQ(dm->IBT_01->recNo(), 1);
    EXPECT_EQ(names(breakdown), QStringList({u"土工事"_s, u"舗装工事"_s}));
    EXPECT_EQ(gFocusHold, 0);

    pickInList(*this, "Form_L", *dm->IBT_01, 2, 1);
    harness().doubleClick(*form->DBEdit5);
    EXPECT_EQ(dm->IBT_01->recNo(), 2);
    EXPECT_EQ(names(breakdown), QStringList({u"床"_s}));
    EXPECT_EQ(gFocusHold, 0);
}

TEST_F(SheetEditor, SummaryListOnTheDetailPageTakesInThePickedLineAndWritesItBackLater) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    pickInList(*this, "Form_L", *dm->IBT_01, 2, 2);
    harness().doubleClick(*form->DBEdit1);
    EXPECT_EQ(dm->IBT_01->recNo(), 1);
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"掘削"_s, u"残土処分"_s}));

    pickInList(*this, "Form_L", *dm->IBT_01, 2, 1);
    harness().doubleClick(*form->DBEdit3);
    EXPECT_EQ(names(*dm->IBT_02), QStringList({u"床"_s}));
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"フローリング"_s}));
    EXPECT_EQ(gFocusHold, 0);

    db::Table& detail = *dm->IBT_03;
    detail.edit();
    detail.fieldByName("NAME02").setString(u"複合フローリング"_s);
    detail.post();
    clickTab(form->TabSheet3);
    EXPECT_EQ(scalar("select NAME02 from M_2W where L_KUBUN=2 and M_KUBUN=1 and S_KUBUN=1"),
              u"複合フローリング"_s);

    // The subtotal row picked is refused.
    clickTab(form->TabSheet4);
    pickInList(*this, "Form_L", *dm->IBT_01, 3, 1);
    expectNotice(u"小計行の下には明細を作れません。"_s);
    harness().doubleClick(*form->DBEdit1);
    EXPECT_EQ(dm->IBT_01->recNo(), 3);
    EXPECT_FALSE(dm->IBT_03->active());
}

// The summary list itself: moving in it moves the summary table; OK takes in the line moved to, Esc puts the
// line current before back.
TEST_F(SheetEditor, TheSummaryListMovesTheSheetTableAndOkOrEscDecideTheLineTakenIn) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    harness().script().expectForm("Form_L", [&](ui::Form&) {
        EXPECT_EQ(dm->IBT_01->recNo(), 1);
        press(ui::Key::Down);
        EXPECT_EQ(dm->IBT_01->recNo(), 2);
        press(ui::Key::Return);
    });
    harness().doubleClick(*form->DBEdit1);
    EXPECT_EQ(dm->IBT_01->recNo(), 2);
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"フローリング"_s}));

    harness().script().expectForm("Form_L", [&](ui::Form&) {
        press(ui::Key::Up);
        EXPECT_EQ(dm->IBT_01->recNo(), 1);
        press(ui::Key::Escape);
    });
    harness().doubleClick(*form->DBEdit1);
    EXPECT_EQ(dm->IBT_01->recNo(), 2);
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"フローリング"_s}));
}

TEST_F(SheetEditor, BreakdownListOnTheDetailPageChangesTheParentOnlyOnOk) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    pickInList(*this, "Form_M", *dm->IBT_02, 2, 2);
    harness().doubleClick(*form->DBEdit71);
    EXPECT_EQ(dm->IBT_02->recNo(), 1);
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"掘削"_s, u"残土処分"_s}));
    pickInList(*this, "Form_M", *dm->IBT_02, 2, 1);
    harness().doubleClick(*form->DBEdit4);
    EXPECT_EQ(dm->IBT_02->recNo(), 2);
    EXPECT_EQ(names(*dm->IBT_03), QStringList({u"舗装"_s}));
    EXPECT_EQ(writeBacks.detail, 2);
}

}  // namespace

namespace {

TEST_F(SheetEditor, PickedSummaryLineMarkedPricedButWithoutBreakdownSendsTheDetailPageToTheBreakdown) {
    addEstimate();
    addLine("M_2W", lineAt(13, 5, 0, 0, u"撤去工事"_s, {{"KAMOKU", int64_t(9999)}}));
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    pickInList(*this, "Form_L", *dm->IBT_01, 5, 1);
    expectNotice(u"中項目のデーターが有りません。"_s);
    harness().doubleClick(*form->DBEdit1);
    EXPECT_EQ(form->PageControl1->activePage(), form->TabSheet3);
    EXPECT_EQ(field(1, "NAME01"), u"撤去工事"_s);
    EXPECT_EQ(dm->IBT_02->recordCount(), 1);  // the breakdown page's first line
}

TEST_F(SheetEditor, BreakdownListUnderASubtotalSummaryLineIsRefused) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    for (int i = 0; i < 2; ++i) expectNotice(u"集計表が小計行です。"_s);
    expectNotice(u"小計行の下には明細を作れません。"_s);
    form->DBNavigator4->btnClick(ui::NavButton::Last);
    form->DBNavigator4->btnClick(ui::NavButton::Prior);  // the subtotal row
    ASSERT_EQ(dm->IBT_01->recNo(), 3);
    harness().script().expectForm("Form_M", [](ui::Form& f) { f.setModalResult(1); });
    expectNotice(u"小計行の下には内訳を作れません。"_s);
    harness().doubleClick(*form->DBEdit71);
    EXPECT_FALSE(dm->IBT_03->active());
}

}  // namespace
