// The cover reset: an empty estimate dated today with the rate of today, the working lines gone.
#include <gtest/gtest.h>
#include <ostream>

#include <QDate>

#include "cover_fixture.h"
#include "db/error.h"
#include "editor/globals.h"
#include "ui/qt_print.h"

namespace {

const char* const kWorkingTables[] = {"M_2W", "M_2W1", "M_2W2", "M_2W3", "M_2X"};

QString dateLiteral(int daysFromToday) {
    return "DATE '" + QDate::currentDate().addDays(daysFromToday).toString("yyyy-MM-dd") + "'";
}

class CoverReset : public CoverFixture {
  protected:
    void SetUp() override {
        CoverFixture::SetUp();
        // An estimate on screen: lines at every level, a saved cover, the fields filled.
        QStringList lines;
        for (const char* t : kWorkingTables)
            lines << QStringLiteral("INSERT INTO %1 (CNT,L_KUBUN,KIN_04) VALUES (1,1,5000)").arg(t);
        runLocal(lines);
        form().E_KOUJI_NAME->setText("old works");
        form().SpeedButton2->click();
        for (ui::Edit* e : {form().E_TOKUISAKI_NAME, form().E_TC, form().E_TANTOUCD_1, form().E_KUBUN11,
                            form().E_BIKOU26, form().E_MITU_NO, form().E_K_NO})
            e->setText("x1");
        form().E_KIN_01->setText("5,000");
        form().E_KIN_02->setText("1,000");
        form().ComboBox1->setText(QStringLiteral(u"受注"));
        form().ComboBox3->setText(QStringLiteral(u"切り上げ"));
        form().ComboBox2->setItemIndex(1);
        form().CheckBox1->setChecked(true);
    }
    void reset() { form().SpeedButton7->click(); }
    int rows(const char* table) {
        return localValue(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }
};

TEST_F(CoverReset, LeavesAnEmptyEstimateDatedTodayAtTodaysRate) {
    reset();
    EXPECT_EQ(form().ComboBox1->text(), QStringLiteral(u"営業中"));
    EXPECT_EQ(form().ComboBox3->text(), QStringLiteral(u"切り捨て"));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(form().NEN01->text(), QString::number(today.year()));
    EXPECT_EQ(form().TUKI01->text(), QString::number(today.month()));
    EXPECT_EQ(form().HI01->text(), QString::number(today.day()));
    EXPECT_EQ(form().E_ZEI_RITU->text(), "10");
    EXPECT_EQ(gCurrentTaxRate, 10);
    for (ui::Edit* e : {form().E_TOKUISAKI_NAME, form().E_KOUJI_NAME, form().E_TC, form().E_TANTOUCD_1,
                        form().E_KUBUN11, form().E_BIKOU26, form().E_MITU_NO, form().E_K_NO, form().E_KIN_01,
                        form().E_KIN_02, form().E_KIN_00, form().E_KIN_03, form().E_KIN_04, form().E_ARARI,
                        form().E_RIEKIRITU, form().E_TOKUISAKI_NAME2, form().E_KOUJI_NAME4})
        EXPECT_EQ(e->text(), QString()) << e->name().toStdString();
    for (const char* t : kWorkingTables) EXPECT_EQ(rows(t), 0) << t;
    // The saved cover, the lock box and the hint switch stay.
    EXPECT_EQ(localColumn("select NAME02 from M_1"), QStringList{"old works"});
    EXPECT_EQ(form().ComboBox2->itemIndex(), 1);
    EXPECT_TRUE(form().CheckBox1->checked());
}

TEST_F(CoverReset, TheQznBuildStartsWithHalfAwayFromZero) {
    gProgramKey = "TAKUMO_QZN";
    reset();
    EXPECT_EQ(form().ComboBox3->text(), QStringLiteral(u"四捨五入"));
}

struct RateRow {
    const char* name;
    QStringList rates;  // day from today;rate
    const char* shown;
};
void PrintTo(const RateRow& r, std::ostream* os) { *os << r.name; }

class ResetRate : public CoverReset, public ::testing::WithParamInterface<RateRow> {};

TEST_P(ResetRate, IsTheNewestStartedByToday) {
    QStringList statements = {"DELETE FROM LOOK_TAX_RATE"};
    for (const QString& r : GetParam().rates)
        statements << "INSERT INTO LOOK_TAX_RATE (E_DATE01,RATE) VALUES (" +
                          dateLiteral(r.section(';', 0, 0).toInt()) + "," + r.section(';', 1) + ")";
    runShared(statements);
    reset();
    EXPECT_EQ(form().E_ZEI_RITU->text(), GetParam().shown);
    EXPECT_EQ(form().E_KIN_03->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(Rates, ResetRate,
                         ::testing::Values(RateRow{"started_today", {"-400;8", "0;10"}, "10"},
                                           RateRow{"started_yesterday", {"-400;8", "-1;10"}, "10"},
                                           RateRow{"from_tomorrow_not_yet", {"-400;8", "1;10"}, "8"},
                                           RateRow{"fraction", {"-3;8.5"}, "8.5"},
                                           RateRow{"none_applies", {"5;10"}, "0"},
                                           RateRow{"empty_table", {}, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoverReset, AFailingRateLookupKeepsTheRateReadBefore) {
    runShared({"DROP TABLE LOOK_TAX_RATE"});
    gCurrentTaxRate = 8;
    harness().script().expectError("LOOK_TAX_RATE");
    reset();
    EXPECT_EQ(form().E_ZEI_RITU->text(), "8");
    EXPECT_EQ(rows("M_2W"), 0);
    const QStringList shown = harness().driver().errorsShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("LOOK_TAX_RATE"));
}

TEST_F(CoverReset, AFailingDeletionLeavesEveryWorkingTableAndTheCover) {
    // M_2X made undeletable: a trigger refuses the delete.
    runLocal({"CREATE EXCEPTION NO_DELETE 'refused'",
              "CREATE TRIGGER M_2X_KEEP FOR M_2X BEFORE DELETE AS BEGIN EXCEPTION NO_DELETE; END"});
    EXPECT_THROW(reset(), db::Error);
    for (const char* t : kWorkingTables) EXPECT_EQ(rows(t), 1) << t;
    EXPECT_EQ(form().E_TOKUISAKI_NAME->text(), "x1");
}

}  // namespace
