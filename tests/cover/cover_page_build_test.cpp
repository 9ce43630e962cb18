#include <gtest/gtest.h>

#include <QRect>

#include "editor/editor_fixture.h"
#include "ui/qt_print.h"

namespace {

class CoverPageTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        f = &editor(false);
    }
    ui::Edit* edit(const QString& name) const { return dynamic_cast<ui::Edit*>(f->findComponent(name)); }
    TForm1* f = nullptr;
};

QStringList fittedFields() {
    QStringList names = {"E_TOKUISAKI_NAME", "E_KOUJI_NAME", "E_KOUJI_BASYO", "E_YUKOUKIGEN",
                         "E_BIKOU1",         "E_BIKOU2",     "E_EIGYOU",      "E_SEKISAN"};
    for (int n = 3; n <= 26; ++n) names << QStringLiteral("E_BIKOU%1").arg(n);
    return names;
}

TEST_F(CoverPageTest, ThePanelFillsTheCoverAndHoldsEveryCoverControl) {
    ASSERT_EQ(f->TabSheet1->children().size(), 1u);
    EXPECT_EQ(f->TabSheet1->children().front(), f->Pane_01);
    EXPECT_EQ(f->Pane_01->align(), ui::Align::Client);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             f->NEN01, f->E_MITU_NO, f->E_KIN_04, f->E_ZEI_RITU, f->E_TC, f->ComboBox1, f->ComboBox2,
             f->ComboBox3, f->CheckBox1, f->L_MOJI, f->SpeedButton2, f->SpeedButton7, f->SB_KEISAN_1,
             f->SB_KEISAN_2, f->SpeedButton19, f->SpeedButton24, f->E_BIKOU26})
        EXPECT_EQ(c->parent(), f->Pane_01) << c->name().toStdString();
}

// At 1600 x 1000 (a maximised editor on such a screen) every visible control lies inside the page.
TEST_F(CoverPageTest, VisibleControlsFitTheWindowWithoutOverlapping) {
    f->setBounds(0, 0, 1600, 1000);
    f->show();
    std::vector<ui::Control*> shown;
    for (ui::Control* c : f->Pane_01->children())
        if (c->visible()) shown.push_back(c);
    const QRect page(0, 0, f->Pane_01->clientWidth(), f->Pane_01->clientHeight());
    for (ui::Control* a : shown) {
        const QRect ra(a->left(), a->top(), a->width(), a->height());
        EXPECT_TRUE(page.contains(ra)) << a->name().toStdString() << " at " << ra.right() << "," << ra.bottom()
                                       << " in " << page.width() << "x" << page.height();
        for (ui::Control* b : shown) {
            if (a >= b) continue;
            EXPECT_FALSE(ra.intersects(QRect(b->left(), b->top(), b->width(), b->height())))
                << a->name().toStdString() << " and " << b->name().toStdString();
        }
    }
}

struct FieldRow {
    const char* name;
    bool visible, tabStop, readOnly;
    int maxLength;
    ui::ImeMode ime;
};
void PrintTo(const FieldRow& r, std::ostream* os) { *os << r.name; }

class CoverFieldTest : public CoverPageTest, public ::testing::WithParamInterface<FieldRow> {};

TEST_P(CoverFieldTest, HasTheSettingsItsHandlersRelyOn) {
    ui::Edit* e = edit(GetParam().name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->visible(), GetParam().visible);
    EXPECT_EQ(e->tabStop(), GetParam().tabStop);
    EXPECT_EQ(e->readOnly(), GetParam().readOnly);
    EXPECT_EQ(e->maxLength(), GetParam().maxLength);
    EXPECT_EQ(e->imeMode(), GetParam().ime);
}

