#include <gtest/gtest.h>

#include "editor/globals.h"
#include "shell_fixture.h"
#include "ui/db_grid.h"
#include "ui/qt_print.h"

namespace {

const QString kOutline =
    QStringLiteral(u"工事概要を入力します。空白でEnter又はダブルクリックでメモ参照画面から選択できます。");

// The 32 cover edits the hint switch governs.
const QStringList kHinted = [] {
    QStringList names = {"E_TOKUISAKI_NAME", "E_KOUJI_NAME", "E_KOUJI_BASYO",
                         "E_YUKOUKIGEN",     "E_EIGYOU",     "E_SEKISAN"};
    for (int i = 1; i <= 26; ++i) names << QStringLiteral("E_BIKOU%1").arg(i);
    return names;
}();

// How many of six cover edits, one of each hint group, have a hint text.
int withText(TForm1& f) {
    int n = 0;
    for (ui::Edit* e : {f.E_TOKUISAKI_NAME, f.E_BIKOU2, f.E_BIKOU3, f.E_BIKOU6, f.E_BIKOU26, f.E_SEKISAN})
        n += !e->hint().isEmpty();
    return n;
}

class Hints : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        picker = harness().createForm<ui::Form>(QStringLiteral("Form_bu_sel"));
        pickerList = new ui::DbGrid(picker, QStringLiteral("DBGrid3"));
    }
    // The cover edits showing a hint, and those with a hint text.
    QStringList shown() {
        QStringList out;
        for (ui::Component* c : form().components())
            if (auto* e = dynamic_cast<ui::Edit*>(c);
                e && e->showHint() && !e->hint().isEmpty() && kHinted.contains(e->name()))
                out << e->name();
        out.sort();
        return out;
    }
    ui::Form* picker = nullptr;
    ui::DbGrid* pickerList = nullptr;
};

TEST_F(Hints, OnShowOnlyTheFirstLineOfEachGroupAndTheMaterialPicker) {
    form().applyHintSwitch(true);
    form().applyHintSwitch(false);
    EXPECT_EQ(shown(), QStringList({"E_BIKOU1", "E_BIKOU5", "E_BIKOU9", "E_EIGYOU", "E_KOUJI_BASYO",
                                    "E_KOUJI_NAME", "E_SEKISAN", "E_TOKUISAKI_NAME", "E_YUKOUKIGEN"}));
    EXPECT_EQ(form().E_BIKOU6->hint(), kOutline);
    EXPECT_FALSE(form().E_BIKOU6->showHint());
    EXPECT_EQ(form().E_BIKOU5->hint(), kOutline);
    EXPECT_FALSE(form().E_BIKOU3->showHint());
    EXPECT_EQ(withText(form()), 6);
    EXPECT_TRUE(picker->showHint());
    EXPECT_TRUE(pickerList->showHint());
}

TEST_F(Hints, OffEmptiesEveryHintAndSwitchesThePickerOff) {
    form().applyHintSwitch(false);
    form().applyHintSwitch(true);
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(withText(form()), 0);
    EXPECT_FALSE(form().E_TOKUISAKI_NAME->showHint());
    EXPECT_FALSE(picker->showHint());
    EXPECT_FALSE(pickerList->showHint());
}

struct WidthRow {
    const char* name;
    int formWidth;
    int keyWidth;
};
void PrintTo(const WidthRow& r, std::ostream* os) { *os << r.name; }

class StartupDefaults : public ShellFixture, public ::testing::WithParamInterface<WidthRow> {};

TEST_P(StartupDefaults, SizeTheKeyBarSetTheHintsWriteTheLayoutsAndEmptyEveryPlainEdit) {
    openDatabases();
    form().setWidth(GetParam().formWidth);
    form().CheckBox1->setChecked(true);
    form().E_KIN_MITU1->setText("1,000");
    form().E_BIKOU26->setText("x");
    form().startupDefaults();
    EXPECT_EQ(gCustomerPositiveOnly, 1);
    EXPECT_EQ(form().Panel6->height(), 25);
    EXPECT_EQ(form().SB12->width(), GetParam().keyWidth);
    EXPECT_EQ(form().SBS_12->width(), GetParam().keyWidth);
    EXPECT_EQ(withText(form()), 0);
    EXPECT_TRUE(QFile::exists("DBGRIDA.FRM") && QFile::exists("DBGRIDB.FRM") && QFile::exists("DBGRIDC.FRM"));
    QStringList filled;
    for (ui::Component* c : form().components())
        if (c->className() == QLatin1String("TEdit") && !static_cast<ui::Edit*>(c)->text().isEmpty())
            filled << c->name();
    EXPECT_EQ(filled, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Widths, StartupDefaults,
                         ::testing::Values(WidthRow{"Width1225", 1225, 100}, WidthRow{"Width1230", 1230, 100},
                                           WidthRow{"Width1920", 1920, 156}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
