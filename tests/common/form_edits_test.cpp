#include "common/form_edits.h"

#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>

#include <QString>

#include "main_form_harness.h"
#include "ui/edit.h"

namespace {

struct Row {
    const char* name;
    QString editName;
    QString before, after;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class PrepareFormEditsTest : public MainFormHarness, public ::testing::TestWithParam<Row> {};

TEST_P(PrepareFormEditsTest, ClearsAndFormatsByName) {
    const auto& r = GetParam();
    auto* e = new ui::Edit(main_, r.editName);
    e->setText(r.before);
    PrepareFormEdits(*main_);
    EXPECT_EQ(e->text(), r.after);
}

INSTANTIATE_TEST_SUITE_P(Names, PrepareFormEditsTest,
                         ::testing::Values(Row{"PlainEditEmptied", "E_TOKUISAKI_NAME", "山田建設", ""},
                                           Row{"SysEditKept", "E_SYS_MEMO", "abc", "abc"},
                                           Row{"SysQuantityRounded", "E_SYS_E_KAZU_1", "1234.567",
                                               "1,234.57"},
                                           Row{"SysQuantityTriangle", "E_SYS_E_KAZU_1", "▲12", "-12"},
                                           Row{"SysQuantityNotANumber", "E_SYS_E_KAZU_1", "abc", ""},
                                           Row{"SysQuantityZero", "E_SYS_E_KAZU_1", "0", ""},
                                           Row{"SysOneDecimal", "E_SYS_E_KAZU1_A", "2", "2.0"},
                                           Row{"SysTwoDecimals", "E_SYS_E_KAZU2_A", "3", "3.00"},
                                           Row{"SysThreeDecimals", "E_SYS_E_KAZU3_A", "1234.5", "1,234.500"},
                                           Row{"SysTwoDecimalsEmptyStaysEmpty", "E_SYS_E_KAZU2_A", "", ""},
                                           Row{"QuantityWithoutSysEmptied", "E_KAZU2_A", "3", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class FormEditReset : public MainFormHarness, public ::testing::Test {};

TEST_F(FormEditReset, YearAndRateEditsAlignRightAndYearsTakeFourCharacters) {
    auto* year = new ui::Edit(main_, "NEN01");
    auto* rate = new ui::Edit(main_, "E_ZEI_RITU");
    auto* other = new ui::Edit(main_, "E_NAME");
    PrepareFormEdits(*main_);
    EXPECT_EQ(year->alignment(), ui::Alignment::Right);
    EXPECT_EQ(year->maxLength(), 4);
    EXPECT_EQ(rate->alignment(), ui::Alignment::Right);
    EXPECT_EQ(rate->maxLength(), 0);
    EXPECT_EQ(other->alignment(), ui::Alignment::Left);
    year->setFocus();
    h.typeText("202122");
    EXPECT_EQ(year->text(), "2021");
}

TEST_F(FormEditReset, OnlyExactPlainEditsAndChangeHandlersRun) {
    auto* plain = new ui::Edit(main_, "E_A");
    auto* number = new ui::NumberEdit(main_, "E_B");
    plain->setText("x");
    number->setText("12");
    int changes = 0;
    plain->onChange = [&](ui::Component*) { ++changes; };
    PrepareFormEdits(*main_);
    EXPECT_EQ(plain->text(), "");
    EXPECT_EQ(number->text(), "12");
    EXPECT_EQ(changes, 1);
}

TEST_F(FormEditReset, AFailingChangeHandlerEndsTheWalkSilently) {
    auto* first = new ui::Edit(main_, "E_FIRST");
    auto* failing = new ui::Edit(main_, "E_FAILING");
    auto* last = new ui::Edit(main_, "E_LAST");
    for (auto* e : {first, failing, last}) e->setText("x");
    failing->onChange = [](ui::Component*) { throw std::runtime_error("refused"); };
    EXPECT_NO_THROW(PrepareFormEdits(*main_));
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(last->text(), "x");
}

TEST(DiscardTextTest, AnswersYesToAnyQuestion) {
    EXPECT_NE(DiscardText("過去の見積単価を取り込みますか？", 0), 0);
    EXPECT_NE(DiscardText("", 0), 0);
}

}  // namespace
