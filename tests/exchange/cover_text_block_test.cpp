// The cover as text: the order of its lines, the long form, one line per control whatever its text.
#include "exchange/cover_text_block.h"

#include <gtest/gtest.h>

#include "transfer_fixture.h"

namespace {

using CoverTextBlock = TransferFixture;

// The controls of the block in line order, by name (line 27 is the view key's caption).
const char* const kShortForm[] = {
    "E_MITU_NO",   "E_K_NO",       "NEN01",         "TUKI01",       "HI01",     "E_TOKUISAKI_NAME",
    "E_TC",        "E_KOUJI_NAME", "E_KOUJI_BASYO", "E_YUKOUKIGEN", "E_BIKOU1", "E_BIKOU2",
    "E_EIGYOU",    "E_TANTOUCD_1", "E_SEKISAN",     "E_TANTOUCD_2", "E_KIN_00", "E_KIN_01",
    "E_KIN_02",    "E_KIN_03",     "E_KIN_04",      "E_ZEI_RITU",   "E_KIN_05", "E_ARARI",
    "E_RIEKIRITU", "ComboBox1",    "ComboBox3",     "SB09"};

void setText(TForm1& f, const QString& name, const QString& text) {
    ui::Component* c = f.findComponent(name);
    if (auto* e = ui::componentAs<ui::Edit>(c))
        e->setText(text);
    else if (auto* b = ui::componentAs<ui::ComboBox>(c))
        b->setText(text);
    else if (auto* k = ui::componentAs<ui::SpeedButton>(c))
        k->setCaption(text);
    else
        FAIL() << name.toStdString();
}

TEST_F(CoverTextBlock, HoldsEachControlOnItsLineInBothForms) {
    QStringList names;
    for (const char* n : kShortForm) names << n;
    for (int i = 3; i <= 26; ++i) names << QStringLiteral("E_BIKOU%1").arg(i);
    // The amount and the rate first: the calculation they start then leaves the texts written after it.
    const int first[] = {17, 21};
    for (int i : first) setText(form(), names[i], QStringLiteral(u"行%1").arg(i));
    for (int i = 0; i < names.size(); ++i)
        if (i != 17 && i != 21) setText(form(), names[i], QStringLiteral(u"行%1").arg(i));

    QStringList expected;
    for (int i = 0; i < names.size(); ++i) expected << QStringLiteral(u"行%1").arg(i);
    EXPECT_EQ(exchange::CoverTextBlock(form(), true), expected);
    EXPECT_EQ(exchange::CoverTextBlock(form(), false), expected.mid(0, 28));
}

TEST_F(CoverTextBlock, KeepsOneLinePerControlWhenATextHoldsLineBreaks) {
    form().E_KOUJI_NAME->setText("a\r\nb\nc\rd");
    form().E_TC->setText("");
    const QStringList block = exchange::CoverTextBlock(form());
    ASSERT_EQ(block.size(), 28);
    EXPECT_EQ(block[7], "a b c d");
    EXPECT_EQ(block[6], "");
}

TEST(CoverTextBlockForm, IsLongWhenThePathHoldsTheExtensionInCapitals) {
    struct Row {
        const char* path;
        bool longForm;
    } rows[] = {{"/tmp/x.MIZ", true},       {"/tmp/x.miz", false},    {"/tmp/x.MIT", false},
                {"/tmp/a.MIZ/x.MIT", true}, {"/tmp/x.MIZ.bak", true}, {"/tmp/xMIZ", false}};
    for (const Row& r : rows) EXPECT_EQ(exchange::isLongFormPath(r.path), r.longForm) << r.path;
}

}  // namespace
