#include "db/query.h"
#include "editor/editor_fixture.h"
#include "schema/schema.h"
#include "sheets/dm2.h"
#include "sheets/sheet_globals.h"
#include "support/prepared_databases.h"
#include "support/temp_database.h"
#include "ui/dispatch.h"
#include "ui/measure.h"
#include "ui/qt_print.h"

namespace {

// The editor and the data module as the program creates them, on a local working database and an empty
// shared database of their own.
class SheetPages : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        form = &editor(false);
        DM2 = harness().createForm<TDM2>(QStringLiteral("DM2"));
        // The shared database the grids' entry starts a transaction on, empty.
        testsupport::openPrepared(*form->IBDatabase1, areaPath("TKMO.FDB"));
        testsupport::openPrepared(*form->IBDatabase2, areaPath("TAKUMO_M.fdb"));
        db::Query& q = *DM2->IBQ_touroku2;
        for (schema::LineTable t : {schema::LineTable::M2W, schema::LineTable::M2X})
            schema::createLineTable(q, t);
        for (const char* t : {"M_2W1", "M_2W2", "M_2W3"}) schema::createSheetTable(q, t);
        gActiveSheet = 0;
        gFocusHold = 0;
        gNoRecalc = 0;
        form->onShow = nullptr;  // the databases are this fixture's
        form->show();
    }
    void TearDown() override {
        form->IBDatabase1->disconnect();
        form->IBDatabase2->disconnect();
        EditorFixture::TearDown();
    }

    void run(const QString& statement) {
        db::Query& q = *DM2->IBQ_touroku2;
        q.sql().setText(statement);
        q.execSQL();
        q.sql().setText("COMMIT");
        q.execSQL();
    }

    TForm1* form = nullptr;
};

TEST_F(SheetPages, TakeInShowsTheTotalsProfitAndCoverAmounts) {
    run("INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_02,M_KAZU,KIN_01,J_KAZU,TAN) VALUES "
        "(1,1,0,0,'A',1500.7,2.345,1000,2.345,'m')");
    form->PageControl1->setActivePage(form->TabSheet2);
    form->SpeedButton9->click();
    EXPECT_EQ(form->E_KIN_MITU1->text(), "3,510");
    EXPECT_EQ(form->E_KIN_JITU1->text(), "2,340");
    EXPECT_EQ(form->E_KIN_ARARI1->text(), "1,170");
    EXPECT_EQ(form->E_KIN_RITU1->text(), "33.33%");
    EXPECT_EQ(form->E_KIN_01->text(), "3,510");
    EXPECT_EQ(form->E_KIN_05->text(), "2,340");
    EXPECT_EQ(form->DBGrid1->dataset(), DM2->IBT_01);
    EXPECT_EQ(DM2->IBT_01->fieldByName(QStringLiteral("見積金額")).displayText(), "3,510");
}

TEST_F(SheetPages, FailedWriteBackIsShownOnceAndStopsItsCaller) {
    run("INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01) VALUES (1,1,0,0,'A')");
    form->PageControl1->setActivePage(form->TabSheet2);
    form->SpeedButton9->click();
    run("UPDATE M_2W1 set NAME01='FAIL'");
    run("CREATE EXCEPTION E_INJECTED 'injected failure'");
    run("CREATE TRIGGER M_2W_INJECTED FOR M_2W BEFORE INSERT OR UPDATE AS BEGIN IF (NEW.NAME01 = 'FAIL') THEN "
        "EXCEPTION "
        "E_INJECTED; END");
    DM2->IBT_01->close();
    DM2->IBT_01->open();
    harness().script().expectError("injected failure");
    bool after = false;
    EXPECT_FALSE(ui::dispatch([&] {
        form->SpeedButton12->click();
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(harness().driver().errorsShown().size(), 1);
    EXPECT_TRUE(form->DBGrid1->visible());
}

// The boxes under a sheet grid that show an amount (the sheet's totals, the current line's prices and
// amounts) show every digit of one up to the largest amount of a line, a negative one included, and say that
// a figure past it is too large: none shows part of its digits. Each keeps its figure as its text.
TEST_F(SheetPages, TheAmountBoxesShowEveryDigitOrSayTheFigureIsTooLarge) {
    constexpr int kFrame = 8;
    const QString largest = QStringLiteral("-999,999,999,999,999");
    for (const char* name : {"E_KIN_MITU1", "E_KIN_JITU1", "E_KIN_ARARI1", "E_KIN_MITU2", "E_KIN_JITU2",
                             "E_KIN_ARARI2", "E_KIN_MITU3", "E_KIN_JITU3", "E_KIN_ARARI3"}) {
        auto* e = ui::componentAs<ui::Edit>(form->findComponent(QString::fromLatin1(name)));
        ASSERT_TRUE(e) << name;
        EXPECT_LE(ui::measure::width(largest, e->font()) + kFrame, e->width()) << name;
    }
    for (const char* panel : {"Pane_05", "Panel24", "Panel25"})
        for (const char* field : {"KIN_02", "MITU", "ARARI", "KIN_01", "JITU"}) {
            const QString name = QString::fromLatin1(panel) + u'_' + QString::fromLatin1(field);
            auto* e = ui::componentAs<ui::Edit>(form->findComponent(name));
            ASSERT_TRUE(e) << name.toStdString();
            EXPECT_LE(ui::measure::width(largest, e->font()) + kFrame, e->width()) << name.toStdString();
        }

    // Two lines within the largest amount whose estimate total passes it.
    run("INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_02,M_KAZU,KIN_01,J_KAZU,TAN) VALUES "
        "(1,1,0,0,'A',999999999999999,1,0,1,'式')");
    run("INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,KIN_02,M_KAZU,KIN_01,J_KAZU,TAN) VALUES "
        "(2,2,0,0,'B',1,1,999999999999999,1,'式')");
    form->PageControl1->setActivePage(form->TabSheet2);
    form->SpeedButton9->click();
    const QString tooLarge = QStringLiteral(u"金額が大きすぎます");
    EXPECT_EQ(form->E_KIN_MITU1->text(), "1,000,000,000,000,000");
    EXPECT_EQ(form->E_KIN_MITU1->shownText(), tooLarge);
    EXPECT_EQ(form->E_KIN_JITU1->shownText(), "999,999,999,999,999");
    EXPECT_EQ(form->E_KIN_ARARI1->shownText(), "1");
    auto lineField = [this](const char* field) {
        return ui::componentAs<ui::Edit>(
            form->findComponent(QStringLiteral("Pane_05_") + QString::fromLatin1(field)));
    };
    DM2->IBT_01->first();
    EXPECT_EQ(lineField("KIN_02")->shownText(), "999,999,999,999,999");
    EXPECT_EQ(lineField("MITU")->shownText(), "999,999,999,999,999");
    EXPECT_EQ(lineField("ARARI")->shownText(), "999,999,999,999,999");
    DM2->IBT_01->next();
    EXPECT_EQ(lineField("KIN_01")->shownText(), "999,999,999,999,999");
    EXPECT_EQ(lineField("JITU")->shownText(), "999,999,999,999,999");
    EXPECT_EQ(lineField("ARARI")->shownText(), "-999,999,999,999,998");
}

}  // namespace