using enum ui::ImeMode;
INSTANTIATE_TEST_SUITE_P(Fields, CoverFieldTest,
                         ::testing::Values(FieldRow{"NEN01", true, true, false, 4, Closed},
                                           FieldRow{"TUKI01", true, true, false, 2, Closed},
                                           FieldRow{"HI01", true, true, false, 2, Closed},
                                           FieldRow{"E_MITU_NO", true, false, true, 0, Closed},
                                           FieldRow{"E_K_NO", true, false, false, 20, Closed},
                                           FieldRow{"E_KUBUN11", true, true, false, 9, Closed},
                                           FieldRow{"E_KU_NAME11", true, false, true, 40, NoControl},
                                           FieldRow{"E_TC", false, true, false, 0, NoControl},
                                           FieldRow{"E_TANTOUCD_1", false, true, false, 0, NoControl},
                                           FieldRow{"E_TANTOUCD_2", false, true, false, 0, NoControl},
                                           FieldRow{"E_KIN_01", true, false, true, 0, Closed},
                                           FieldRow{"E_KIN_02", true, true, false, 0, Closed},
                                           FieldRow{"E_KIN_04", true, true, false, 0, Closed},
                                           FieldRow{"E_KIN_00", true, false, true, 0, Closed},
                                           FieldRow{"E_KIN_03", true, false, true, 0, Closed},
                                           FieldRow{"E_KIN_05", true, false, true, 0, Closed},
                                           FieldRow{"E_KAZEI_KIN", true, false, true, 0, Closed},
                                           FieldRow{"E_ARARI", true, false, true, 0, Closed},
                                           FieldRow{"E_RIEKIRITU", true, false, true, 0, Closed},
                                           FieldRow{"E_ZEI_RITU", true, false, false, 0, Closed},
                                           FieldRow{"E_BIKOU17", true, true, false, 0, Hiragana}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoverPageTest, FittedFieldsCarryTheirHintsWithTooltipsOffAndTheirWidths) {
    const QString tail = QStringLiteral(u"から選択できます。");
    for (const QString& name : fittedFields()) {
        ui::Edit* e = edit(name);
        ASSERT_NE(e, nullptr) << name.toStdString();
        EXPECT_TRUE(e->hint().endsWith(tail)) << name.toStdString();
        EXPECT_FALSE(e->showHint()) << name.toStdString();
        EXPECT_EQ(e->imeMode(), ui::ImeMode::Hiragana) << name.toStdString();
        const bool wide = name == "E_TOKUISAKI_NAME" || name == "E_KOUJI_NAME" || name == "E_KOUJI_BASYO";
        if (wide)
            EXPECT_EQ(e->width(), 502) << name.toStdString();
        else
            EXPECT_TRUE(e->width() >= 406 && e->width() <= 420) << name.toStdString();
    }
    EXPECT_EQ(
        f->E_TOKUISAKI_NAME->hint(),
        QStringLiteral(u"請負先名を入力します。空白でEnter又はダブルクリックでマスターから選択できます。"));
    EXPECT_EQ(
        f->E_SEKISAN->hint(),
        QStringLiteral(
            u"見積担当を入力します。空白でEnter又はダブルクリックで担当者選択ウィンドウから選択できます。"));
    EXPECT_EQ(
        f->E_BIKOU23->hint(),
        QStringLiteral(
            u"その他見積条件を入力します。空白でEnter又はダブルクリックでメモ参照画面から選択できます。"));
    EXPECT_TRUE(f->E_K_NO->showHint());
    EXPECT_EQ(f->E_K_NO->hint(), QStringLiteral(u"受注工事番号を入力します。"));
    EXPECT_TRUE(f->ComboBox1->showHint());
}

TEST_F(CoverPageTest, BoxesRulerAndCommandsStartAsDesigned) {
    EXPECT_EQ(f->ComboBox1->items(), (QStringList{QStringLiteral(u"営業中"), QStringLiteral(u"受注"),
                                                  QStringLiteral(u"無効"), QStringLiteral(u"請求書")}));
    EXPECT_EQ(f->ComboBox1->text(), QStringLiteral(u"営業中"));
    EXPECT_EQ(f->ComboBox2->text(), QStringLiteral(u"編集中"));
    EXPECT_EQ(f->ComboBox3->items().value(3), QStringLiteral(u"単価内税"));
    EXPECT_EQ(f->ComboBox3->text(), QStringLiteral(u"切り捨て"));
    EXPECT_FALSE(f->CheckBox1->checked());
    EXPECT_FALSE(f->CheckBox1->tabStop());
    EXPECT_FALSE(f->L_MOJI->visible());
    EXPECT_EQ(f->L_MOJI->font().family(), QStringLiteral(u"ＭＳ 明朝"));
    EXPECT_EQ(f->L_MOJI->font().pixelHeight(), 16);
    for (ui::SpeedButton* b : {f->SpeedButton2, f->SpeedButton7, f->SB_KEISAN_1, f->SB_KEISAN_2})
        EXPECT_FALSE(b->visible()) << b->name().toStdString();
    EXPECT_EQ(f->SB_KEISAN_1->caption(), QStringLiteral(u"表紙金額計算"));
    EXPECT_EQ(f->SpeedButton24->caption(), QStringLiteral(u"メンテナンス"));
}

}  // namespace
