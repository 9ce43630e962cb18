// Splitting lines of an import file and recognising targets by their titles.
#include <gtest/gtest.h>

#include "materials/import_fields.h"
#include "ui/qt_print.h"

namespace {

using materials::splitRecordLine;
using materials::splitTitleLine;

struct SplitCase {
    const char16_t* line;
    QStringList title;   // as the header reading and the preview see it
    QStringList record;  // as the import run sees it
};

TEST(ImportLines, TitleAndRecordSplitsDifferOnBlanksAndControlCharactersOnly) {
    const SplitCase cases[] = {
        {u"", {}, {}},
        {u"a,b,c", {"a", "b", "c"}, {"a", "b", "c"}},
        {u"a\tb\tc", {"a", "b", "c"}, {"a", "b", "c"}},
        {u"a,,c,", {"a", "", "c", ""}, {"a", "", "c", ""}},
        {u",", {"", ""}, {"", ""}},
        {u" 名 称 ,x y", {QString::fromUtf16(u"名称"), "xy"}, {QString::fromUtf16(u" 名 称 "), "x y"}},
        {u"単　価", {QString::fromUtf16(u"単　価")}, {QString::fromUtf16(u"単　価")}},
        {u"\"ﾎﾞﾙﾄ,M12\",10,\"1,234\"", {QString::fromUtf16(u"ﾎﾞﾙﾄ,M12"), "10", "1,234"}, {QString::fromUtf16(u"ﾎﾞﾙﾄ,M12"), "10", "1,234"}},
        {u"\"say \"\"hi\"\"\",'q'", {"say\"hi\"", "'q'"}, {"say \"hi\"", "'q'"}},
        {u"a\x01" "b,c", {"a", "b", "c"}, {"a\x01" "b", "c"}},
        {u"\"open,end", {"open,end"}, {"open,end"}},
    };
    for (const SplitCase& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(splitTitleLine(line), c.title) << line.toStdString();
        EXPECT_EQ(splitRecordLine(line), c.record) << line.toStdString();
    }
}

TEST(ImportTitles, TheLastMatchingRuleNamesTheTarget) {
    const std::pair<const char16_t*, int> cases[] = {
        {u"№", 1},      {u"名称", 2},      {u"摘要", 3},    {u"単位", 4},      {u"数量", 5},
        {u"見積数量", 5}, {u"実行数量", 6},  {u"単価", 7},    {u"設計単価", 7},  {u"原価", 8},
        {u"原単価", 8},   {u"備考", 9},      {u"科目", 10},   {u"発注先", 11},   {u"発注先ＣＤ", 11},
        {u"部材ＣＤ", 11}, {u"発注先名", 12},  {u"部材CD", 13},  {u"品名", 0},      {u"名称 ", 0},
        {u"数量計", 0},   {u"", 0},
    };
    for (const auto& [title, code] : cases) {
        const materials::TitleMatch m = materials::matchTitle(QString::fromUtf16(title));
        EXPECT_EQ(m.code, code) << QString::fromUtf16(title).toStdString();
        EXPECT_EQ(m.name, code ? materials::targetOf(code)->title : QString()) << QString::fromUtf16(title).toStdString();
    }
}

}  // namespace
