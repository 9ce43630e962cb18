#include "common/message_form.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>

#include "common/globals.h"
#include "common/message_details.h"
#include "common/testing/message_script.h"
#include "main_form_harness.h"
#include "ui/key.h"
#include "ui/measure.h"
#include "ui/message_text.h"
#include "ui/testing/harness.h"

namespace {

using ui::testing::Harness;

class MessageBoxFixture : public MainFormHarness {
  protected:
    MessageBoxFixture() { MASSAGE_FORM = h.createForm<TMASSAGE_FORM>("MASSAGE_FORM"); }
};

struct Geometry {
    int width, height, okLeft, buttonTop;
    bool noVisible;
    int noLeft;
    QString focused, defaultButton, okCaption;
    bool operator==(const Geometry&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Geometry& g) {
    return os << "width " << g.width << " height " << g.height << " ok left " << g.okLeft << " top "
              << g.buttonTop << " no visible " << g.noVisible << " no left " << g.noLeft << " focused "
              << g.focused.toStdString() << " default " << g.defaultButton.toStdString() << " ok caption "
              << g.okCaption.toStdString();
}

Geometry geometryOf(TMASSAGE_FORM& box) {
    auto nameOf = [](ui::Control* c) { return c ? c->name() : QString(); };
    // The default button that Enter can press: a hidden one cannot.
    auto usable = [](ui::Button* b) { return b->isDefault() && b->visible(); };
    ui::Control* def = usable(box.BitBtn2) ? box.BitBtn2 : usable(box.BitBtn1) ? box.BitBtn1 : nullptr;
    return {box.width(),
            box.height(),
            box.BitBtn1->left(),
            box.BitBtn1->top(),
            box.BitBtn2->visible(),
            box.BitBtn2->visible() ? box.BitBtn2->left() : -1,
            nameOf(box.activeControl()),
            nameOf(def),
            box.BitBtn1->caption()};
}

struct GeometryRow {
    const char* name;
    int kind;
    QString text;
    Geometry expected;
};
void PrintTo(const GeometryRow& r, std::ostream* os) { *os << r.name; }

class MessageBoxGeometry : public MessageBoxFixture, public ::testing::TestWithParam<GeometryRow> {};

// The label measures 8 px per CP932 byte; the hidden edit (label + 2 px, text area 6 px narrower) wraps the
// longest line once more, so a one-line text counts two lines.
TEST_P(MessageBoxGeometry, SizesToTheText) {
    const auto& r = GetParam();
    Geometry seen{};
    h.script().expectForm<TMASSAGE_FORM>("MASSAGE_FORM", [&](TMASSAGE_FORM& box) {
        seen = geometryOf(box);
        box.BitBtn1->userClick();
    });
    EXPECT_EQ(showMessageBox(r.kind, r.text), 1);
    EXPECT_EQ(seen, r.expected);
    EXPECT_EQ(MASSAGE_FORM->caption(), "確認");
    EXPECT_TRUE(MASSAGE_FORM->topmost());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBoxGeometry,
    ::testing::Values(GeometryRow{"NoticeOfNarrowLabelIsMinimumWidth",
                                  0,
                                  "Hello world!",
                                  {296, 164, 84, 83, false, -1, "BitBtn1", "BitBtn1", "ＯＫ"}},
                      GeometryRow{"NoticeWidthAtTheMinimum",
                                  0,
                                  QString(31, u'x'),
                                  {296, 164, 84, 83, false, -1, "BitBtn1", "BitBtn1", "ＯＫ"}},
                      GeometryRow{"NoticeOfWideLabelGrows",
                                  0,
                                  QString(19, u'見'),
                                  {352, 164, 112, 83, false, -1, "BitBtn1", "BitBtn1", "ＯＫ"}},
                      GeometryRow{"QuestionButtonsBesideTheMiddle",
                                  1,
                                  "削除しますか？",
                                  {296, 164, 15, 83, true, 148, "BitBtn2", "BitBtn2", "はい &Y"}},
                      GeometryRow{"EmptyTextHasNoLines",
                                  0,
                                  "",
                                  {296, 120, 84, 39, false, -1, "BitBtn1", "BitBtn1", "ＯＫ"}},
                      GeometryRow{"LongestOfThreeLinesWrapsOnce",
                                  0,
                                  "a\r\nbb\r\nccc",
                                  {296, 208, 84, 127, false, -1, "BitBtn1", "BitBtn1", "ＯＫ"}},
                      GeometryRow{"TrailingBreakAddsNoLine",
                                  0,
                                  "abc\r\n",
                                  {296, 164, 84, 83, false, -1, "BitBtn1", "BitBtn1", "ＯＫ"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A line wider than the screen allows: the box keeps to the work area, on whatever screen and over whatever
// main form, and its label shows every character of the text in lines that fit it, above the buttons.
struct ScreenRow {
    const char* name;
    QSize screen;
    QRect mainForm;  // empty: maximised
};
void PrintTo(const ScreenRow& r, std::ostream* os) { *os << r.name; }

class MessageBoxOnScreen : public MessageBoxFixture, public ::testing::TestWithParam<ScreenRow> {};

TEST_P(MessageBoxOnScreen, WrapsALineWiderThanTheScreenAndKeepsToIt) {
    const ScreenRow& r = GetParam();
    h.app().screen().setSize(r.screen.width(), r.screen.height());
    const QRect area = h.app().screen().workArea();
    if (r.mainForm.isEmpty())
        main_->setWindowState(ui::WindowState::Maximized);
    else
        main_->setBounds(r.mainForm.x(), r.mainForm.y(), r.mainForm.width(), r.mainForm.height());
    // The transfer writer's refusal: its second line is 1,648 pixels wide.
    const QString first = QStringLiteral(u"転送ファイルを作成できませんでした。");
    const QString second = QStringLiteral(
        u"明細書の「掘削」の行（ファイルの54行目）の「見積金額」（9,999,999,800,000,000）は、見積取込で読める"
        u"999,999,999,999,999までの数値を超えるため、転送ファイルに書けません。数量か単価を直してから転送"
        u"してください。");
    for (const int kind : {0, 1}) {
        h.script().expectForm<TMASSAGE_FORM>("MASSAGE_FORM", [&](TMASSAGE_FORM& box) {
            EXPECT_GE(box.left(), area.left());
            EXPECT_LE(box.left() + box.width(), area.left() + area.width());
            EXPECT_GE(box.top(), area.top());
            EXPECT_LE(box.top() + box.height(), area.top() + area.height());
            const auto* label = static_cast<QLabel*>(box.LABEL->widget());
            const QStringList shown = label->text().split('\n');
            EXPECT_EQ(shown.join(QString()), first + second);
            EXPECT_GE(shown.size(), 3);
            EXPECT_EQ(shown[0], first);
            for (const QString& line : shown)
                EXPECT_LE(ui::measure::width(line, box.LABEL->font()), box.LABEL->width())
                    << line.toStdString();
            EXPECT_LE(box.LABEL->left() + box.LABEL->width(), box.clientWidth());
            EXPECT_GE(box.BitBtn1->top(),
                      box.LABEL->top() + int(shown.size()) * ui::measure::lineHeight(box.LABEL->font()));
            box.BitBtn1->userClick();
        });
        showMessageBox(kind, first + QStringLiteral("\r\n") + second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MessageBoxOnScreen,
    ::testing::Values(ScreenRow{"maximised_at_1366x768", {1366, 768}, {}},
                      ScreenRow{"maximised_at_1600x1000", {1600, 1000}, {}},
                      ScreenRow{"over_a_main_form_wider_than_the_screen", {1366, 768}, {0, 0, 1600, 1000}},
                      ScreenRow{"over_a_main_form_at_the_right_edge", {1600, 1000}, {900, 100, 700, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyRow {
    const char* name;
    int kind;
    std::function<void(Harness&, TMASSAGE_FORM&)> answer;
    int result;
};
void PrintTo(const KeyRow& r, std::ostream* os) { *os << r.name; }

class MessageBoxKeys : public MessageBoxFixture, public ::testing::TestWithParam<KeyRow> {};

TEST_P(MessageBoxKeys, AnswerWithTheResult) {
    const auto& r = GetParam();
    h.script().expectForm<TMASSAGE_FORM>("MASSAGE_FORM", [&](TMASSAGE_FORM& box) { r.answer(h, box); });
    EXPECT_EQ(showMessageBox(r.kind, "よろしいですか？"), r.result);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxKeys,
    ::testing::Values(
        KeyRow{"QuestionEnterIsNo", 1, [](Harness& h, TMASSAGE_FORM&) { h.pressKey(ui::Key::Return); }, 2},
        KeyRow{"QuestionEscapeIsNo", 1, [](Harness& h, TMASSAGE_FORM&) { h.pressKey(ui::Key::Escape); }, 2},
        KeyRow{"QuestionNIsNo", 1, [](Harness& h, TMASSAGE_FORM&) { h.pressKey(ui::Key::letter('N')); }, 2},
        KeyRow{"QuestionCloseBoxIsNo", 1, [](Harness& h, TMASSAGE_FORM& b) { h.closeBox(b); }, 2},
        KeyRow{"QuestionClickNo", 1, [](Harness& h, TMASSAGE_FORM& b) { h.click(*b.BitBtn2); }, 2},
        KeyRow{"QuestionYIsYes", 1, [](Harness& h, TMASSAGE_FORM&) { h.pressKey(ui::Key::letter('Y')); }, 1},
        KeyRow{"QuestionClickYes", 1, [](Harness& h, TMASSAGE_FORM& b) { h.click(*b.BitBtn1); }, 1},
        KeyRow{"NoticeEnterIsOk", 0, [](Harness& h, TMASSAGE_FORM&) { h.pressKey(ui::Key::Return); }, 1},
        KeyRow{"NoticeEscapeDoesNothing", 0,
               [](Harness& h, TMASSAGE_FORM& b) {
                   h.pressKey(ui::Key::Escape);
                   EXPECT_EQ(b.modalResult(), 0);
                   h.pressKey(ui::Key::Return);
               },
               1},
        KeyRow{"NoticeCloseBox", 0, [](Harness& h, TMASSAGE_FORM& b) { h.closeBox(b); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

class MessageBoxSequence : public MessageBoxFixture, public ::testing::Test {};

TEST_F(MessageBoxSequence, EachShowingSetsItsOwnButtons) {
    std::vector<Geometry> seen;
    auto record = [&](TMASSAGE_FORM& box) {
        seen.push_back(geometryOf(box));
        box.BitBtn1->userClick();
    };
    h.script()
        .expectForm<TMASSAGE_FORM>("MASSAGE_FORM", record)
        .expectForm<TMASSAGE_FORM>("MASSAGE_FORM", record)
        .expectForm<TMASSAGE_FORM>("MASSAGE_FORM", record);
    showMessageBox(0, "登録しました");
    showMessageBox(1, "削除しますか？");
    showMessageBox(0, "登録しました");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], (Geometry{296, 164, 15, 83, true, 148, "BitBtn2", "BitBtn2", "はい &Y"}));
    EXPECT_EQ(seen[2], seen[0]);
    EXPECT_EQ(seen[2], (Geometry{296, 164, 84, 83, false, -1, "BitBtn1", "BitBtn1", "ＯＫ"}));
    EXPECT_EQ(gMessageKind, 0);
}

TEST_F(MessageBoxSequence, TheEnginesTextWaitsBehindTheDetailsButtonOfTheNoticeThatCarriesIt) {
    const QString engine = "arithmetic exception, numeric overflow, or string truncation";
    const QString text = QStringLiteral(u"バックアップできませんでした。\r\n") +
                         ui::withDetails(QStringLiteral(u"データベースの処理ができませんでした。"), engine);
    h.script().expectForm<TMASSAGE_FORM>("MASSAGE_FORM", [&](TMASSAGE_FORM& box) {
        auto* details = ui::componentAs<ui::BitButton>(box.findComponent("DetailsButton"));
        auto* memo = ui::componentAs<ui::Memo>(box.findComponent("DetailsMemo"));
        ASSERT_TRUE(details && memo);
        EXPECT_EQ(messageBoxDetails(), engine);
        EXPECT_EQ(
            box.LABEL->caption(),
            QStringLiteral(u"バックアップできませんでした。\r\nデータベースの処理ができませんでした。"));
        ASSERT_TRUE(details->visible());
        EXPECT_EQ(details->caption(), QStringLiteral(u"詳細"));
        // Beside "ＯＫ", both inside the box.
        EXPECT_GE(details->left(), box.BitBtn1->left() + box.BitBtn1->width());
        EXPECT_LE(details->left() + details->width(), box.clientWidth());
        EXPECT_EQ(details->top(), box.BitBtn1->top());
        EXPECT_FALSE(memo->visible());
        const int closed = box.height();
        h.click(*details);
        EXPECT_TRUE(memo->visible());
        EXPECT_EQ(memo->text(), engine);
        EXPECT_LE(memo->top() + memo->height(), box.clientHeight());
        EXPECT_GT(box.height(), closed);
        h.click(*details);
        EXPECT_FALSE(memo->visible());
        EXPECT_EQ(box.height(), closed);
        box.BitBtn1->userClick();
    });
    showMessageBox(0, text);
    // The next notice without details shows no such button, and the box is as before.
    std::vector<Geometry> seen;
    h.script().expectForm<TMASSAGE_FORM>("MASSAGE_FORM", [&](TMASSAGE_FORM& box) {
        EXPECT_FALSE(ui::componentAs<ui::BitButton>(box.findComponent("DetailsButton"))->visible());
        seen.push_back(geometryOf(box));
        box.BitBtn1->userClick();
    });
    showMessageBox(0, "登録しました");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Geometry{296, 164, 84, 83, false, -1, "BitBtn1", "BitBtn1", "ＯＫ"}));
}

TEST_F(MessageBoxSequence, ScriptedAnswersNameTheText) {
    common::testing::expectMessage(h.script(), "削除", 2);
    common::testing::expectMessage(h.script(), "登録", 1);
    common::testing::expectMessage(h.script(), "登録", 2);
    EXPECT_EQ(showMessageBox(1, "削除しますか？"), 2);
    EXPECT_EQ(showMessageBox(1, "登録しますか？"), 1);
    EXPECT_EQ(showMessageBox(0, "登録しました"), 2);
}

}  // namespace
