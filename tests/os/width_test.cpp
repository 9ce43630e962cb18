#include "os/width.h"

#include <gtest/gtest.h>
#include <ostream>

#include "os/cp932.h"

namespace {

struct WidthRow {
    const char* name;
    QString input;
    QString half;
    QString full;
    QString katakana;
};
void PrintTo(const WidthRow& row, std::ostream* os) { *os << row.name; }

class Width : public ::testing::TestWithParam<WidthRow> {};
TEST_P(Width, ConvertsByTheTables) {
    const auto& row = GetParam();
    EXPECT_EQ(text::toHalfWidth(row.input), row.half);
    EXPECT_EQ(text::toFullWidth(row.input), row.full);
    EXPECT_EQ(text::toKatakana(row.input), row.katakana);
    // Fixed-width fields rely on these bounds.
    EXPECT_LE(text::Cp932::byteLength(row.half), text::Cp932::byteLength(row.input));
    EXPECT_LE(text::Cp932::byteLength(row.full), 2 * text::Cp932::byteLength(row.input));
}
INSTANTIATE_TEST_SUITE_P(
    Texts, Width,
    ::testing::Values(
        WidthRow{"ascii", "Ab1!~-", "Ab1!~-", "Ａｂ１！～－", "Ab1!~-"},
        WidthRow{"full_width_ascii", "Ａｂ１！～－", "Ab1!~-", "Ａｂ１！～－", "Ａｂ１！～－"},
        WidthRow{"blanks", "a b\u3000c", "a b c", "ａ\u3000ｂ\u3000ｃ", "a b\u3000c"},
        WidthRow{"quotes_and_backslash", "'\"\\", "'\"\\", "’”￥", "'\"\\"},
        WidthRow{"full_quotes_and_yen", "’”￥＼", "'\"\\\\", "’”￥＼", "’”￥＼"},
        WidthRow{"half_voiced_joins", "ｶﾞ", "ｶﾞ", "ガ", "ｶﾞ"},
        WidthRow{"voiced_splits", "ガギグゲゴダヂヅデドバ", "ｶﾞｷﾞｸﾞｹﾞｺﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞ",
                 "ガギグゲゴダヂヅデドバ", "ガギグゲゴダヂヅデドバ"},
        WidthRow{"half_vu_joins", "ｳﾞ", "ｳﾞ", "ヴ", "ｳﾞ"}, WidthRow{"vu_splits", "ヴ", "ｳﾞ", "ヴ", "ヴ"},
        WidthRow{"half_semi_voiced_joins", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        WidthRow{"semi_voiced_splits", "パ", "ﾊﾟ", "パ", "パ"},
        WidthRow{"lone_marks", "ﾞﾟ", "ﾞﾟ", "゛゜", "ﾞﾟ"},
        WidthRow{"mark_without_composed_form", "ｱﾞﾏﾟ", "ｱﾞﾏﾟ", "ア゛マ゜", "ｱﾞﾏﾟ"},
        WidthRow{"small_kana", "ッャァヲ", "ｯｬｧｦ", "ッャァヲ", "ッャァヲ"},
        WidthRow{"half_small_kana", "ｯｬｧｦ", "ｯｬｧｦ", "ッャァヲ", "ｯｬｧｦ"},
        WidthRow{"kana_without_half_form", "ヮヰヱヵヶ", "ヮヰヱヵヶ", "ヮヰヱヵヶ", "ヮヰヱヵヶ"},
        WidthRow{"punctuation", "。「」、・ー゛゜", "｡｢｣､･ｰﾞﾟ", "。「」、・ー゛゜", "。「」、・ー゛゜"},
        WidthRow{"half_punctuation", "｡｢｣､･ｰ", "｡｢｣､･ｰ", "。「」、・ー", "｡｢｣､･ｰ"},
        WidthRow{"hiragana", "ひらがなゔゝゞ", "ひらがなゔゝゞ", "ひらがなゔゝゞ", "ヒラガナヴヽヾ"},
        WidthRow{"kanji_and_symbols", "漢字㈱▲", "漢字㈱▲", "漢字㈱▲", "漢字㈱▲"},
        WidthRow{"mixed_line", "ｶﾞｽ代 100円", "ｶﾞｽ代 100円", "ガス代\u3000１００円", "ｶﾞｽ代 100円"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReplaceRow {
    const char* name;
    QString text, from, to;
    bool ignoreCase;
    QString result;
};
void PrintTo(const ReplaceRow& row, std::ostream* os) { *os << row.name; }

class ReplaceAll : public ::testing::TestWithParam<ReplaceRow> {};
TEST_P(ReplaceAll, ReplacesEveryOccurrence) {
    const auto& r = GetParam();
    EXPECT_EQ(text::replaceAll(r.text, r.from, r.to, r.ignoreCase), r.result);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAll,
    ::testing::Values(ReplaceRow{"exact_case", "abcABC", "b", "x", false, "axcABC"},
                      ReplaceRow{"ascii_folded", "abcABC", "B", "x", true, "axcAxC"},
                      ReplaceRow{"full_width_not_folded", "ＡＢａ", "ａ", "x", true, "ＡＢx"},
                      ReplaceRow{"longer_replacement_not_rescanned", "aa", "a", "aa", true, "aaaa"},
                      ReplaceRow{"japanese", "見積見積", "積", "もり", false, "見もり見もり"},
                      ReplaceRow{"empty_pattern_changes_nothing", "abc", "", "x", true, "abc"},
                      ReplaceRow{"pattern_longer_than_text", "ab", "abc", "x", true, "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
