// The rate-change dialog on its own: its previews by row and event, the row highlight and what it keeps
// between showings.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRadioButton>

#include "rate_change_fixture.h"
#include "sheets/sheet_globals.h"
#include "ui/key.h"
#include "ui/measure.h"

namespace {

using namespace Qt::StringLiterals;
using Trigger = TForm_kakeritu::Trigger;

class RateDialog : public RateChangeFixture {
  protected:
    TForm_kakeritu& d() { return *Form_kakeritu; }
    void SetUp() override {
        RateChangeFixture::SetUp();
        d().show();
    }
    void TearDown() override {
        d().close();
        RateChangeFixture::TearDown();
    }
    // 後見積 and 後実行 after the event, both set to a mark first so the event must write them.
    QString after(int row, Trigger trigger, const QString& rate) {
        ui::Edit& edit = *d().rows[size_t(row - 1)].rate;
        // A rate edit is not left with a text that does not read: the one typed into last is emptied first.
        if (auto* typed = dynamic_cast<ui::Edit*>(d().activeControl())) typed->setText({});
        d().BitBtn1->setFocus();
        edit.setText({});
        d().E_KIN_02->setText("x");
        d().E_KIN_06->setText("x");
        switch (trigger) {
            case Trigger::MouseOver:
                edit.setText(rate);
                d().E_KIN_02->setText("x");
                d().E_KIN_06->setText("x");
                hover(*d().rows[size_t(row - 1)].button);
                break;
            case Trigger::Entering:
                edit.setText(rate);
                d().E_KIN_02->setText("x");
                d().E_KIN_06->setText("x");
                edit.setFocus();
                break;
            case Trigger::Typing:
                edit.setFocus();
                d().E_KIN_02->setText("x");
                d().E_KIN_06->setText("x");
                if (rate.isEmpty()) {
                    harness().typeText("1");
                    harness().pressKey(ui::Key::Back);
                } else {
                    harness().typeText(rate);
                }
                break;
        }
        return d().E_KIN_02->text() + " | " + d().E_KIN_06->text();
    }
    bool blue(int row) {
        const TForm_kakeritu::Row& r = d().rows[size_t(row - 1)];
        const bool on = r.button->fontColor() == ui::colors::Blue;
        for (ui::Control* c : std::initializer_list<ui::Control*>{r.caption, r.operation, r.text})
            EXPECT_EQ(c->fontColor() == ui::colors::Blue, on) << c->name().toStdString();
        return on;
    }
};

// The rounding groups lie inside the dialog, one below the other, and their items inside their frames, below
// the titles, side by side, none cut in width or height under the font in use.
TEST_F(RateDialog, TheRoundingItemsLieInsideTheirFramesBelowTheTitles) {
    d().show();
    const QRect client(0, 0, d().clientWidth(), d().clientHeight());
    const QRect second(d().RadioGroup2->left(), d().RadioGroup2->top(), d().RadioGroup2->width(),
                       d().RadioGroup2->height());
    for (ui::RadioGroup* g : {d().RadioGroup1, d().RadioGroup2}) {
        const QRect frame(g->left(), g->top(), g->width(), g->height());
        EXPECT_TRUE(client.contains(frame)) << g->caption().toStdString() << " ends at " << frame.bottom();
        if (g != d().RadioGroup2) {
            EXPECT_FALSE(frame.intersects(second)) << g->caption().toStdString();
        }
        auto* box = qobject_cast<QGroupBox*>(g->widget());
        ASSERT_NE(box, nullptr);
        const QRect inside = box->contentsRect();
        const auto items = box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(items.size(), g->items().size()) << g->caption().toStdString();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QRect r = items[i]->geometry();
            EXPECT_TRUE(inside.contains(r)) << items[i]->text().toStdString();
            EXPECT_GE(r.width(), items[i]->sizeHint().width()) << items[i]->text().toStdString();
            EXPECT_GE(r.height(), items[i]->sizeHint().height()) << items[i]->text().toStdString();
            if (i > 0) {
                EXPECT_FALSE(r.intersects(items[i - 1]->geometry())) << items[i]->text().toStdString();
            }
        }
    }
    d().close();
}

