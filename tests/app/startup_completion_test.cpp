#include <gtest/gtest.h>

#include <QFile>

#include "common/message_form.h"
#include "common/testing/message_script.h"
#include "editor/globals.h"
#include "editor/shell_fixture.h"
#include "editor/views.h"
#include "os/cp932.h"
#include "schema/schema.h"
#include "sheets/sheet_globals.h"
#include "ui/qt_print.h"
#include "ui/screen.h"

namespace {

const QString kCover = QStringLiteral(
    "INSERT INTO M_1 (M_NO,JU_BAN,NAME01,NAME02,NAME03,NAME04,NAME05,NAME06,NAME07,NAME08,MEMO03,MEMO14,"
    "MEMO26,TANTOU_CD1,TANTOU_CD2,T_CD,KIN_01,KIN_02,KIN_03,KIN_04,KIN_05,ZEI_RITU,KU_TAX_K,MITU_KU,E_DATE03)"
    " "
    "VALUES (12,'J-1','customer','works','place','valid','remark1','remark2','sales','estimator','period',"
    "'m14','m26',5,6,9,1234567,1000,123356,1356923,1000000,10,-1,1,'2024-03-05')");

// The editor with its databases open and shown, before the last start-up steps.
class CoverRestore : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        openDatabases();
        form().show();
    }
};

TEST_F(CoverRestore, WritesEveryCoverFieldFromM1) {
    runLocal({kCover});
    form().restoreCoverFromM1();
    const std::pair<ui::Edit*, const char*> expected[] = {{form().E_MITU_NO, "12"},
                                                          {form().E_K_NO, "J-1"},
                                                          {form().E_TOKUISAKI_NAME, "customer"},
                                                          {form().E_KOUJI_NAME, "works"},
                                                          {form().E_KOUJI_BASYO, "place"},
                                                          {form().E_YUKOUKIGEN, "valid"},
                                                          {form().E_BIKOU1, "remark1"},
                                                          {form().E_BIKOU2, "remark2"},
                                                          {form().E_EIGYOU, "sales"},
                                                          {form().E_SEKISAN, "estimator"},
                                                          {form().E_BIKOU3, "period"},
                                                          {form().E_BIKOU14, "m14"},
                                                          {form().E_BIKOU26, "m26"},
                                                          {form().E_BIKOU4, ""},
                                                          {form().E_TANTOUCD_1, "5"},
                                                          {form().E_TANTOUCD_2, "6"},
                                                          {form().E_TC, "9"},
                                                          {form().E_KIN_01, "1,234,567"},
                                                          {form().E_KIN_02, "1,000"},
                                                          {form().E_KIN_03, "123,356"},
                                                          {form().E_KIN_00, "1,233,567"},
                                                          {form().E_KIN_04, "1,356,923"},
                                                          {form().E_KIN_05, "1,000,000"},
                                                          {form().E_ZEI_RITU, "10.00"},
                                                          {form().E_ARARI, "233,567"},
                                                          {form().E_RIEKIRITU, "18.93"},
                                                          {form().NEN01, "2024"},
                                                          {form().TUKI01, "3"},
                                                          {form().HI01, "5"}};
    for (const auto& [edit, text] : expected)
        EXPECT_EQ(edit->text(), QString::fromUtf8(text)) << edit->name().toStdString();
    EXPECT_EQ(form().ComboBox3->text(), QStringLiteral(u"切り捨て"));
    EXPECT_EQ(form().ComboBox1->text(), QStringLiteral(u"受注"));
}

TEST_F(CoverRestore, AnEmptyM1LeavesTheTextsEmptyAndTheCodesAtZero) {
    form().NEN01->setText("2020");
    form().E_RIEKIRITU->setText("kept");
    form().ComboBox3->setText("x");
    form().ComboBox1->setText("y");
    form().restoreCoverFromM1();
    for (ui::Edit* e : {form().E_MITU_NO, form().E_TOKUISAKI_NAME, form().E_KIN_01, form().E_KIN_00,
                        form().E_ARARI, form().E_BIKOU26})
        EXPECT_EQ(e->text(), QString()) << e->name().toStdString();
    gCurrentTaxRate = 8;
    form().restoreCoverFromM1();
    EXPECT_EQ(form().E_ZEI_RITU->text(), "8");
    // The new rate runs the cover calculation, which empties the rate of an empty cover.
    EXPECT_EQ(form().E_RIEKIRITU->text(), QString());
    EXPECT_EQ(form().NEN01->text(), "2020");
    EXPECT_EQ(form().ComboBox3->text(), QStringLiteral(u"四捨五入"));
    EXPECT_EQ(form().ComboBox1->text(), QStringLiteral(u"営業中"));
}

