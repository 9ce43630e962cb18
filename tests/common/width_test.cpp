#include "common/width.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include <QString>

#include "os/cp932.h"

namespace {

struct Row {
    const char* name;
    QString (*convert)(const QString&);
    QString input, expected;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class WidthTest : public ::testing::TestWithParam<Row> {};

TEST_P(WidthTest, Converts) {
    const auto& r = GetParam();
    EXPECT_EQ(r.convert(r.input), r.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WidthTest,
    ::testing::Values(Row{"HalfOfFullWidthLettersAndDigits", ToHalfWidth, "ＡＢＣ１２３", "ABC123"},
                      Row{"HalfOfKatakana", ToHalfWidth, "カタカナ", "ｶﾀｶﾅ"},
                      Row{"HalfSplitsTheVoicedMark", ToHalfWidth, "ガ", "ｶﾞ"},
                      Row{"HalfSplitsTheSemiVoicedMark", ToHalfWidth, "パ", "ﾊﾟ"},
                      Row{"HalfOfIdeographicBlank", ToHalfWidth, "Ａ　Ｂ", "A B"},
                      Row{"HalfLeavesHiraganaAndKanji", ToHalfWidth, "ひら見積㈱", "ひら見積㈱"},
                      Row{"FullOfLettersAndDigits", ToFullWidth, "abc123", "ａｂｃ１２３"},
                      Row{"FullJoinsTheVoicedMark", ToFullWidth, "ｶﾞ", "ガ"},
                      Row{"FullOfHalfKatakana", ToFullWidth, "ｶﾀｶﾅ", "カタカナ"},
                      Row{"KatakanaOfHiragana", ToKatakana, "ひらがな", "ヒラガナ"},
                      Row{"KatakanaLeavesOthers", ToKatakana, "カナAB12見", "カナAB12見"},
                      Row{"HalfOfEmpty", ToHalfWidth, "", ""}, Row{"FullOfEmpty", ToFullWidth, "", ""},
                      Row{"KatakanaOfEmpty", ToKatakana, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// In bytes a half-width result never grows and a full-width one at most doubles.
TEST(WidthBytesTest, HalfNeverLongerFullAtMostDouble) {
    const QString samples[] = {"ガパ１２３ＡＢ", "ｶﾞﾊﾟabc 123", "見積ﾃｽﾄ"};
    for (const auto& s : samples) {
        int n = text::Cp932::byteLength(s);
        EXPECT_LE(text::Cp932::byteLength(ToHalfWidth(s)), n) << s.toStdString();
        EXPECT_LE(text::Cp932::byteLength(ToFullWidth(s)), 2 * n) << s.toStdString();
    }
}

}  // namespace
