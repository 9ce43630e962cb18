// Texts on one line within a printed width, measured in the ruler font (8 px a CP932 byte).
#include "ui/measure.h"

#include <gtest/gtest.h>
#include <ostream>

#include "ui/font.h"
#include "ui/qt_print.h"

namespace {

QString times(const QString& s, int n) { return s.repeated(n); }
const QString kWide = QStringLiteral(u"あ");

struct FitRow {
    const char* name;
    QString text;
    int limit;
    QString fitted;
};
void PrintTo(const FitRow& r, std::ostream* os) { *os << r.name; }

class TextFit : public ::testing::TestWithParam<FitRow> {};

TEST_P(TextFit, KeepsTheLongestBeginningThatFits) {
    const ui::Font ruler(QStringLiteral(u"ＭＳ 明朝"), 16);
    EXPECT_EQ(ui::measure::fitToWidth(GetParam().text, ruler, GetParam().limit), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextFit,
    ::testing::Values(FitRow{"line_breaks_removed", "abc\r\ndef", 400, "abcdef"},
                      FitRow{"lone_breaks_removed", "a\rb\nc", 400, "abc"},
                      FitRow{"customer_cut_to_500", times(kWide, 40), 500, times(kWide, 31)},
                      FitRow{"half_width_after_full_width_cut", times(kWide, 31) + "a", 500,
                             times(kWide, 31)},
                      FitRow{"exactly_400_stays", times(kWide, 25), 400, times(kWide, 25)},
                      FitRow{"one_byte_over_400_cut", times(kWide, 25) + "a", 400, times(kWide, 25)},
                      FitRow{"half_width_katakana_one_byte", times(QStringLiteral(u"ｱ"), 51), 400,
                             times(QStringLiteral(u"ｱ"), 50)},
                      FitRow{"joined_then_cut", "ab\n" + times(kWide, 30), 400, "ab" + times(kWide, 24)},
                      FitRow{"pair_that_fits_kept_whole", times(kWide, 24) + QStringLiteral(u"😀") + "x", 400,
                             times(kWide, 24) + QStringLiteral(u"😀")},
                      FitRow{"pair_that_does_not_fit_goes_whole", times(kWide, 25) + QStringLiteral(u"😀"),
                             400, times(kWide, 25)},
                      FitRow{"empty_stays_empty", "", 400, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