// The amounts show every digit of a figure up to the largest amount of a line and say that one past it is
// too large; the controls of a row stand side by side inside the dialog, none over another.
TEST_F(RateDialog, TheAmountsShowEveryDigitOrSayTheFigureIsTooLarge) {
    const QRect client(0, 0, d().clientWidth(), d().clientHeight());
    auto place = [](const ui::Control* c) { return QRect(c->left(), c->top(), c->width(), c->height()); };
    std::vector<ui::Edit*> amounts{d().E_KIN_01, d().E_KIN_05, d().E_KIN_02, d().E_KIN_06};
    for (const TForm_kakeritu::Row& r : d().rows) {
        amounts.push_back(r.amount);
        const ui::Control* inRow[] = {r.caption, r.amount, r.operation, r.rate, r.text, r.button};
        for (size_t i = 0; i < std::size(inRow); ++i) {
            EXPECT_TRUE(client.contains(place(inRow[i]))) << inRow[i]->name().toStdString();
            if (i > 0)
                EXPECT_LE(place(inRow[i - 1]).right(), inRow[i]->left()) << inRow[i]->name().toStdString();
        }
    }
    EXPECT_LE(place(d().E_KIN_02).right(), d().BitBtn1->left());
    for (ui::Edit* e : amounts) {
        EXPECT_LE(ui::measure::width(u"-999,999,999,999,999"_s, e->font()) + 8, e->width())
            << e->name().toStdString();
        e->setText(u"-999,999,999,999,999"_s);
        EXPECT_EQ(e->shownText(), e->text()) << e->name().toStdString();
        e->setText(u"1,000,000,000,000,000"_s);
        EXPECT_EQ(e->shownText(), u"金額が大きすぎます"_s) << e->name().toStdString();
        EXPECT_EQ(e->text(), u"1,000,000,000,000,000"_s);
    }
}

