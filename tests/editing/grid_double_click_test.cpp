#include "common/calculator_form.h"
#include "common/globals.h"
#include "common/testing/message_script.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "editing_fixture.h"
#include "lookups/lookup_globals.h"
#include "os/date_time.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/dispatch.h"

namespace editingtest {
namespace {

const QString kUnderSubtotal = QStringLiteral(u"小計行の下には明細を作れません。");

// The double-click of the sheet grids, column by column.
class DoubleClick : public EditingFixture {
  protected:
    void SetUp() override {
        EditingFixture::SetUp();
        for (const char* name : {"Form_calen", "trad_sen2"})
            harness().createForm<ui::Form>(QString::fromLatin1(name));
        addSubtree(1, 1, "A", 1, 2, 100);
    }
    // The column of the field, added at the end of the grid's layout when the grid has none.
    int column(int level, const QString& field) {
        ui::GridColumns& columns = grid(level).columns();
        for (int i = 0; i < columns.count(); ++i)
            if (columns[i].fieldName() == field) return i;
        ui::GridColumn& c = columns.add();
        c.setFieldName(field);
        c.setWidth(40);
        return columns.count() - 1;
    }
    void doubleClick(int level, int cnt, const QString& field) {
        const int col = column(level, field);
        harness().doubleClickCell(grid(level), cnt - 1, col);
    }
    db::Table& detail() { return *DM2->IBT_03; }
    QString field(int level, const char* name) {
        return DM2->sheetTable(level)->fieldByName(name).asString();
    }
    // The picker shown answers like a user: OK after the values are set, else cancel.
    void answer(const char* form, int result, std::function<void()> set = {}) {
        harness().script().expectForm(QString::fromLatin1(form), [result, set](ui::Form& f) {
            if (set) set();
            f.setModalResult(result);
        });
    }
    void sharedSuppliers() {
        db::Query q(form->IBDatabase1, form->IBTransaction1);
        sheets::runSql(q, "CREATE TABLE MAS_SIIRE (T_CD INTEGER, T_NAME03 VARCHAR(40), E_DATE04 DATE)");
        sheets::runSql(q, "INSERT INTO MAS_SIIRE VALUES (8, 'Y''S建材', null)");
        sheets::commitOn(q);
    }
    void pickSupplier(const QString& name, const QString& code) {
        answer("trad_sen2", 1, [name, code] {
            gSupplierShortName = name;
            gSupplierCode = code;
        });
    }
};

TEST_F(DoubleClick, TheCheckDateIsStampedThenClearedAndLocksTheGridMeanwhile) {
    showSheet(3);
    doubleClick(3, 1, "E_DATE02");
    EXPECT_EQ(field(3, "E_DATE02"), text::DateTime::today().shortText());
    EXPECT_TRUE(grid(3).readOnly());
    // A dated line opens nothing: the calculator is not shown.
    doubleClick(3, 1, "M_KAZU");
    EXPECT_TRUE(grid(3).readOnly());
    doubleClick(3, 1, "E_DATE02");
    EXPECT_EQ(field(3, "E_DATE02"), "");
    EXPECT_FALSE(grid(3).readOnly());
    EXPECT_EQ(gNoRecalc, 0);
}

TEST_F(DoubleClick, TheChangeDateComesFromTheCalendarAndCancelLeavesTheLine) {
    showSheet(3);
    answer("Form_calen", 2);
    doubleClick(3, 1, "E_DATE03");
    EXPECT_EQ(field(3, "E_DATE03"), "");
    EXPECT_FALSE(grid(3).readOnly());
    answer("Form_calen", 1, [] {
        gCalendarYear = 2024;
        gCalendarMonth = 5;
        gCalendarDay = 17;
    });
    doubleClick(3, 1, "E_DATE03");
    EXPECT_EQ(field(3, "E_DATE03"), "2024/05/17");
    EXPECT_TRUE(grid(3).readOnly());
    // A set change date is cleared without the calendar.
    doubleClick(3, 1, "E_DATE03");
    EXPECT_EQ(field(3, "E_DATE03"), "");
}

TEST_F(DoubleClick, TheTaxClassTogglesTheExemptMark) {
    exec("UPDATE M_2W set KU_TAX=null, NAME03='memo' where S_KUBUN=1");
    showSheet(3);
    doubleClick(3, 1, "KU_TAX");
    EXPECT_EQ(field(3, "KU_TAX"), "2");
    EXPECT_EQ(field(3, "NAME03"), QStringLiteral(u"非課税項目"));
    doubleClick(3, 1, "KU_TAX");
    EXPECT_EQ(field(3, "KU_TAX"), "0");
    EXPECT_TRUE(DM2->IBT_03->fieldByName("NAME03").isNull());
}

TEST_F(DoubleClick, ACompoundLineKeepsItsDatesAndTaxClassButADateStillLocksIt) {
    exec("UPDATE M_2W set KAMOKU=777 where S_KUBUN=1");
    exec("UPDATE M_2W set KAMOKU=9999, E_DATE02='2024-05-01' where S_KUBUN=2");
    showSheet(3);
    for (const char* f : {"E_DATE02", "E_DATE03", "KU_TAX"}) doubleClick(3, 1, QString::fromLatin1(f));
    EXPECT_EQ(field(3, "E_DATE02"), "");
    EXPECT_EQ(field(3, "E_DATE03"), "");
    EXPECT_EQ(field(3, "KU_TAX"), "");
    EXPECT_FALSE(grid(3).readOnly());
    doubleClick(3, 2, "E_DATE02");
    EXPECT_EQ(field(3, "E_DATE02"), "2024/05/01");
    EXPECT_TRUE(grid(3).readOnly());
}

TEST_F(DoubleClick, QuantitiesOpenTheCalculatorAndPricesOnlyBelow900) {
    exec("UPDATE M_2W set KAMOKU=9999 where S_KUBUN=1");
    showSheet(3);
    doubleClick(3, 1, "KIN_02");  // nothing is shown
    harness().script().expectForm<Tkeisan_in>("keisan_in", [](Tkeisan_in& c) {
        gCalcResult = 4;
        c.setModalResult(1);
    });
    doubleClick(3, 1, "M_KAZU");
    harness().script().verifyDone();
    detail().next();
    EXPECT_EQ(rows("select M_KAZU,KIN_04 from M_2W3 where CNT=1").at(0),
              (Row{{"M_KAZU", "4"}, {"KIN_04", "400"}}));
    harness().script().expectForm<Tkeisan_in>("keisan_in", [](Tkeisan_in& c) {
        gCalcResult = 150;
        c.setModalResult(1);
    });
    doubleClick(3, 2, "KIN_02");
    detail().prior();
    EXPECT_EQ(rows("select KIN_02,KIN_04 from M_2W3 where CNT=2").at(0),
              (Row{{"KIN_02", "150"}, {"KIN_04", "150"}}));
}

TEST_F(DoubleClick, TheAccountItemIsPickedAndTheLineRecomputedAfterCancelToo) {
    showSheet(3);
    answer("kamoku_sen", 1, [] { gAccountCode = 12; });
    doubleClick(3, 1, QStringLiteral(u"科目"));
    EXPECT_EQ(field(3, "KAMOKU"), "12");
    answer("kamoku_sen", 2, [] { gAccountCode = 40; });
    doubleClick(3, 1, QStringLiteral(u"科目"));
    EXPECT_EQ(field(3, "KAMOKU"), "12");
    EXPECT_EQ(scalar("select KAMOKU from M_2W3 where CNT=1"), "12");
}

TEST_F(DoubleClick, UnderASubtotalSummaryLineEveryDoubleClickClosesTheBreakdownSheet) {
    showSheet(2);
    exec("UPDATE M_2W1 set KU_S_KETA=-999");
    sheets::reopenAt(*DM2->IBT_01, 1);
    for (const char* f : {"E_DATE02", "NAME01"}) {
        DM2->IBT_02->open();
        common::testing::expectMessage(harness().script(), kUnderSubtotal, 1);
        doubleClick(2, 1, QString::fromLatin1(f));
        EXPECT_FALSE(DM2->IBT_02->active());
    }
}

TEST_F(DoubleClick, ASupplierPickedOnASummaryLineGoesToItsLinesWithoutOne) {
    sharedSuppliers();
    addSubtree(2, 2, "B", 1, 1, 100);
    exec("UPDATE M_2W set S_CD=5, S_NAME='X' where L_KUBUN=1 and S_KUBUN=2");
    showSheet(1);
    pickSupplier(QStringLiteral(u"Y'S建材"), "8");
    doubleClick(1, 1, "S_NAME");
    EXPECT_EQ(field(1, "S_NAME"), QStringLiteral(u"Y'S建材"));
    EXPECT_EQ(field(1, "S_CD"), "8");
    const std::vector<Row> lines = rows("select S_CD from M_2W where L_KUBUN=1 order by M_KUBUN,S_KUBUN");
    QStringList codes;
    for (const Row& r : lines) codes << r.at("S_CD");
    EXPECT_EQ(codes.join(','), "8,8,8,5");
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=2 and S_CD is not null"), "0");
}

TEST_F(DoubleClick, ABreakdownLineGivesItsDetailLinesOnlyAndAnotherLineOnlyItself) {
    sharedSuppliers();
    // A second breakdown line of A, priced by itself, with a detail line.
    addLine("M_2W", {{"CNT", int64_t(2)},
                     {"L_KUBUN", int64_t(1)},
                     {"M_KUBUN", int64_t(2)},
                     {"S_KUBUN", int64_t(0)},
                     {"NAME01", QStringLiteral("A-2")},
                     {"KAMOKU", int64_t(0)}});
    addLine("M_2W", {{"CNT", int64_t(1)},
                     {"L_KUBUN", int64_t(1)},
                     {"M_KUBUN", int64_t(2)},
                     {"S_KUBUN", int64_t(1)},
                     {"NAME01", QStringLiteral("A-2-1")}});
    showSheet(2);
    pickSupplier("Y", "8");
    doubleClick(2, 1, "S_CD");
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_CD=8"), "3");
    EXPECT_EQ(scalar("select count(*) from M_2W where S_CD=8"), "3");
    pickSupplier("Y", "8");
    doubleClick(2, 2, "S_CD");
    EXPECT_EQ(field(2, "S_CD"), "8");
    EXPECT_EQ(scalar("select count(*) from M_2W where S_CD=8"), "3");
    EXPECT_EQ(scalar("select count(*) from M_2W2 where S_CD=8"), "2");
}

TEST_F(DoubleClick, NoLiveSupplierOrACancelChangesNothing) {
    sharedSuppliers();
    showSheet(3);
    answer("trad_sen2", 2);
    doubleClick(3, 1, "S_NAME");
    harness().script().verifyDone();
    exec("UPDATE M_2W3 set S_CD=0");
    {
        db::Query q(form->IBDatabase1, form->IBTransaction1);
        sheets::runSql(q, "UPDATE MAS_SIIRE set E_DATE04='2024-01-01'");
        sheets::commitOn(q);
    }
    doubleClick(3, 1, "S_NAME");  // no picker is shown
    EXPECT_EQ(field(3, "S_NAME"), "");
}

TEST_F(DoubleClick, AFailingSupplierWriteLeavesTheSheetAndKeepsWhatWasTyped) {
    sharedSuppliers();
    showSheet(1);
    DM2->IBT_01->edit();
    DM2->IBT_01->fieldByName("NAME02").setString("typed");
    exec("CREATE EXCEPTION E_INJECTED 'injected failure'");
    exec(
        "CREATE TRIGGER M_2W_INJECTED FOR M_2W BEFORE UPDATE AS BEGIN IF (NEW.S_CD = 8) THEN EXCEPTION "
        "E_INJECTED; END");
    pickSupplier("Y", "8");
    harness().script().expectError("injected failure");
    doubleClick(1, 1, "S_NAME");
    EXPECT_EQ(field(1, "S_NAME"), "");
    EXPECT_EQ(field(1, "NAME02"), "typed");
    EXPECT_EQ(scalar("select count(*) from M_2W where S_CD=8"), "0");
    EXPECT_EQ(scalar("select count(*) from M_2W1 where S_CD=8"), "0");
    EXPECT_EQ(gNoRecalc, 0);
}

}  // namespace
}  // namespace editingtest
