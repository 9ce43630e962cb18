#include "db/table.h"
#include "editor/form1.h"
#include "sheet_editor.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "ui/testing/dataset_trace.h"
#include "ui/trace.h"

namespace {

using namespace Qt::StringLiterals;
using sheettest::SheetEditor;

TEST_F(SheetEditor, AppendLeavesTheChangedLineStoresTheNewOneAndEntersIt) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    db::Table& breakdown = *dm->IBT_02;
    gNoRecalc = 1;
    breakdown.setRecNo(2);
    breakdown.edit();
    breakdown.fieldByName("M_KAZU").setFloat(2);
    gNoRecalc = 0;  // as typing leaves it
    harness().trace().clear();
    ui::testing::traceDataset(breakdown, "IBT_02");
    breakdown.append();

    QStringList order;
    for (const QString& e : harness().trace().entries())
        if (e == "IBT_02.beforeScroll" || e == "IBT_02.onNewRecord" || e == "IBT_02.afterScroll") order << e;
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(order.first(), "IBT_02.beforeScroll");
    EXPECT_EQ(order.at(1), "IBT_02.onNewRecord");
    EXPECT_EQ(order.last(), "IBT_02.afterScroll");
    EXPECT_EQ(scalar("select KIN_04 from M_2W2 where CNT=2"), "120000");
    EXPECT_EQ(scalar("select M_KUBUN from M_2W2 where CNT=3"), "3");
    EXPECT_EQ(breakdown.recNo(), 3);
    EXPECT_EQ(breakdown.state(), db::DatasetState::Browse);
    EXPECT_EQ(form->E_KIN_MITU2->text(), "145,000");
    EXPECT_EQ(gNoRecalc, 0);
}

// A line changed, then the cursor moved off it.
struct LeaveRow {
    const char* name;
    int level;  // the table moved; the detail page is shown
    int skipRowRecalc;
    int noRecalc;
    QString amount;  // KIN_04 of the line left, in its sheet table
};

void PrintTo(const LeaveRow& r, std::ostream* os) { *os << r.name; }

class RowLeave : public SheetEditor, public ::testing::WithParamInterface<LeaveRow> {};

TEST_P(RowLeave, RecomputesOnlyAChangedLineOfTheSheetShown) {
    const LeaveRow& row = GetParam();
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    db::Table& t = *dm->sheetTable(row.level);
    gNoRecalc = 1;
    t.first();
    t.edit();
    t.fieldByName("M_KAZU").setFloat(3);
    gSkipRowRecalc = row.skipRowRecalc;
    gNoRecalc = row.noRecalc;
    t.next();
    EXPECT_EQ(scalar(QStringLiteral("select KIN_04 from M_2W%1 where CNT=1").arg(row.level)), row.amount);
    EXPECT_EQ(scalar(QStringLiteral("select M_KAZU from M_2W%1 where CNT=1").arg(row.level)), "3");
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_EQ(t.state(), db::DatasetState::Browse);
}

INSTANTIATE_TEST_SUITE_P(Lines, RowLeave,
                         ::testing::Values(LeaveRow{"ChangedLineOfTheSheetShown", 3, 0, 0, "4500"},
                                           LeaveRow{"WhileTheRowCommandsSkipIt", 3, 1, 0, "15000"},
                                           LeaveRow{"WithoutAChange", 3, 0, 1, "15000"},
                                           LeaveRow{"OfTheParentSheetOnTheChildPage", 2, 0, 0, "25000"}),
                         [](const ::testing::TestParamInfo<LeaveRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SheetEditor, LeavingAChangedLineShowsThePageTotals) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    db::Table& t = *dm->IBT_03;
    t.edit();
    t.fieldByName("M_KAZU").setFloat(3);
    gNoRecalc = 0;
    t.next();
    EXPECT_EQ(form->E_KIN_MITU3->text(), "14,500");
    EXPECT_EQ(gNoRecalc, 1);
}

TEST_F(SheetEditor, ParentLinesEnteredOnAnotherPageChangeNothing) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    form->SBS_01->setCaption(u"before"_s);
    gNoRecalc = 1;
    dm->IBT_01->setRecNo(4);  // the compound summary line, while the detail page is shown
    EXPECT_EQ(form->SBS_01->caption(), u"before"_s);
    EXPECT_EQ(dm->IBT_02->fieldByName("M_KAZU").displayText(), "1.00");
}

}  // namespace