TEST_F(RateDialog, PreviewsEachRowByItsFormulaAndTheOtherEditByTheEvent) {
    struct Case {
        const char* name;
        int row;
        const char* estimate;  // 元見積
        const char* cost;      // 元実行
        QString rate;
        const char* mouseOver;  // "後見積 | 後実行"
        const char* entering;
        const char* typing;
    };
    const Case cases[] = {
        {"row1_rate_on_estimate", 1, "1,000,000", "600,000", "110", "1,100,000 | ", "1,100,000 | ",
         "1,100,000 | "},
        {"row2_estimate_to_cost", 2, "1,000,000", "600,000", "70", "1,000,000 | 700,000", " | 700,000",
         " | 700,000"},
        {"row3_cost_to_cost", 3, "1,000,000", "600,000", "90", "1,000,000 | 540,000", " | 540,000", " | 540,000"},
        {"row4_cost_to_estimate", 4, "1,000,000", "600,000", "150", "900,000 | 600,000", "900,000 | ",
         "900,000 | 600,000"},
        {"row5_margin_on_cost", 5, "1,000,000", "750,000", "25", "1,000,000 | 750,000", "1,000,000 | ",
         "1,000,000 | 750,000"},
        {"row6_margin_off_the_price", 6, "1,000,000", "750,000", "20", "1,000,000 | 800,000", " | 800,000",
         " | 800,000"},
        {"empty_rate_reads_0", 1, "1,000,000", "750,000", "", " | ", " | ", " | "},
        {"empty_margin_keeps_the_cost", 5, "1,000,000", "750,000", "", "750,000 | 750,000", "750,000 | ",
         "750,000 | 750,000"},
        {"empty_margin_keeps_the_price", 6, "1,000,000", "750,000", "", "1,000,000 | 1,000,000",
         " | 1,000,000", " | 1,000,000"},
        {"unreadable_rate_reads_0", 3, "1,000,000", "750,000", "abc", "1,000,000 | ", " | ", " | "},
        {"triangle_is_negative", 1, "1,000,000", "750,000", u"▲10"_s, "-100,000 | ", "-100,000 | ",
         "-100,000 | "},
        {"margin_of_100_shows_no_figure", 5, "1,000,000", "750,000", "100", " | 750,000", " | ",
         " | 750,000"},
        {"margin_above_100_is_negative", 5, "1,000,000", "750,000", "125", "-3,000,000 | 750,000",
         "-3,000,000 | ", "-3,000,000 | 750,000"},
        {"unreadable_amount_reads_0", 2, "--", "600,000", "70", " | ", " | ", " | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d().E_KIN_01->setText(QString::fromUtf8(c.estimate));
        d().E_KIN_05->setText(QString::fromUtf8(c.cost));
        EXPECT_EQ(after(c.row, Trigger::MouseOver, c.rate), QString::fromUtf8(c.mouseOver));
        EXPECT_EQ(after(c.row, Trigger::Entering, c.rate), QString::fromUtf8(c.entering));
        EXPECT_EQ(after(c.row, Trigger::Typing, c.rate), QString::fromUtf8(c.typing));
    }
}

TEST_F(RateDialog, ARowIsBlueWhilePointedAtOrFocusedAndTypingChangesNoColour) {
    d().E_KIN_01->setText("1,000,000");
    d().E_KIN_05->setText("600,000");
    d().E_RITU_2->setText("70");
    hover(*d().SB_2);
    EXPECT_TRUE(blue(2));
    EXPECT_FALSE(blue(1));
    leave(*d().SB_2);
    EXPECT_FALSE(blue(2));
    EXPECT_EQ(d().E_KIN_06->text(), "700,000") << "leaving keeps the preview";

    d().E_RITU_6->setFocus();
    EXPECT_TRUE(blue(6));
    d().BitBtn1->setFocus();
    EXPECT_FALSE(blue(6));

    d().E_RITU_1->setText("50");  // a change without the focus: preview only
    EXPECT_EQ(d().E_KIN_02->text(), "500,000");
    EXPECT_FALSE(blue(1));
}

TEST_F(RateDialog, TheResultEditsShareTheFocusHandlersOfRowsThreeAndFour) {
    d().E_KIN_01->setText("1,000,000");
    d().E_KIN_05->setText("600,000");
    d().E_RITU_3->setText("90");
    d().E_RITU_4->setText("150");
    struct Case {
        ui::Edit* edit;
        int row;
        const char* shown;
    };
    const Case cases[] = {{d().E_KIN_01, 3, " | 540,000"},
                          {d().E_KIN_02, 3, " | 540,000"},
                          {d().E_KIN_05, 4, "900,000 | "},
                          {d().E_KIN_06, 4, "900,000 | "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit->name().toStdString());
        d().BitBtn1->setFocus();
        c.edit->setFocus();
        EXPECT_TRUE(blue(c.row));
        EXPECT_EQ(d().E_KIN_02->text() + " | " + d().E_KIN_06->text(), QString::fromUtf8(c.shown));
        d().BitBtn1->setFocus();
        EXPECT_FALSE(blue(c.row));
    }
}

TEST_F(RateDialog, StartsWithItsDesignedChoicesAndTabOrder) {
    EXPECT_EQ(d().E_RITU_5->text(), "25");
    for (ui::Edit* e : {d().E_RITU_1, d().E_RITU_2, d().E_RITU_3, d().E_RITU_4, d().E_RITU_6}) EXPECT_EQ(e->text(), "");
    EXPECT_EQ(d().RadioGroup1->items().at(d().RadioGroup1->itemIndex()), u"壱円単位"_s);
    EXPECT_EQ(d().RadioGroup2->items().at(d().RadioGroup2->itemIndex()), u"四捨五入"_s);
    // As designed, wider by what the amounts take beyond 121 pixels to show every digit (their test).
    EXPECT_EQ(d().clientWidth(), 598 + d().E_KIN_01->width() - 121);
    // As designed, or taller where the font's rounding items need more (their layout test).
    EXPECT_GE(d().clientHeight(), 373);
    EXPECT_EQ(d().Label1->fontColor(), ui::colors::Fuchsia);
    EXPECT_EQ(gNoRecalc, 1);

    QStringList order;
    ui::Control* c = nullptr;
    for (int i = 0; i < 14; ++i) {
        c = d().findNextControl(c, true);
        if (!c || order.contains(c->name())) break;
        order << c->name();
    }
    EXPECT_EQ(order, QStringList({"BitBtn1", "E_RITU_1", "E_RITU_2", "E_RITU_4", "E_RITU_3", "E_RITU_5",
                                  "E_RITU_6", "RadioGroup1", "RadioGroup2", "E_KIN_05", "E_KIN_01", "E_KIN_06",
                                  "E_KIN_02"}));
}

}  // namespace