struct CodeRow {
    const char* name;
    const char* taxCode;
    const char* statusCode;
    const char16_t* rounding;
    const char16_t* status;
};
void PrintTo(const CodeRow& r, std::ostream* os) { *os << r.name; }

class CoverCodes : public CoverRestore, public ::testing::WithParamInterface<CodeRow> {};

TEST_P(CoverCodes, ChooseTheComboTextOrLeaveIt) {
    const CodeRow& r = GetParam();
    runLocal({QStringLiteral("INSERT INTO M_1 (M_NO,KU_TAX_K,MITU_KU) VALUES (1,%1,%2)")
                  .arg(r.taxCode, r.statusCode)});
    form().ComboBox3->setText("before");
    form().ComboBox1->setText("before");
    form().restoreCoverFromM1();
    EXPECT_EQ(form().ComboBox3->text(), QString::fromUtf16(r.rounding));
    EXPECT_EQ(form().ComboBox1->text(), QString::fromUtf16(r.status));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CoverCodes,
    ::testing::Values(CodeRow{"NullCodes", "null", "null", u"四捨五入", u"営業中"},
                      CodeRow{"RoundHalfAndOnSale", "2", "0", u"四捨五入", u"営業中"},
                      CodeRow{"RoundUpAndInvalid", "1", "-1", u"切り上げ", u"無効"},
                      CodeRow{"TaxInPriceAndInvoice", "999", "-2", u"単価内税", u"請求書"},
                      CodeRow{"UnknownCodesKeepTheText", "5", "3", u"before", u"before"}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole of the last start-up steps.
class StartupCompletion : public ShellFixture {
  protected:
    void lockRows(const QStringList& values) {
        QStringList statements;
        for (const QString& v : values)
            statements << "INSERT INTO DAT_MITUMORI_H (M_NO,KU_ROCK,E_DATE04) VALUES " + v;
        runShared(statements);
    }
};

TEST_F(StartupCompletion, LeavesTheEditorMaximisedOnTheYearFieldWithTheDefaultLayouts) {
    start();
    EXPECT_EQ(form().windowState(), ui::WindowState::Maximized);
    EXPECT_FALSE(form().topmost());
    EXPECT_EQ(form().activeControl(), form().NEN01);
    EXPECT_EQ(gLastFocused, form().NEN01);
    EXPECT_EQ(form().NEN01->color(), ui::colors::FocusPink);
    EXPECT_EQ(form().caption(), "Takumo Light Vad2021");
    EXPECT_EQ(gCustomerPositiveOnly, 1);
    EXPECT_EQ(gTakeInCount, 0);
    for (const QString& file : {views::kEstimateLayout, views::kCombinedLayout, views::kExecutionLayout}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        QByteArray expected;
        for (const QString& l : views::defaultGridLayoutLines(file, form().caption()))
            expected += text::Cp932::encode(l) + "\r\n";
        EXPECT_EQ(f.readAll(), expected);
    }
    // The estimate view: its columns in the grids, the cost figures hidden.
    EXPECT_EQ(form().DBGrid1->columns().count(), 11);
    EXPECT_EQ(form().DBGrid3->columns()[3].fieldName(), "M_KAZU");
    EXPECT_FALSE(form().E_KIN_05->visible());
    EXPECT_FALSE(form().E_KIN_JITU2->visible());
}

TEST_F(StartupCompletion, TakesTheCoverTotalsFromTheSummaryLines) {
    openDatabases();
    runLocal(
        {kCover,
         "INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,KIN_04,KIN_03,KU_S_KETA) VALUES (1,1,0,3000000000,1000,0)",
         "INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,KIN_04,KIN_03,KU_S_KETA) VALUES (2,1,1,7,7,null)",
         "INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,KIN_04,KIN_03,KU_S_KETA) VALUES (3,2,0,500,250,null)",
         "INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,KIN_04,KIN_03,KU_S_KETA) VALUES (4,3,0,9,9,-999)"});
    form().show();
    form().FormShowLaterSteps();
    EXPECT_EQ(form().E_KIN_01->text(), "3,000,000,500");
    EXPECT_EQ(form().E_KIN_05->text(), "1,250");
    // The cover calculation ran with both totals and holds itself until the next caller clears the flag.
    EXPECT_EQ(gCoverCalcHold, 1);
}

TEST_F(StartupCompletion, RewritesTheHousingRowAndAddsTheLockColumnsOnce) {
    openDatabases();
    runShared({"DELETE FROM LOOK_KIHON where CD=10001",
               "INSERT INTO LOOK_KIHON (CD,NAME,JOUHOU,HELP_CHK) VALUES (10001,'OTHER','x',1)"});
    form().show();
    form().FormShowLaterSteps();
    EXPECT_EQ(sharedColumn("select NAME || '|' || coalesce(JOUHOU,'-') || '|' || coalesce(HELP_CHK,-1) "
                           "from LOOK_KIHON where CD=10001"),
              QStringList{"JUTAKU|-|-1"});
    const QString lockColumn =
        "select count(*) from RDB$RELATION_FIELDS where "
        "RDB$RELATION_NAME='DAT_MITUMORI_H' and RDB$FIELD_NAME='KU_ROCK'";
    EXPECT_EQ(localColumn(lockColumn), QStringList{"1"});
    EXPECT_EQ(sharedColumn(lockColumn), QStringList{"1"});
    form().FormShowLaterSteps();
    EXPECT_EQ(harness().driver().errorsShown(), QStringList());
}

TEST_F(StartupCompletion, AddsTheLocalSettingsRowOnlyWhenNeitherDatabaseHasOne) {
    openDatabases();
    runLocal({"DELETE FROM LOOK_KIHON where CD=0"});
    form().show();
    form().FormShowLaterSteps();
    EXPECT_EQ(localColumn("select count(*) from LOOK_KIHON where CD=0"), QStringList{"0"});
    runShared({"DELETE FROM LOOK_KIHON where CD=0"});
    form().FormShowLaterSteps();
    EXPECT_EQ(localColumn("select count(*) from LOOK_KIHON where CD=0"), QStringList{"1"});
}

struct LockRow {
    const char* name;
    QStringList headers;  // "(M_NO,KU_ROCK,E_DATE04)"
    const char* number;
    int item;
};
void PrintTo(const LockRow& r, std::ostream* os) { *os << r.name; }

class LockState : public StartupCompletion, public ::testing::WithParamInterface<LockRow> {};

TEST_P(LockState, ComesFromTheLiveHeaderOfTheNumber) {
    const LockRow& r = GetParam();
    openDatabases();
    runLocal({QStringLiteral("INSERT INTO M_1 (M_NO) VALUES (%1)").arg(r.number)});
    form().show();
    schema::addMissingColumns(shared(), "DAT_MITUMORI_H", {{"KU_ROCK", "SMALLINT"}});
    lockRows(r.headers);
    form().FormShowLaterSteps();
    EXPECT_EQ(form().ComboBox2->itemIndex(), r.item);
    EXPECT_EQ(form().ComboBox2->fontColor(), r.item == 1 ? ui::colors::Red : ui::colors::Blue);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, LockState,
    ::testing::Values(LockRow{"Locked", {"(5,1,null)"}, "5", 1}, LockRow{"Editable", {"(5,0,null)"}, "5", 0},
                      LockRow{"NegativeIsEditable", {"(5,-1,null)"}, "5", 0},
                      LockRow{"NoHeader", {"(6,1,null)"}, "5", 0},
                      LockRow{"OnlyADeletedHeaderLocked", {"(5,1,'2023-01-01')", "(5,0,null)"}, "5", 0},
                      LockRow{"NoNumberLeavesTheDesign", {"(0,1,null)"}, "0", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupCompletion, AFailureOnTheSharedDatabaseIsReportedOnceAndTheEditorStillCompletes) {
    openDatabases();
    runLocal({"INSERT INTO M_1 (M_NO) VALUES (5)"});
    form().show();
    // Every step on the shared database fails: the housing row and the lock state among them.
    form().IBDatabase1->disconnect();
    common::testing::expectMessage(harness().script(), QStringLiteral(u"起動時の処理ができませんでした"), 1);
    form().FormShowLaterSteps();
    EXPECT_EQ(form().windowState(), ui::WindowState::Maximized);
    EXPECT_EQ(form().activeControl(), form().NEN01);
    EXPECT_EQ(form().E_MITU_NO->text(), "5");
    EXPECT_TRUE(MASSAGE_FORM->LABEL->caption().contains("TKMO.FDB"));
}

TEST_F(StartupCompletion, LayoutFilesThatCannotBeWrittenAreReportedOnceAndTheEditorStillCompletes) {
    ASSERT_TRUE(QDir().mkdir("DBGRIDA.FRM"));
    common::testing::expectMessage(harness().script(), QStringLiteral(u"グリッドの設定ファイル"), 1);
    start();
    EXPECT_TRUE(gStartupComplete);
    EXPECT_EQ(form().windowState(), ui::WindowState::Maximized);
    EXPECT_EQ(form().activeControl(), form().NEN01);
    EXPECT_EQ(form().E_ZEI_RITU->text(), "10");
}

}  // namespace
