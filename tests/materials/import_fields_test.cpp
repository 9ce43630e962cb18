// Splitting lines of an import file and recognising targets by their titles.
#include "materials/import_fields.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "materials/working_copy.h"
#include "os/line_list.h"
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
        {u"\"ﾎﾞﾙﾄ,M12\",10,\"1,234\"",
         {QString::fromUtf16(u"ﾎﾞﾙﾄ,M12"), "10", "1,234"},
         {QString::fromUtf16(u"ﾎﾞﾙﾄ,M12"), "10", "1,234"}},
        {u"\"say \"\"hi\"\"\",'q'", {"say\"hi\"", "'q'"}, {"say \"hi\"", "'q'"}},
        {u"a\x01"
         "b,c",
         {"a", "b", "c"},
         {"a\x01"
          "b",
          "c"}},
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
        {u"№", 1},         {u"名称", 2},      {u"摘要", 3},    {u"単位", 4},     {u"数量", 5},
        {u"見積数量", 5},  {u"実行数量", 6},  {u"単価", 7},    {u"設計単価", 7}, {u"原価", 8},
        {u"原単価", 8},    {u"備考", 9},      {u"科目", 10},   {u"発注先", 11},  {u"発注先ＣＤ", 11},
        {u"部材ＣＤ", 11}, {u"発注先名", 12}, {u"部材CD", 13}, {u"品名", 0},     {u"名称 ", 0},
        {u"数量計", 0},    {u"", 0},
    };
    for (const auto& [title, code] : cases) {
        const materials::TitleMatch m = materials::matchTitle(QString::fromUtf16(title));
        EXPECT_EQ(m.code, code) << QString::fromUtf16(title).toStdString();
        EXPECT_EQ(m.name, code ? materials::targetOf(code)->title : QString())
            << QString::fromUtf16(title).toStdString();
    }
}

}  // namespace

namespace {

// The lines the preview reads, and those the run reads one at a time from its first record on, match the
// whole-file reader's, wherever the reading buffer breaks them; a line the file does not have is empty.
TEST(ImportWorkingCopy, CountsAndLinesMatchTheWholeFileReader) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mitu_con.txt");
    const QByteArray megabyte(1 << 20, 'a');
    const QByteArray cases[] = {
        "",
        "a",
        "a\r\nb\r\n",
        "a\rb\nc\r\n\r\nd",
        "\xEF\xBB\xBF"
        "x,y\r\n\xE5\x90\x8D\r\n",
        QByteArray::fromHex("96BC8FCC2C90948A8B0D0A8365838B8367"),  // 名称,数量 / ボルト
        megabyte.left((1 << 20) - 1) + "\r\nb\n\nc",                // CR LF across the buffer's end
        megabyte + "\n\nz",
        megabyte.left((1 << 20) - 1) + "\r\r\n",
    };
    for (const QByteArray& bytes : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const text::LineList whole = text::LineList::fromFile(path);
        // A line before the first is empty too (one asked for of a file with a byte-order mark was read
        // before the start of its lines).
        const materials::WorkingCopy copy(path, {-1, 0, 1, 2, 3, 4});
        EXPECT_EQ(copy.count(), whole.count()) << bytes.left(20).toHex().toStdString();
        for (int i = -1; i < 5; ++i)
            EXPECT_EQ(copy.line(i), whole.lines().value(i))
                << i << " " << bytes.left(20).toHex().toStdString();
        QStringList streamed;
        materials::WorkingCopy::forEachLine(path, 1, whole.count(), [&](int i, const QString& line) {
            EXPECT_EQ(i, streamed.size() + 1);
            streamed << line;
        });
        EXPECT_EQ(streamed, whole.lines().mid(1)) << bytes.left(20).toHex().toStdString();
    }
}

}  // namespace
