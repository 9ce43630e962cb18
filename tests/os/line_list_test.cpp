#include "os/line_list.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "os_test_support.h"

namespace {

class LineFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const char* name) const { return dir_.filePath(name); }
    QStringList entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
};

TEST_F(LineFiles, SaveWritesCp932WithCrLfAfterEveryLine) {
    text::LineList{"a", "表"}.save(path("out.txt"));
    EXPECT_EQ(ostest::readFile(path("out.txt")), QByteArray("a\r\n\x95\x5C\r\n"));
}

TEST_F(LineFiles, SaveOfNoLinesGivesAnEmptyFile) {
    ostest::writeFile(path("out.txt"), "old contents\r\n");
    text::LineList().save(path("out.txt"));
    EXPECT_EQ(ostest::readFile(path("out.txt")), QByteArray());
}

TEST_F(LineFiles, SaveReplacesTheWholeFileKeepingItsPermissions) {
    ostest::writeFile(path("out.txt"), "a much longer old line\r\nsecond\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path("out.txt")).constData(), 0640), 0);
    text::LineList{"x"}.save(path("out.txt"));
    EXPECT_EQ(ostest::readFile(path("out.txt")), QByteArray("x\r\n"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path("out.txt")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), QStringList{"out.txt"}) << "no temporary file is left";
}

TEST_F(LineFiles, SaveResolvesTheNameCaseInsensitively) {
    ostest::writeFile(path("MEMO.TXT"), "old\r\n");
    text::LineList{"new"}.save(dir_.path() + "\\memo.txt");
    EXPECT_EQ(ostest::readFile(path("MEMO.TXT")), QByteArray("new\r\n"));
    EXPECT_EQ(entries(), QStringList{"MEMO.TXT"});
}

TEST_F(LineFiles, FailedSaveLeavesTheOldFileIntact) {
    ostest::writeFile(path("out.txt"), "old\r\n");
    EXPECT_THROW((text::LineList{"fine", "bad 😀"}.save(path("out.txt"))), std::runtime_error);
    EXPECT_EQ(ostest::readFile(path("out.txt")), QByteArray("old\r\n"));
    EXPECT_THROW(text::LineList{"x"}.save(path("no/such/folder/out.txt")), std::runtime_error);
    EXPECT_EQ(entries(), QStringList{"out.txt"});
}

struct LoadRow {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};
void PrintTo(const LoadRow& row, std::ostream* os) { *os << row.name; }

class LineLoad : public LineFiles, public ::testing::WithParamInterface<LoadRow> {};
TEST_P(LineLoad, SplitsAndDecodesTheFile) {
    ostest::writeFile(path("in.txt"), GetParam().bytes);
    text::LineList l = text::LineList::fromFile(path("in.txt"));
    EXPECT_EQ(l.lines(), GetParam().lines);
    EXPECT_EQ(l.badBytes(), 0);
}
INSTANTIATE_TEST_SUITE_P(
    Files, LineLoad,
    ::testing::Values(LoadRow{"mixed_breaks", "a\rb\nc\r\n", {"a", "b", "c"}},
                      LoadRow{"no_final_break", "a\r\nb", {"a", "b"}},
                      LoadRow{"empty_lines_kept", "a\r\n\r\n", {"a", ""}},
                      LoadRow{"single_break", "\r\n", {""}}, LoadRow{"empty_file", "", {}},
                      LoadRow{"cp932", "\x95\x5C\x87\x8A\xB6\r\n", {"表㈱ｶ"}},
                      LoadRow{
                          "utf8_with_mark_mapped_to_windows_forms", "\xEF\xBB\xBFx\xE3\x80\x9Cy\n", {"x～y"}},
                      LoadRow{"utf16le_with_mark", QByteArray("\xFF\xFE\x68\x88\x0D\x00\x0A\x00", 8), {"表"}},
                      LoadRow{"utf16be_with_mark", QByteArray("\xFE\xFF\x88\x68\x30\x1C", 6), {"表～"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineFiles, LoadCountsBadBytes) {
    ostest::writeFile(path("in.txt"), "a\xA0\r\n");
    text::LineList l = text::LineList::fromFile(path("in.txt"));
    EXPECT_EQ(l.lines(), QStringList{"a\uFFFD"});
    EXPECT_EQ(l.badBytes(), 1);
}

struct EncodingRow {
    const char* name;
    QByteArray bytes;
    bool notCp932;
};
void PrintTo(const EncodingRow& row, std::ostream* os) { *os << row.name; }

class LineEncoding : public LineFiles, public ::testing::WithParamInterface<EncodingRow> {};
TEST_P(LineEncoding, TellsAFileThatHoldsNoCp932Text) {
    ostest::writeFile(path("in.txt"), GetParam().bytes);
    EXPECT_EQ(text::LineList::fromFile(path("in.txt")).notCp932(), GetParam().notCp932);
}
INSTANTIATE_TEST_SUITE_P(
    Files, LineEncoding,
    ::testing::Values(EncodingRow{"ascii", "a,1\r\nb,2\r\n", false}, EncodingRow{"empty", "", false},
                      EncodingRow{"cp932_kanji_kana_and_half_width", "\x8C\xA9\x90\xCF,\x82\xA0,\xB6\xC5\r\n",
                                  false},
                      // ｶﾅ is C5 B6 in CP932: a two-byte UTF-8 form, which no Japanese text needs.
                      EncodingRow{"cp932_half_width_pair_that_is_also_utf8", "\xC5\xB6\r\n", false},
                      EncodingRow{"utf8_without_mark", "\xE8\xA6\x8B\xE7\xA9\x8D,1\r\n", true},
                      // 名称,単価 in UTF-8: every byte decodes as CP932 too (蜷咲ｧｰ,蜊倅ｾ｡).
                      EncodingRow{"utf8_that_passes_for_cp932",
                                  "\xE5\x90\x8D\xE7\xA7\xB0,\xE5\x8D\x98\xE4\xBE\xA1\r\n", true},
                      EncodingRow{"bytes_that_do_not_decode", "a\xA0\r\n", true},
                      EncodingRow{"utf8_with_mark", "\xEF\xBB\xBF\xE8\xA6\x8B\r\n", false},
                      EncodingRow{"utf16_with_mark", QByteArray("\xFF\xFE\x8B\x89", 4), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FaultRow {
    const char* name;
    QByteArray bytes;
    text::LineList::Fault fault;
};
void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

QByteArray utf16(const QString& t, bool bigEndian) {
    QByteArray b;
    for (QChar c : t) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        b += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                       : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return b;
}

using Fault = text::LineList::Fault;
class LineFault : public LineFiles, public ::testing::WithParamInterface<FaultRow> {};
TEST_P(LineFault, TellsWhatIsWrongWithTheText) {
    ostest::writeFile(path("in.txt"), GetParam().bytes);
    const text::LineList l = text::LineList::fromFile(path("in.txt"));
    EXPECT_EQ(l.fault(), GetParam().fault);
    EXPECT_EQ(l.notCp932(),
              GetParam().fault == Fault::NotCp932 || GetParam().fault == Fault::Utf16WithoutMark);
}
INSTANTIATE_TEST_SUITE_P(
    Files, LineFault,
    ::testing::Values(
        FaultRow{"cp932", "\x8C\xA9\x90\xCF\t1\r\n", Fault::None},
        FaultRow{"utf16le_without_mark", utf16(QStringLiteral(u"1\t見積\t2\r\n3\t\t4\r\n"), false),
                 Fault::Utf16WithoutMark},
        FaultRow{"utf16be_without_mark", utf16(QStringLiteral(u"1\t見積\r\n"), true),
                 Fault::Utf16WithoutMark},
        // 一 (U+4E00) has its zero byte in the other place.
        FaultRow{"utf16le_mostly_kanji", utf16(QStringLiteral(u"一見積名称\t1\r\n"), false),
                 Fault::Utf16WithoutMark},
        FaultRow{"cp932_with_a_stray_nul",
                 QByteArray("1\t2\x00"
                            "3\t\x8C\xA9\x90\xCF\r\n",
                            12),
                 Fault::None},
        FaultRow{"cp932_ending_in_zero_bytes", QByteArray("1\t2\r\n") + QByteArray(64, '\0'), Fault::None},
        FaultRow{"cut_inside_a_kanji", "1\t\x8C\xA9\x90", Fault::CutInCharacter},
        FaultRow{"cut_inside_the_only_character", "\x82", Fault::CutInCharacter},
        FaultRow{"bad_byte_then_cut", "\xA0\t\x8C", Fault::NotCp932},
        FaultRow{"bad_last_byte_that_is_no_lead", "1\t\xA0", Fault::NotCp932},
        FaultRow{"utf8_without_mark", "\xE8\xA6\x8B\xE7\xA9\x8D,1\r\n", Fault::NotCp932}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineFiles, LoadOfAMissingFileRaisesAndKeepsTheLines) {
    text::LineList l{"kept"};
    try {
        l.load(path("missing.txt"));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(l.lines(), QStringList{"kept"});
    EXPECT_THROW(l.load(dir_.path()), std::runtime_error) << "a folder is no file";
}

}  // namespace
