#include "common/expression.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

#include <QString>

namespace {

struct Row {
    const char* name;
    QString text;
    std::optional<double> expected;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class EvaluateExpressionTest : public ::testing::TestWithParam<Row> {};

TEST_P(EvaluateExpressionTest, Evaluates) {
    const auto& r = GetParam();
    auto v = EvaluateExpression(r.text);
    ASSERT_EQ(v.has_value(), r.expected.has_value()) << r.text.toStdString();
    if (v) {
        EXPECT_DOUBLE_EQ(*v, *r.expected) << r.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EvaluateExpressionTest,
    ::testing::Values(
        Row{"Sum", "1+2", 3}, Row{"PercentOfFraction", "3/4*100", 75}, Row{"DifferenceZero", "5-5", 0},
        Row{"ProductBeforeSum", "2+3*4", 14}, Row{"LeftToRightDivision", "8/4/2", 1},
        Row{"LeftToRightSubtraction", "10-4-3", 3}, Row{"Parentheses", "(2+3)*4", 20},
        Row{"NestedParentheses", "((1+2)*(3+4))", 21}, Row{"PowerRightAssociative", "2^3^2", 512},
        Row{"PowerBeforeProduct", "3*2^2", 12}, Row{"UnaryMinus", "-3+5", 2},
        Row{"UnaryMinusOfPower", "-2^2", -4}, Row{"NegativeExponent", "2^-1", 0.5},
        Row{"MinusAfterOperator", "4*-2", -8}, Row{"DoubleMinus", "3--2", 5},
        Row{"DecimalNumbers", "1.5*2", 3}, Row{"LeadingPoint", ".5+1", 1.5},
        Row{"DoubleZeroKey", "100*00", 0}, Row{"BlanksBetweenTokens", " 1 + 2 ", 3},
        Row{"SingleNumber", "12.5", 12.5}, Row{"Empty", "", std::nullopt},
        Row{"Letters", "2*x", std::nullopt}, Row{"MissingClosingParenthesis", "(1+2", std::nullopt},
        Row{"ExtraClosingParenthesis", "1+2)", std::nullopt}, Row{"EmptyParentheses", "()", std::nullopt},
        Row{"TrailingOperator", "1+", std::nullopt}, Row{"TwoPoints", "1.2.3", std::nullopt},
        Row{"PointAlone", ".", std::nullopt}, Row{"DivisionByZero", "1/0", std::nullopt},
        Row{"NegativeBaseFractionalPower", "(-8)^0.5", std::nullopt},
        Row{"FullWidthDigits", "１+2", std::nullopt}, Row{"ImplicitProduct", "2(3)", std::nullopt},
        Row{"DeepNesting", QString(5000, u'(') + "1" + QString(5000, u')'), std::nullopt},
        Row{"LongMinusRun", QString(5000, u'-') + "1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
