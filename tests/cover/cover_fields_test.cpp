// Entering and leaving the cover's edits: Enter handed to the field, the shared view renewed, the 32 text
// fields fitted to their printed widths, the names shown on the sheet pages.
#include <gtest/gtest.h>
#include <ostream>

#include "cover_fixture.h"
#include "editor/globals.h"
#include "support/temp_database.h"
#include "ui/qt_print.h"

namespace {

using ui::Key;

const QString kWide = QStringLiteral(u"あ");  // 16 px in the ruler font

class CoverFields : public CoverFixture {
  protected:
    ui::Edit& edit(const char* name) { return *ui::componentAs<ui::Edit>(form().findComponent(name)); }
    // Leaves the year field for the field and that field for the year field: one exit of a cover edit.
    void passThrough(ui::Edit& e) {
        e.setFocus();
        form().NEN01->setFocus();
    }
};

struct FitRow {
    const char* name;
    const char* field;
    QString text;
    QString fitted;
};
void PrintTo(const FitRow& r, std::ostream* os) { *os << r.name; }

class Fitting : public CoverFields, public ::testing::WithParamInterface<FitRow> {};

TEST_P(Fitting, LeavingAnyCoverEditFitsTheField) {
    edit(GetParam().field).setText(GetParam().text);
    passThrough(*form().E_KOUJI_BASYO);
    EXPECT_EQ(edit(GetParam().field).text(), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Fitting,
    ::testing::Values(
        FitRow{"breaks_removed", "E_KOUJI_NAME", "abc\r\ndef", "abcdef"},
        FitRow{"customer_cut_to_500", "E_TOKUISAKI_NAME", kWide.repeated(40), kWide.repeated(31)},
        FitRow{"place_cut_to_500", "E_KOUJI_BASYO", kWide.repeated(40), kWide.repeated(31)},
        FitRow{"validity_cut_to_400", "E_YUKOUKIGEN", kWide.repeated(40), kWide.repeated(25)},
        FitRow{"estimator_cut_to_400", "E_SEKISAN", kWide.repeated(40), kWide.repeated(25)},
        FitRow{"condition_line_cut_to_400", "E_BIKOU9", kWide.repeated(26), kWide.repeated(25)},
        FitRow{"last_condition_line", "E_BIKOU26", "x" + kWide.repeated(25), "x" + kWide.repeated(24)},
        FitRow{"exactly_400_stays", "E_BIKOU3", kWide.repeated(25), kWide.repeated(25)},
        FitRow{"joined_then_cut", "E_BIKOU2", "ab\n" + kWide.repeated(30), "ab" + kWide.repeated(24)},
        FitRow{"empty_stays", "E_BIKOU1", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoverFields, OnlyTheFieldsTooWideChange) {
    form().E_BIKOU8->setText("before");
    form().E_BIKOU9->setText(kWide.repeated(30));
    form().E_BIKOU10->setText("after");
    passThrough(*form().E_BIKOU8);
    EXPECT_EQ(form().E_BIKOU8->text(), "before");
    EXPECT_EQ(form().E_BIKOU9->text(), kWide.repeated(25));
    EXPECT_EQ(form().E_BIKOU10->text(), "after");
}

TEST_F(CoverFields, LeavingAReadOnlyAmountFitsButLeavingTheDiscountDoesNot) {
    form().E_KOUJI_NAME->setText(kWide.repeated(40));
    harness().click(*form().E_KIN_02);
    harness().click(*form().E_KIN_00);
    EXPECT_EQ(form().E_KOUJI_NAME->text(), kWide.repeated(40));
    EXPECT_EQ(gEnterMoves, 0);
    harness().click(*form().E_MITU_NO);
    EXPECT_EQ(form().E_KOUJI_NAME->text(), kWide.repeated(31));
    EXPECT_EQ(gEnterMoves, 1);
}

TEST_F(CoverFields, EnterGoesToTheFieldWhichMovesOnAlongTheTabOrder) {
    harness().click(*form().E_KOUJI_NAME);
    EXPECT_EQ(gEnterMoves, 0);
    harness().typeText("abc");
    press(Key::Return);
    EXPECT_EQ(focusedName(), "E_KOUJI_BASYO");
    EXPECT_EQ(gEnterMoves, 0);
    form().E_BIKOU26->setFocus();
    press(Key::Return);
    EXPECT_EQ(focusedName(), "E_KIN_02");
    harness().click(*form().TUKI01);
    EXPECT_EQ(gEnterMoves, 1);
}

TEST_F(CoverFields, TheNamesShowOnEverySheetPageAsTheyChange) {
    form().E_TOKUISAKI_NAME->setText(QStringLiteral(u"株式会社テスト") + kWide.repeated(40));
    form().E_KOUJI_NAME->setText("works");
    for (ui::Edit* e : {form().E_TOKUISAKI_NAME2, form().E_TOKUISAKI_NAME3, form().E_TOKUISAKI_NAME4})
        EXPECT_EQ(e->text(), form().E_TOKUISAKI_NAME->text()) << e->name().toStdString();
    passThrough(*form().E_TOKUISAKI_NAME);
    EXPECT_EQ(form().E_TOKUISAKI_NAME4->text(), form().E_TOKUISAKI_NAME->text());
    EXPECT_EQ(form().E_TOKUISAKI_NAME2->text().size(), 31);
    for (ui::Edit* e : {form().E_KOUJI_NAME2, form().E_KOUJI_NAME3, form().E_KOUJI_NAME4})
        EXPECT_EQ(e->text(), "works") << e->name().toStdString();
    form().E_KOUJI_NAME3->setText("typed on the sheet");
    EXPECT_EQ(form().E_KOUJI_NAME->text(), "works");
}

TEST_F(CoverFields, EnteringACoverEditShowsWhatOthersCommittedSince) {
    const QString count = "select count(*) from LOOK_KIHON where CD=4711";
    EXPECT_EQ(sharedValue(count), "0");
    {
        // Another workstation's commit.
        db::Database other;
        other.setDatabaseName(areaPath("TKMO.FDB"));
        other.setParams(testsupport::embeddedParams());
        other.connect();
        db::Transaction tx(&other);
        db::Query q(&other, &tx);
        q.sql().setText("INSERT INTO LOOK_KIHON (CD,NAME) VALUES (4711,'other')");
        q.execSQL();
        tx.commit();
    }
    EXPECT_EQ(sharedValue(count), "0");
    harness().click(*form().E_KOUJI_NAME);
    EXPECT_EQ(sharedValue(count), "1");
}

TEST_F(CoverFields, AnInactiveSharedViewIsLeftForItsNextUse) {
    form().IBTransaction1->setActive(false);
    harness().click(*form().E_KOUJI_NAME);
    EXPECT_FALSE(form().IBTransaction1->active());
    EXPECT_TRUE(form().IBDatabase1->connected());
}

}  // namespace
