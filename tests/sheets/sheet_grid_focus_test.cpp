#include "db/query.h"
#include "db/table.h"
#include "editor/form1.h"
#include "sheet_editor.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"

namespace {

using namespace Qt::StringLiterals;
using sheettest::SheetEditor;

TEST_F(SheetEditor, EnteringAGridWithItsTableOpenMovesNothing) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    gNoRecalc = 1;
    dm->IBT_02->setRecNo(2);
    form->DBGrid2->setSelectedIndex(5);
    form->E_KOUJI_NAME3->setFocus();
    EXPECT_EQ(gEnterMoves, 1);
    EXPECT_EQ(gArrowsMoveFocus, 1);
    EXPECT_EQ(gEmptyNameCell, 0);

    form->DBGrid2->setFocus();
    EXPECT_EQ(dm->IBT_02->recNo(), 2);
    EXPECT_EQ(dm->IBT_02->recordCount(), 2);
    EXPECT_EQ(form->DBGrid2->selectedIndex(), 1);
    EXPECT_EQ(gEnterMoves, 0);
    EXPECT_EQ(gArrowsMoveFocus, 0);
    EXPECT_EQ(gEmptyNameCell, 1);
}

TEST_F(SheetEditor, EnteringAGridWhoseEmptyTableWasClosedStoresAFirstLine) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    form->E_KOUJI_NAME3->setFocus();
    dm->IBT_02->close();
    run("delete from M_2W2");
    form->DBGrid2->setFocus();
    EXPECT_TRUE(dm->IBT_02->active());
    EXPECT_EQ(rows("select CNT,L_KUBUN,M_KUBUN from M_2W2").size(), 1u);
    EXPECT_EQ(scalar("select L_KUBUN from M_2W2"), "1");
}

TEST_F(SheetEditor, AFirstLineTheDatabaseRefusesOnEnteringAGridIsShownOnce) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    form->E_KOUJI_NAME3->setFocus();
    dm->IBT_02->close();
    run("delete from M_2W2");
    run("CREATE EXCEPTION NO_LINE 'no new line'");
    run("CREATE TRIGGER REFUSE_LINE FOR M_2W2 BEFORE INSERT AS BEGIN EXCEPTION NO_LINE; END");
    harness().script().expectError("no new line");
    form->DBGrid2->setFocus();
    const QStringList shown = harness().driver().errorsShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("no new line"));
    EXPECT_TRUE(dm->IBT_02->active());
    EXPECT_EQ(gEmptyNameCell, 1);
}

TEST_F(SheetEditor, EnteringTheBreakdownGridAfterItsTableClosedFindsItsSummaryLine) {
    addEstimate();
    clickTab(form->TabSheet2);
    gNoRecalc = 1;
    dm->IBT_01->setRecNo(2);
    clickTab(form->TabSheet3);
    form->E_KOUJI_NAME3->setFocus();
    dm->IBT_02->close();
    gNoRecalc = 1;
    dm->IBT_01->setRecNo(4);
    form->DBGrid2->setFocus();
    EXPECT_EQ(dm->IBT_01->recNo(), 2);
    EXPECT_EQ(field(1, "NAME01"), u"内装工事"_s);

    // Lines whose summary line is gone are refused by name and held: they are never written back under the
    // summary line the table happens to stand on.
    form->E_KOUJI_NAME3->setFocus();
    dm->IBT_02->close();
    run("UPDATE M_2W2 set L_KUBUN=9");
    gFocusHold = 0;
    harness().script().expectError(
        u"内訳書の行が属する集計表の行が見つからないため、内訳書を書き戻せません。"_s);
    form->DBGrid2->setFocus();
    harness().script().verifyDone();
    EXPECT_EQ(gFocusHold, 1);
    const QString before = scalar("select count(*) from M_2W where M_KUBUN>0 and S_KUBUN=0");
    gActiveSheet = 2;
    clickTab(form->TabSheet2);
    EXPECT_EQ(scalar("select count(*) from M_2W where M_KUBUN>0 and S_KUBUN=0"), before);
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=9"), "0");
}

TEST_F(SheetEditor, EnteringTheDetailGridAfterItsTableClosedFindsBothParentsAndKeepsItsLines) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    gNoRecalc = 1;
    dm->IBT_02->setRecNo(2);
    clickTab(form->TabSheet4);
    form->E_KOUJI_NAME4->setFocus();
    dm->IBT_03->close();
    gNoRecalc = 1;
    dm->IBT_02->setRecNo(1);
    dm->IBT_01->setRecNo(2);
    form->DBGrid3->setFocus();
    EXPECT_EQ(field(1, "NAME01"), u"外構工事"_s);
    EXPECT_EQ(field(2, "NAME01"), u"舗装工事"_s);
    EXPECT_EQ(field(3, "NAME01"), u"舗装"_s);
    EXPECT_EQ(dm->IBT_03->recordCount(), 1);
    EXPECT_EQ(gActiveSheet, 3);
    EXPECT_EQ(form->DBGrid3->selectedIndex(), 1);
}

