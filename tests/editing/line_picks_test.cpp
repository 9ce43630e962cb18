#include "db/query.h"
#include "db/table.h"
#include "editing_fixture.h"
#include "lookups/lookup_globals.h"
#include "materials/material_globals.h"
#include "materials/material_picker.h"
#include "sheets/dm2.h"
#include "sheets/hand_over.h"
#include "sheets/sheet_globals.h"
#include "sheets/sheet_sql.h"
#include "ui/key.h"

namespace editingtest {
namespace {

// The picks of the sheet grids' double-click: "№", TAN and the name columns.
class LinePicks : public EditingFixture {
  protected:
    void SetUp() override {
        EditingFixture::SetUp();
        addSubtree(1, 1, "A", 2, 2, 100);
        exec("UPDATE M_2W set NAME02='spec', M_KAZU=3, J_KAZU=3 where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=0");
    }
    int column(int level, const QString& field) {
        ui::GridColumns& columns = grid(level).columns();
        for (int i = 0; i < columns.count(); ++i)
            if (columns[i].fieldName() == field) return i;
        return -1;
    }
    void doubleClick(int level, int cnt, const QString& field) {
        harness().doubleClickCell(grid(level), cnt - 1, column(level, field));
    }
    QString field(int level, const char* name) {
        return DM2->sheetTable(level)->fieldByName(name).asString();
    }
    // The material picker answers with a pick of the kind, or cancels (kind 0).
    void pick(int kind, std::function<void()> set = {}) {
        harness().script().expectForm("Form_bu_sel", [kind, set](ui::Form& f) {
            if (set) set();
            if (kind) gMaterialPickKind = kind;
            f.setModalResult(kind ? 1 : 2);
        });
    }
    static void bolt() {
        gPickedName = QStringLiteral(u"ボルト");
        gPickedSpec = "M12";
        gPickedRemarks = QStringLiteral(u"亜鉛");
        gPickedUnit = QStringLiteral(u"本");
        gPickedSupplierCode = "3";
        gPickedSupplierName = QStringLiteral(u"南塗装");
        gPickedPrice = "120.00";
        gPickedCost = "80.50";
    }
};

TEST_F(LinePicks, AMaterialPickedOnABreakdownLineGoesIntoThatLineOnly) {
    showSheet(3);
    const QStringList details = sheetColumn(3, "NAME01");
    showSheet(2);
    pick(2, bolt);
    doubleClick(2, 1, QStringLiteral(u"№"));
    const std::vector<Row> r =
        rows("select NAME01,NAME02,NAME03,TAN,S_CD,S_NAME,KIN_02,KIN_01,M_KAZU from M_2W2 where CNT=1");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (Row{{"NAME01", QStringLiteral(u"ボルト")},
                         {"NAME02", "M12"},
                         {"NAME03", QStringLiteral(u"亜鉛")},
                         {"TAN", QStringLiteral(u"本")},
                         {"S_CD", "3"},
                         {"S_NAME", QStringLiteral(u"南塗装")},
                         {"KIN_02", "120"},
                         {"KIN_01", "80.5"},
                         {"M_KAZU", "3"}}));
    EXPECT_EQ(field(2, "NAME01"), QStringLiteral(u"ボルト"));
    EXPECT_EQ(DM2->IBT_02->recNo(), 1);
    EXPECT_EQ(sheetColumn(3, "NAME01"), details);
    EXPECT_EQ(gNoRecalc, 0);
}

TEST_F(LinePicks, AnEmptyLineOpensNothingAndAUnitAloneOpensThePicker) {
    exec("UPDATE M_2W set NAME01=null, NAME02=null, TAN=null where S_KUBUN=1");
    showSheet(3);
    doubleClick(3, 1, QStringLiteral(u"№"));  // nothing is shown
    harness().script().verifyDone();
    exec("UPDATE M_2W3 set TAN='m' where CNT=1");
    sheets::reopenAt(*DM2->IBT_03, 1);
    pick(0);
    doubleClick(3, 1, QStringLiteral(u"№"));
    EXPECT_EQ(field(3, "TAN"), "m");
    EXPECT_EQ(gNoRecalc, 0);
}

TEST_F(LinePicks, ALargeWorkTypeRenamesTheSummaryLineAndCodesItsLines) {
    showSheet(3);
    pick(1, [] {
        gPickedLargeCode = 7;
        gPickedLargeName = QStringLiteral(u"電気設備");
    });
    doubleClick(3, 1, QStringLiteral(u"№"));
    EXPECT_EQ(scalar("select NAME01 from M_2W1 where L_KUBUN=1"), QStringLiteral(u"電気設備"));
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and BL_KUBUN=7"), "7");
    EXPECT_EQ(DM2->IBT_01->fieldByName("NAME01").asString(), QStringLiteral(u"電気設備"));
    // Taken in again from M_2W, the summary line keeps the name.
    showSheet(1);
    EXPECT_EQ(sheetColumn(1, "NAME01"), (QStringList{QStringLiteral(u"電気設備")}));
    EXPECT_EQ(sheetColumn(1, "BL_KUBUN"), (QStringList{"7"}));
}

TEST_F(LinePicks, AMiddleWorkTypeRenamesTheBreakdownLineAndCodesItsLines) {
    showSheet(3);
    pick(3, [] {
        gPickedLargeCode = 7;
        gPickedMiddleCode = 4;
        gPickedMiddleName = QStringLiteral(u"配線");
    });
    doubleClick(3, 1, QStringLiteral(u"№"));
    EXPECT_EQ(scalar("select NAME01 from M_2W2 where M_KUBUN=1"), QStringLiteral(u"配線"));
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and BL_KUBUN=7"), "7");
    EXPECT_EQ(scalar("select count(*) from M_2W where L_KUBUN=1 and M_KUBUN=1 and BM_KUBUN=4"), "3");
    EXPECT_EQ(scalar("select count(*) from M_2W where BM_KUBUN=4"), "3");
    showSheet(2);
    EXPECT_EQ(sheetColumn(2, "NAME01").at(0), QStringLiteral(u"配線"));
}

TEST_F(LinePicks, AFailingPickLeavesSheetsAndEstimateAndReopensTheTables) {
    showSheet(2);
    placeCursor(2, 2, "NAME01");
    exec("CREATE EXCEPTION E_INJECTED 'injected failure'");
    exec(
        "CREATE TRIGGER M_2W_INJECTED FOR M_2W BEFORE UPDATE AS BEGIN IF (NEW.BM_KUBUN = 4) THEN EXCEPTION "
        "E_INJECTED; END");
    pick(3, [] {
        gPickedLargeCode = 7;
        gPickedMiddleCode = 4;
        gPickedMiddleName = QStringLiteral(u"配線");
    });
    harness().script().expectError("injected failure");
    doubleClick(2, 2, QStringLiteral(u"№"));
    EXPECT_EQ(sheetColumn(2, "NAME01"), (QStringList{"A-1", "A-2"}));
    EXPECT_EQ(scalar("select count(*) from M_2W where BL_KUBUN=7 or BM_KUBUN=4"), "0");
    EXPECT_TRUE(DM2->IBT_01->active());
    EXPECT_EQ(DM2->IBT_02->recNo(), 2);
    EXPECT_EQ(field(2, "NAME01"), "A-2");
    EXPECT_EQ(gNoRecalc, 0);
}

TEST_F(LinePicks, TheUnitIsPickedAndTheLineRecomputedAfterCancelToo) {
    showSheet(3);
    harness().script().expectForm("Form_tani_sel", [](ui::Form& f) {
        gUnitName = "kg";
        f.setModalResult(1);
    });
    doubleClick(3, 1, "TAN");
    EXPECT_EQ(field(3, "TAN"), "kg");
    EXPECT_EQ(scalar("select TAN from M_2W3 where CNT=1"), "kg");
    harness().script().expectForm("Form_tani_sel", [](ui::Form& f) {
        gUnitName = "t";
        f.setModalResult(2);
    });
    doubleClick(3, 1, "TAN");
    EXPECT_EQ(field(3, "TAN"), "kg");
}

TEST_F(LinePicks, MaterialsPickedAtANamelessLineStandAtTheCursor) {
    showSheet(3);
    placeCursor(3, 2, "NAME01");
    gNoRecalc = 1;
    DM2->IBT_03->edit();
    DM2->IBT_03->fieldByName("NAME01").clear();
    DM2->IBT_03->fieldByName("NAME02").clear();
    DM2->IBT_03->post();
    gNoRecalc = 0;
    harness().script().expectForm("Form_bu_sel", [](ui::Form& f) {
        db::Query& q = *DM2->IBQ_touroku2;
        sheets::resetHandOverTable(q);
        int cnt = 0;
        for (const char* name : {"B1", "B2", "B3"})
            sheets::addHandOverRow(q, {{"CNT", int64_t(++cnt)},
                                        {"NAME01", QString::fromLatin1(name)},
                                        {"TAN", QStringLiteral(u"本")},
                                        {"KIN_02", 100.0 * cnt}});
        sheets::commitOn(q);
        gMaterialPickKind = 2;
        f.setModalResult(1);
    });
    doubleClick(3, 2, "NAME01");
    // The nameless line keeps its price, so it stays, below the new lines.
    EXPECT_EQ(sheetColumn(3, "NAME01"), (QStringList{"A-1-1", "B1", "B2", "B3", ""}));
    EXPECT_EQ(sheetColumn(3, "KIN_02"), (QStringList{"100", "100", "200", "300", "100"}));
    EXPECT_EQ(DM2->IBT_03->recNo(), 2);
    EXPECT_EQ(grid(3).selectedField()->fieldName(), "NAME02");
}

TEST_F(LinePicks, ACancelledMultiPickEmptiesTheHandOverAndKeepsTheSheet) {
    db::Query& q = *DM2->IBQ_touroku2;
    sheets::addHandOverRow(q, {{"CNT", int64_t(1)}, {"NAME01", QStringLiteral("old")}});
    sheets::commitOn(q);
    exec("UPDATE M_2W set NAME01=null where S_KUBUN=1");
    showSheet(3);
    pick(0);
    doubleClick(3, 1, "NAME02");
    EXPECT_EQ(scalar("select count(*) from BUSAI_SEL"), "0");
    EXPECT_EQ(sheetColumn(3, "NAME01"), (QStringList{"", "A-1-2"}));
    EXPECT_EQ(DM2->IBT_03->recNo(), 1);
    // A line with a name opens nothing on its name columns.
    doubleClick(3, 2, "NAME01");
}

// The same with the real material picker over a catalogue of the shared database.
class PicksFromTheCatalogue : public LinePicks {
  protected:
    void SetUp() override {
        withMaterialPicker = true;
        LinePicks::SetUp();
        db::Query q(form->IBDatabase1, form->IBTransaction1);
        int number = 0;
        for (const char16_t* name : {u"ボルト", u"ﾎﾞﾙﾄ", u"ナット", u"アンカーボルト"}) {
            ++number;
            q.sql().setText(
                "insert into MAS_BUZAI (BS_KUBUN, NAME01, NAME02, TANI, KIN_02, KIN_01) values (:N, :NAME, "
                ":SPEC, :UNIT, :PRICE, :COST)");
            q.paramByName("N").setValue(int64_t(number));
            q.paramByName("NAME").setValue(QString::fromUtf16(name));
            q.paramByName("SPEC").setValue(QStringLiteral("M%1").arg(10 + number));
            q.paramByName("UNIT").setValue(QStringLiteral(u"本"));
            q.paramByName("PRICE").setValue(100.0 * number);
            q.paramByName("COST").setValue(50.0 * number);
            q.execSQL();
        }
        q.sql().setText("COMMIT");
        q.execSQL();
    }
};

TEST_F(PicksFromTheCatalogue, ThreeMaterialsSearchedAndMarkedStandAtTheEmptyLineAndRollUp) {
    exec("UPDATE M_2W set NAME01=null, M_KAZU=null, J_KAZU=null, TAN=null, KIN_02=null, KIN_04=null where "
         "M_KUBUN=1 and S_KUBUN=2");
    showSheet(3);
    placeCursor(3, 2, "NAME01");
    harness().script().expectForm("Form_bu_sel", [this](ui::Form&) {
        TForm_bu_sel& p = *Form_bu_sel;
        p.Edit8->setFocus();
        harness().typeText(QStringLiteral(u"ﾎﾞﾙﾄ"));
        harness().pressKey(ui::Key::Return);
        ui::DbGrid& g = *p.DBGrid3;
        QStringList listed;
        for (p.Q_bu->first(); !p.Q_bu->eof(); p.Q_bu->next()) listed << p.Q_bu->fieldByName("NAME01").asString();
        ASSERT_EQ(listed, (QStringList{QStringLiteral(u"ボルト"), QStringLiteral(u"ﾎﾞﾙﾄ"),
                                       QStringLiteral(u"アンカーボルト")}));
        harness().clickCell(g, 0, 0);
        harness().clickCell(g, 1, 0, ui::Shift::Ctrl);
        harness().clickCell(g, 2, 0, ui::Shift::Ctrl);
        harness().click(*p.BitBtn2);
    });
    doubleClick(3, 2, "NAME01");
    // The empty line under the cursor is not kept; the new lines stand where it stood.
    EXPECT_EQ(sheetColumn(3, "NAME01"), (QStringList{"A-1-1", QStringLiteral(u"ボルト"), QStringLiteral(u"ﾎﾞﾙﾄ"),
                                                     QStringLiteral(u"アンカーボルト")}));
    EXPECT_EQ(sheetColumn(3, "TAN"), (QStringList{"m", QStringLiteral(u"本"), QStringLiteral(u"本"),
                                                  QStringLiteral(u"本")}));
    EXPECT_EQ(sheetColumn(3, "KIN_02"), (QStringList{"100", "100", "200", "400"}));
    EXPECT_EQ(DM2->IBT_03->recNo(), 2);
    EXPECT_EQ(grid(3).selectedField()->fieldName(), "NAME02");
    // Quantities typed into two of them reach the cover once the page is left.
    for (auto [cnt, quantity] : {std::pair{2, 3.0}, std::pair{4, 1.0}}) {
        placeCursor(3, cnt, "M_KAZU");
        gNoRecalc = 0;
        DM2->IBT_03->edit();
        DM2->IBT_03->fieldByName("M_KAZU").setFloat(quantity);
        form->Button1->click();
    }
    showSheet(0);
    // The breakdown line A-1 counts 3: 3 × (100 + 3 × 100 + 400) + A-2's 200.
    EXPECT_EQ(scalar("select KIN_04 from M_2W where L_KUBUN=1 and M_KUBUN=1 and S_KUBUN=0"), "2400");
    EXPECT_EQ(form->E_KIN_01->text(), "2,600");
}

}  // namespace
}  // namespace editingtest
