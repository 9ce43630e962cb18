#include "common/file_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace {

// A work area with "exe" as the current folder; the previous folder comes back afterwards.
class FileHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(area_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir(area_.path()).mkdir("exe"));
        ASSERT_TRUE(QDir::setCurrent(area_.filePath("exe")));
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    void write(const QString& name, const QByteArray& bytes) {
        QFile f(area_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool isDir(const QString& name) const { return QFileInfo(area_.filePath(name)).isDir(); }
    static QString chain(int levels) {
        QString p = "..";
        for (int i = 1; i <= levels; ++i) p += "\\L" + QString::number(i);
        return p;
    }

    QTemporaryDir area_;
    QString previous_;
};

TEST_F(FileHelpersTest, FileSizeOfCountsBytesAndGivesZeroForEmptyOrMissing) {
    write("exe/対面モード.txt", "1\r\n");
    write("exe/EMPTY.TXT", "");
    EXPECT_EQ(FileSizeOf("対面モード.txt"), 3);
    EXPECT_EQ(FileSizeOf("empty.txt"), 0);
    EXPECT_EQ(FileSizeOf("missing.txt"), 0);
    EXPECT_EQ(FileSizeOf("..\\exe\\対面モード.txt"), 3);
}

TEST_F(FileHelpersTest, ForceFolderCreatesMissingParentsOnce) {
    EXPECT_EQ(ForceFolder("..\\LOCAL\\mitumori"), 0);
    EXPECT_TRUE(isDir("LOCAL/mitumori"));
    EXPECT_EQ(ForceFolder("..\\LOCAL\\mitumori"), 1);
    EXPECT_EQ(ForceFolder("..\\local\\work\\"), 0);  // the existing "LOCAL" is found whatever its case
    EXPECT_TRUE(isDir("LOCAL/work"));
    EXPECT_FALSE(isDir("local"));
}

TEST_F(FileHelpersTest, ForceFolderReachesElevenMissingLevelsButNotTwelve) {
    EXPECT_EQ(ForceFolder(chain(12)), 1);
    EXPECT_FALSE(isDir("L1"));
    EXPECT_EQ(ForceFolder(chain(11)), 0);
    EXPECT_TRUE(isDir(chain(11).mid(3).replace('\\', '/')));
}

TEST_F(FileHelpersTest, ChangeDriveAndFolderWithOrWithoutTrailingSeparator) {
    ASSERT_TRUE(QDir(area_.path()).mkdir("LOCAL"));
    const QString local = QFileInfo(area_.filePath("LOCAL")).canonicalFilePath();
    EXPECT_EQ(ChangeDriveAndFolder("..\\local"), 0);
    EXPECT_EQ(QDir::current().canonicalPath(), local);
    ASSERT_TRUE(QDir::setCurrent(area_.filePath("exe")));
    EXPECT_EQ(ChangeDriveAndFolder("..\\LOCAL\\"), 0);
    EXPECT_EQ(QDir::current().canonicalPath(), local);
    EXPECT_EQ(ChangeDriveAndFolder("..\\MISSING"), -1);
    EXPECT_EQ(QDir::current().canonicalPath(), local);
}

}  // namespace
