// The cover save: the one row of M_1 replaced by what the cover shows.
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

#include "cover/cover_globals.h"
#include "cover_fixture.h"
#include "db/error.h"
#include "editor/globals.h"
#include "os/date_time.h"
#include "support/temp_database.h"
#include "ui/qt_print.h"

namespace {

class CoverSave : public CoverFixture {
  protected:
    void save() { form().SpeedButton2->click(); }
    QString column(const QString& name) { return localValue("select " + name + " from M_1"); }
    QString today() { return text::DateTime::today().shortText(); }
};

struct SaveRow {
    const char* name;
    std::function<void(TForm1&)> fill;
    const char* column;
    QString stored;
};
void PrintTo(const SaveRow& r, std::ostream* os) { *os << r.name; }

class SavedColumn : public CoverSave, public ::testing::WithParamInterface<SaveRow> {};

TEST_P(SavedColumn, HoldsTheValueTheCoverShows) {
    GetParam().fill(form());
    save();
    EXPECT_EQ(column(GetParam().column), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, SavedColumn,
    ::testing::Values(
        SaveRow{"customer_text",
                [](TForm1& f) { f.E_TOKUISAKI_NAME->setText(QStringLiteral(u"㈱髙橋工務店")); }, "NAME01",
                QStringLiteral(u"㈱髙橋工務店")},
        SaveRow{"empty_customer_is_null", [](TForm1& f) { f.E_TOKUISAKI_NAME->setText(""); }, "NAME01",
                "<null>"},
        SaveRow{"first_remark_as_name05", [](TForm1& f) { f.E_BIKOU1->setText("r1"); }, "NAME05", "r1"},
        SaveRow{"first_remark_again_as_memo01", [](TForm1& f) { f.E_BIKOU1->setText("r1"); }, "MEMO01", "r1"},
        SaveRow{"second_remark_again_as_memo02", [](TForm1& f) { f.E_BIKOU2->setText("r2"); }, "MEMO02",
                "r2"},
        SaveRow{"last_condition_line", [](TForm1& f) { f.E_BIKOU26->setText("c26"); }, "MEMO26", "c26"},
        SaveRow{"staff_names", [](TForm1& f) { f.E_SEKISAN->setText("est"); }, "NAME08", "est"},
        SaveRow{"empty_number_is_zero", [](TForm1& f) { f.E_MITU_NO->setText(""); }, "M_NO", "0"},
        SaveRow{"number", [](TForm1& f) { f.E_MITU_NO->setText("1024"); }, "M_NO", "1024"},
        SaveRow{"letters_in_a_code_are_zero", [](TForm1& f) { f.E_TANTOUCD_1->setText("ab"); }, "TANTOU_CD1",
                "0"},
        SaveRow{"customer_code", [](TForm1& f) { f.E_TC->setText("77"); }, "T_CD", "77"},
        SaveRow{"job_number", [](TForm1& f) { f.E_K_NO->setText("K-12"); }, "JU_BAN", "K-12"},
        SaveRow{"grouped_amount", [](TForm1& f) { f.E_KIN_05->setText("1,234,567"); }, "KIN_05", "1234567"},
        SaveRow{"triangle_is_minus", [](TForm1& f) { f.E_KIN_02->setText(QStringLiteral(u"▲500")); },
                "KIN_02", "-500"},
        SaveRow{"empty_amount_is_zero", [](TForm1& f) { f.E_KIN_02->setText(""); }, "KIN_02", "0"},
        SaveRow{"letters_amount_is_zero", [](TForm1& f) { f.E_KIN_02->setText("abc"); }, "KIN_02", "0"},
        SaveRow{"rate_as_shown", [](TForm1& f) { f.E_ZEI_RITU->setText("8.00"); }, "ZEI_RITU", "8"},
        SaveRow{"status_invoiced", [](TForm1& f) { f.ComboBox1->setText(QStringLiteral(u"請求書")); },
                "MITU_KU", "-2"},
        SaveRow{"status_typed_other_is_null",
                [](TForm1& f) { f.ComboBox1->setText(QStringLiteral(u"保留")); }, "MITU_KU", "<null>"},
        SaveRow{"rounding_up", [](TForm1& f) { f.ComboBox3->setText(QStringLiteral(u"切り上げ")); },
                "KU_TAX_K", "1"},
        SaveRow{"rounding_typed_other_keeps_the_code",
                [](TForm1& f) {
                    gTaxRounding = 2;
                    f.ComboBox3->setText("x");
                },
                "KU_TAX_K", "2"},
        SaveRow{"computer_name", [](TForm1&) { gPcName = "WS-01"; }, "PC_NAME", "WS-01"},
        SaveRow{"branch_shown_with_its_name",
                [](TForm1& f) {
                    f.E_KUBUN11->setText("3");
                    f.E_KU_NAME11->setText(QStringLiteral(u"本社"));
                },
                "CD_SITEN", "3"},
        SaveRow{"date_from_the_edits",
                [](TForm1& f) {
                    f.NEN01->setText("2024");
                    f.TUKI01->setText("3");
                    f.HI01->setText("5");
                },
                "E_DATE03", "2024/03/05"},
        SaveRow{"a_year_of_zero_is_no_date",
                [](TForm1& f) {
                    f.NEN01->setText("0");
                    f.TUKI01->setText("3");
                    f.HI01->setText("5");
                },
                "E_DATE03", "1899/12/30"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoverSave, ColumnsWithoutAControlAreNullAndTheStampsAreToday) {
    form().E_KUBUN11->setText("3");
    save();
    for (const char* c : {"CD_SITEN", "KIN_06", "KU_TAX", "E_DATE04"}) EXPECT_EQ(column(c), "<null>") << c;
    EXPECT_EQ(column("E_DATE01"), today());
    EXPECT_EQ(column("E_DATE02"), today());
}

TEST_F(CoverSave, EmptyDateEditsAreFilledWithTodayAndTodayIsStored) {
    save();
    EXPECT_EQ(column("E_DATE03"), today());
    int y = 0, m = 0, d = 0;
    text::DateTime::today().ymd(y, m, d);
    EXPECT_EQ(form().NEN01->text(), QString::number(y));
    EXPECT_EQ(form().TUKI01->text(), QString::number(m));
    EXPECT_EQ(form().HI01->text(), QString::number(d));
}

TEST_F(CoverSave, TaxInUnitPricesStoresTheRateShownAndZeroesIt) {
    form().E_ZEI_RITU->setText("10.00");
    form().ComboBox3->setText(QStringLiteral(u"単価内税"));
    save();
    EXPECT_EQ(column("ZEI_RITU"), "10");
    EXPECT_EQ(column("KU_TAX_K"), "999");
    EXPECT_EQ(form().E_ZEI_RITU->text(), "0");
    EXPECT_EQ(gTaxRounding, 999);
}

TEST_F(CoverSave, SavingTwiceLeavesOneRowOfTheLastCover) {
    form().E_KOUJI_NAME->setText("first");
    save();
    form().E_KOUJI_NAME->setText("second");
    save();
    EXPECT_EQ(localColumn("select NAME02 from M_1"), QStringList{"second"});
}

TEST_F(CoverSave, AFailedSaveKeepsTheCoverSavedBeforeAndIsReported) {
    form().E_KOUJI_NAME->setText("kept");
    save();
    form().E_KOUJI_NAME->setText("lost");
    form().E_K_NO->setText(QString(21, u'9'));  // longer than JU_BAN
    EXPECT_THROW(save(), db::Error);
    EXPECT_EQ(localColumn("select NAME02 from M_1"), QStringList{"kept"});
    EXPECT_EQ(testsupport::committedColumn(form().IBDatabase2->attachName(), "select NAME02 from M_1"),
              QStringList{"kept"});
    EXPECT_EQ(form().E_KOUJI_NAME->text(), "lost");  // what was typed stays on screen
}

TEST_F(CoverSave, TheStartUpRestoresTheSavedCover) {
    form().E_MITU_NO->setText("");
    form().E_KOUJI_NAME->setText("works");
    form().E_ZEI_RITU->setText("8");
    form().ComboBox1->setText(QStringLiteral(u"無効"));
    save();
    form().E_KOUJI_NAME->setText("");
    form().restoreCoverFromM1();
    EXPECT_EQ(form().E_MITU_NO->text(), "");
    EXPECT_EQ(form().E_KOUJI_NAME->text(), "works");
    EXPECT_EQ(form().E_ZEI_RITU->text(), "8.00");
    EXPECT_EQ(form().ComboBox1->text(), QStringLiteral(u"無効"));
}

}  // namespace
