#include "common/calculator_form.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

#include <QString>
#include <QStringList>

#include "common/globals.h"
#include "main_form_harness.h"
#include "ui/key.h"
#include "ui/testing/harness.h"

namespace {

using ui::testing::Harness;

class CalculatorFixture : public MainFormHarness {
  protected:
    CalculatorFixture() { keisan_in = h.createForm<Tkeisan_in>("keisan_in"); }
    // Shows the calculator with the start text and lets drive work the open form.
    int run(const QString& start, std::function<void(Tkeisan_in&)> drive) {
        keisan_in->Edit1->setText(start);
        h.script().expectForm<Tkeisan_in>("keisan_in", std::move(drive));
        return keisan_in->showModal();
    }
};

// Key numbers by face.
enum : int {
    K0 = 1,
    K00 = 2,
    KPoint = 3,
    KEquals = 4,
    K1 = 5,
    K2 = 6,
    KPlus = 7,
    K3 = 8,
    K4 = 9,
    K5 = 10,
    K6 = 11,
    KMinus = 12,
    K7 = 13,
    K8 = 14,
    K9 = 15,
    KTimes = 16,
    KOpen = 17,
    KClose = 18,
    KBack = 19,
    KDivide = 20,
    KPower = 21,
    KClear = 22,
    KPercent = 23,
    KEsc = 24
};

using Drive = std::function<void(Harness&, Tkeisan_in&)>;

struct Row {
    const char* name;
    QString start;
    Drive drive;
    int result;
    QString line;
    std::optional<double> answer;  // gCalcResult after the showing, when it is to be read
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class CalculatorTest : public CalculatorFixture, public ::testing::TestWithParam<Row> {};

TEST_P(CalculatorTest, Works) {
    const auto& r = GetParam();
    gCalcResult = 99;
    int result = run(r.start, [&](Tkeisan_in& k) { r.drive(h, k); });
    EXPECT_EQ(result, r.result);
    EXPECT_EQ(keisan_in->Edit1->text(), r.line);
    if (r.answer) {
        EXPECT_DOUBLE_EQ(gCalcResult, *r.answer);
    }
}

auto keys(std::initializer_list<int> numbers) {
    std::vector<int> list(numbers);
    return [list](Harness& h, Tkeisan_in& k) {
        for (int n : list) h.click(*k.SpeedButtons[n]);
    };
}
auto then(Drive a, Drive b) {
    return [a, b](Harness& h, Tkeisan_in& k) {
        a(h, k);
        b(h, k);
    };
}
auto press(int vk) {
    return [vk](Harness& h, Tkeisan_in&) { h.pressKey(vk); };
}
auto ok() {
    return [](Harness& h, Tkeisan_in& k) { h.click(*k.BitBtn2); };
}

INSTANTIATE_TEST_SUITE_P(
    Uses, CalculatorTest,
    ::testing::Values(
        Row{"StartZeroBecomesEmptyAndOkCancels", "0",
            [](Harness& h, Tkeisan_in& k) {
                EXPECT_EQ(k.Edit1->text(), "");
                h.click(*k.BitBtn2);
            },
            2, "", std::nullopt},
        Row{"StartTextKeptWithCaretAtEnd", "12.5",
            [](Harness& h, Tkeisan_in& k) {
                EXPECT_EQ(k.Edit1->selStart(), 4);
                EXPECT_EQ(k.activeControl(), k.Edit1);
                h.pressKey(ui::Key::Escape);
            },
            2, "12.5", 0},
        Row{"KeyAppendsAtTheEndWhereverTheCaret", "123",
            then([](Harness&, Tkeisan_in& k) { k.Edit1->setSelStart(1); }, then(keys({K4}), ok())), 1, "1234",
            1234},
        Row{"KeysBuildTheOperators", "",
            then(keys({KOpen, K1, KPlus, K2, KClose, KTimes, K3, KDivide, K4, KPower, K2, KMinus, K00, KPoint,
                       K5}),
                 ok()),
            1, "(1+2)*3/4^2-00.5", 0.0625},
        Row{"DigitKeys", "", then(keys({K6, K7, K8, K9, K0}), ok()), 1, "67890", 67890},
        Row{"BackspaceOnEmptyStaysEmpty", "", then(keys({KBack}), press(ui::Key::Escape)), 2, "", 0},
        Row{"BackspaceRemovesTheLastCharacter", "1+2", then(keys({KBack}), ok()), 1, "1+", 0},
        Row{"EqualsShowsTheValue", "1/3", keys({KEquals, KEsc}), 2, "", std::nullopt},
        Row{"EqualsThenOk", "1+2", then(keys({KEquals}), ok()), 1, "3", 3},
        Row{"OkOnZeroAnswerGivesTheZeroMark", "5-5", ok(), 1, "5-5", 0.00001},
        Row{"OkOnAnEmptyLineCancels", "", ok(), 2, "", std::nullopt},
        Row{"EscapeAfterEqualsRestoresTheStartText", "1+2", then(keys({KEquals}), press(ui::Key::Escape)), 2,
            "1+2", std::nullopt},
        Row{"EnterActsAsOk", "7*3", press(ui::Key::Return), 1, "7*3", 21},
        Row{"EscKeyEmptiesAndCancels", "12", keys({KEsc}), 2, "", std::nullopt},
        Row{"CloseBoxCancels", "12", [](Harness& h, Tkeisan_in& k) { h.closeBox(k); }, 2, "12", std::nullopt},
        Row{"AllClearThenOkCancels", "12", then(keys({KClear}), ok()), 2, "", std::nullopt},
        Row{"TypedExpression", "", then([](Harness& h, Tkeisan_in&) { h.typeText("2^10"); }, ok()), 1, "2^10",
            1024},
        Row{"InvalidExpressionEqualsChangesNothing", "2*x", then(keys({KEquals}), ok()), 1, "2*x", 0},
        Row{"InvalidAfterEqualsGivesNoAnswer", "1+2", then(keys({KEquals, KPlus}), ok()), 1, "3+", 0},
        Row{"PercentOnAnInvalidLineOnlyAppends", "3+", then(keys({KPercent}), ok()), 1, "3+*100", 0},
        Row{"UnbalancedParenthesisGivesNoAnswer", "(1+2", ok(), 1, "(1+2", 0}),
    [](const auto& info) { return std::string(info.param.name); });

class CalculatorForm : public CalculatorFixture, public ::testing::Test {};

TEST_F(CalculatorForm, AppendsTimesHundredThenShowsTheValue) {
    QStringList lines;
    keisan_in->Edit1->setText("3/4");
    keisan_in->Edit1->onChange = [&](ui::Component*) { lines << keisan_in->Edit1->text(); };
    h.script().expectForm<Tkeisan_in>("keisan_in", [&](Tkeisan_in& k) {
        h.click(*k.SpeedButtons[KPercent]);
        EXPECT_DOUBLE_EQ(gCalcResult, 75);
        h.pressKey(ui::Key::Escape);
    });
    EXPECT_EQ(keisan_in->showModal(), 2);
    EXPECT_EQ(lines, QStringList({"3/4*100", "75", "3/4"}));
}

TEST_F(CalculatorForm, FormDesign) {
    EXPECT_EQ(keisan_in->caption(), "計算式");
    EXPECT_EQ(keisan_in->clientWidth(), 360);
    EXPECT_EQ(keisan_in->clientHeight(), 307);
    EXPECT_EQ(keisan_in->Edit1->alignment(), ui::Alignment::Right);
    EXPECT_EQ(keisan_in->Edit1->maxLength(), 100);
    const struct {
        int number, left, top;
        const char* caption;
    } keysAt[] = {
        {17, 2, 40, "("}, {24, 286, 40, "ESC"}, {21, 286, 89, "＾"}, {3, 144, 236, "・"}, {4, 215, 236, "="}};
    for (const auto& k : keysAt) {
        auto* b = keisan_in->SpeedButtons[k.number];
        EXPECT_EQ(b->left(), k.left) << k.caption;
        EXPECT_EQ(b->top(), k.top) << k.caption;
        EXPECT_EQ(b->width(), 71) << k.caption;
        EXPECT_EQ(b->caption(), QString::fromUtf8(k.caption));
    }
    EXPECT_EQ(keisan_in->BitBtn2->left(), 286);
    EXPECT_EQ(keisan_in->BitBtn2->top(), 236);
}

}  // namespace
