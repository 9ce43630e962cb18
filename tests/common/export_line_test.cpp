#include "common/export_line.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include <QString>
#include <QStringList>

namespace {

struct Row {
    const char* name;
    QStringList texts;
    bool comma, quote;
    QString expected;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class ExportLineTest : public ::testing::TestWithParam<Row> {};

TEST_P(ExportLineTest, JoinsTheTexts) {
    const auto& r = GetParam();
    EXPECT_EQ(exportLine(r.texts, r.comma, r.quote), r.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExportLineTest,
    ::testing::Values(
        Row{"QuotedComma", {"名称", "数量"}, true, true, "\"名称\",\"数量\""},
        Row{"BareTabWithEmptyValue", {"A", "", "1"}, false, false, "A\t\t1"},
        Row{"QuotedInnerQuoteDoubled", {"6\"管", "x"}, true, true, "\"6\"\"管\",\"x\""},
        Row{"QuotedTabKeepsTabsAndBreaks", {"a\tb", "c\r\nd"}, false, true, "\"a\tb\"\t\"c\r\nd\""},
        Row{"BareTabValueLosesTabAndBreaks", {"a\tb", "c\r\nd"}, false, false, "a b\tc  d"},
        Row{"BareCommaValueAsItIs", {"1,000", "x"}, true, false, "1,000,x"},
        Row{"SingleValue", {"A"}, true, true, "\"A\""}, Row{"NoValues", {}, true, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