// Leaving the detail grid: the estimate quantity handed to the cost quantity, or not.
struct ExitRow {
    const char* name;
    const char* column;
    bool readOnly;
    const char* dateColumn;  // a check or change date on the line
    QString costQuantity;
};

void PrintTo(const ExitRow& r, std::ostream* os) { *os << r.name; }

class GridExit : public SheetEditor, public ::testing::WithParamInterface<ExitRow> {};

TEST_P(GridExit, HandsTheQuantityOverOnlyFromAnOpenUndatedQuantityCell) {
    const ExitRow& row = GetParam();
    addEstimate();
    if (*row.dateColumn)
        run(QStringLiteral("UPDATE M_2W set %1='2024-05-01' where CNT=3").arg(row.dateColumn));
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    clickTab(form->TabSheet4);
    db::Table& detail = *dm->IBT_03;
    detail.edit();
    detail.fieldByName("M_KAZU").setFloat(12.5);
    form->DBGrid3->setReadOnly(row.readOnly);
    for (int i = 0; i < form->DBGrid3->columns().count(); ++i)
        if (form->DBGrid3->columns()[i].fieldName() == QLatin1String(row.column))
            form->DBGrid3->setSelectedIndex(i);
    form->E_KOUJI_NAME4->setFocus();
    EXPECT_EQ(detail.fieldByName("J_KAZU").asString(), row.costQuantity);
    EXPECT_EQ(gEnterMoves, 1);
    EXPECT_EQ(gNoRecalc, 0);
}

INSTANTIATE_TEST_SUITE_P(Cells, GridExit,
                         ::testing::Values(ExitRow{"FromTheQuantity", "M_KAZU", false, "", "12.5"},
                                           ExitRow{"FromTheName", "NAME01", false, "", "10"},
                                           ExitRow{"FromAReadOnlyGrid", "M_KAZU", true, "", "10"},
                                           ExitRow{"FromACheckedLine", "M_KAZU", false, "E_DATE02", "10"},
                                           ExitRow{"FromAChangedLine", "M_KAZU", false, "E_DATE03", "10"}),
                         [](const ::testing::TestParamInfo<ExitRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SheetEditor, LeavingAGridFromTheQuantityOfAClosedSheetLetsTheFocusGo) {
    addEstimate();
    clickTab(form->TabSheet2);
    clickTab(form->TabSheet3);
    form->DBGrid2->setSelectedIndex(3);
    dm->IBT_02->close();
    form->E_KOUJI_NAME3->setFocus();
    EXPECT_TRUE(form->E_KOUJI_NAME3->focused());
}

TEST_F(SheetEditor, EnteringAGridStartsANewSharedTransactionOrReconnectsOnce) {
    addEstimate();
    clickTab(form->TabSheet2);
    db::Query shared(form->IBDatabase1, form->IBTransaction1);
    shared.sql().setText("CREATE TABLE T_SEEN (N INTEGER)");
    shared.execSQL();
    form->IBTransaction1->setActive(false);  // a snapshot that knows the table
    shared.sql().setText("select count(*) as N from T_SEEN");
    shared.open();
    EXPECT_EQ(shared.fieldByName("N").asString(), "0");
    shared.close();
    {
        db::Database other;
        other.setDatabaseName(form->IBDatabase1->databaseName());
        other.setParams(form->IBDatabase1->params());
        other.connect();
        db::Transaction tx(&other);
        db::Query q(&other, &tx);
        q.sql().setText("INSERT INTO T_SEEN VALUES (1)");
        q.execSQL();
        tx.commit();
        other.disconnect();
    }
    form->E_KOUJI_NAME2->setFocus();
    form->DBGrid1->setFocus();
    shared.open();
    EXPECT_EQ(shared.fieldByName("N").asString(), "1");
    shared.close();

    form->E_KOUJI_NAME2->setFocus();
    form->IBDatabase1->disconnect();
    form->DBGrid1->setFocus();
    EXPECT_TRUE(form->IBDatabase1->connected());
    EXPECT_EQ(gEmptyNameCell, 1);

    // Without a shared database the grid is entered all the same, and no further; the failure is shown.
    form->E_KOUJI_NAME2->setFocus();
    form->DBGrid1->setSelectedIndex(4);
    form->IBDatabase1->disconnect();
    form->IBDatabase1->setDatabaseName(areaPath("MISSING.FDB"));
    harness().script().expectError("MISSING.FDB");
    form->DBGrid1->setFocus();
    // Named missing, as the user can act on it; the engine's text behind the details.
    ASSERT_FALSE(harness().driver().errorBoxes().empty());
    EXPECT_TRUE(harness().driver().errorBoxes().back().text.startsWith(
        QStringLiteral(u"データベース「%1」が見つかりません。").arg(areaPath("MISSING.FDB"))))
        << harness().driver().errorBoxes().back().text.toStdString();
    EXPECT_TRUE(form->DBGrid1->focused());
    EXPECT_EQ(form->DBGrid1->selectedIndex(), 4);
    EXPECT_EQ(gEmptyNameCell, 0);
}

}  // namespace
