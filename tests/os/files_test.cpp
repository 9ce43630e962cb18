#include "os/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "os_test_support.h"

namespace {

// The current folder is exe/ of a temporary work area holding LOCAL/ and a few files.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        QDir root(root_.path());
        ASSERT_TRUE(root.mkpath("exe") && root.mkpath("LOCAL/TENSOU_DIR"));
        for (const char* f :
             {"LOCAL/TENSOU1.TXT", "LOCAL/tensou2.txt", "LOCAL/XTENSOU.TXT", "LOCAL/TENSOU10.TXT"})
            ostest::writeFile(root_.filePath(f), "abc");
        saved_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(root_.filePath("exe")));
    }
    void TearDown() override { QDir::setCurrent(saved_); }
    QString local(const char* name) const { return root_.filePath(QStringLiteral("LOCAL/") + name); }
    QStringList localFiles() const {
        return QDir(root_.filePath("LOCAL")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir root_;
    QString saved_;
};

TEST_F(Files, ExistenceAndSizeSeeThroughNameCase) {
    EXPECT_TRUE(os::fileExists("..\\local\\Tensou1.txt"));
    EXPECT_FALSE(os::fileExists("..\\local\\tensou_dir")) << "a folder is not a file";
    EXPECT_FALSE(os::fileExists("..\\local\\none.txt"));
    EXPECT_TRUE(os::directoryExists("..\\local\\tensou_dir"));
    EXPECT_FALSE(os::directoryExists("..\\local\\tensou1.txt"));
    EXPECT_EQ(os::fileSize("..\\local\\TENSOU1.txt"), 3);
    EXPECT_EQ(os::fileSize("..\\local\\none.txt"), -1);
    EXPECT_EQ(os::fileSize("..\\local\\tensou_dir"), -1);
}

TEST_F(Files, DeleteFileIsTrueWhenTheFileIsGone) {
    EXPECT_TRUE(os::deleteFile("..\\local\\tensou1.txt"));
    EXPECT_FALSE(QFileInfo::exists(local("TENSOU1.TXT")));
    EXPECT_TRUE(os::deleteFile("..\\local\\tensou1.txt")) << "already absent";
    EXPECT_FALSE(os::deleteFile("..\\local\\tensou_dir")) << "a folder is not removed";
    EXPECT_TRUE(QFileInfo(local("TENSOU_DIR")).isDir());
}

struct MatchRow {
    const char* name;
    QString pattern;
    QStringList left;
};
void PrintTo(const MatchRow& row, std::ostream* os) { *os << row.name; }

class DeleteMatching : public Files, public ::testing::WithParamInterface<MatchRow> {};
TEST_P(DeleteMatching, RemovesTheMatchingFilesOnly) {
    EXPECT_TRUE(os::deleteMatching(GetParam().pattern));
    EXPECT_EQ(localFiles(), GetParam().left);
    EXPECT_TRUE(QFileInfo(local("TENSOU_DIR")).isDir());
}
INSTANTIATE_TEST_SUITE_P(
    Patterns, DeleteMatching,
    ::testing::Values(MatchRow{"prefix_any_case", "..\\LOCAL\\TENSOU*", {"XTENSOU.TXT"}},
                      MatchRow{"folder_in_other_case", "..\\local\\tensou*.txt", {"XTENSOU.TXT"}},
                      MatchRow{"one_character", "..\\LOCAL\\TENSOU?.TXT", {"TENSOU10.TXT", "XTENSOU.TXT"}},
                      MatchRow{"nothing_matches",
                               "..\\LOCAL\\ZZ*",
                               {"TENSOU1.TXT", "TENSOU10.TXT", "XTENSOU.TXT", "tensou2.txt"}},
                      MatchRow{"missing_folder",
                               "..\\NOWHERE\\*",
                               {"TENSOU1.TXT", "TENSOU10.TXT", "XTENSOU.TXT", "tensou2.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Files, CopyFileCopiesWholeAndHonoursOverwrite) {
    ostest::writeFile(local("SRC.BIN"), QByteArray("\x00\x01\xFF", 3));
    ASSERT_EQ(::chmod(QFile::encodeName(local("SRC.BIN")).constData(), 0750), 0);
    EXPECT_TRUE(os::copyFile("..\\local\\src.bin", "..\\local\\Copy.bin", false));
    EXPECT_EQ(ostest::readFile(local("Copy.bin")), QByteArray("\x00\x01\xFF", 3));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(local("Copy.bin")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);

    EXPECT_FALSE(os::copyFile("..\\local\\tensou1.txt", "..\\local\\copy.bin", false)) << "target exists";
    EXPECT_EQ(ostest::readFile(local("Copy.bin")), QByteArray("\x00\x01\xFF", 3));
    EXPECT_TRUE(os::copyFile("..\\local\\tensou1.txt", "..\\local\\copy.bin", true));
    EXPECT_EQ(ostest::readFile(local("Copy.bin")), QByteArray("abc"));

    EXPECT_FALSE(os::copyFile("..\\local\\none.bin", "..\\local\\x.bin", true));
    EXPECT_FALSE(os::copyFile("..\\local\\tensou_dir", "..\\local\\x.bin", true));
    EXPECT_FALSE(os::copyFile("..\\local\\tensou1.txt", "..\\nowhere\\x.bin", true));
    EXPECT_FALSE(QFileInfo::exists(local("x.bin")));
}

TEST_F(Files, ForceDirectoriesCreatesMissingParentsInTheExistingSpelling) {
    EXPECT_TRUE(os::forceDirectories("..\\local\\mitumori\\Sub"));
    EXPECT_TRUE(QFileInfo(local("mitumori/Sub")).isDir());
    EXPECT_FALSE(QFileInfo::exists(root_.filePath("local"))) << "LOCAL was reused, not duplicated";
    EXPECT_TRUE(os::forceDirectories("..\\LOCAL\\MITUMORI")) << "an existing folder is fine";
    EXPECT_FALSE(os::forceDirectories("..\\local\\tensou1.txt\\x")) << "a file is in the way";
}

}  // namespace
