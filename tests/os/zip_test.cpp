#include "os/zip.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "os_test_support.h"

namespace {

class Zips : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("out"));
        for (int i = 0; i < 50000; ++i) data_ += QByteArray::number(i * 7919 % 1000) + '\0';
        ostest::writeFile(path("TKMO.FDB"), data_);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QStringList names(const char* sub = "") const {
        return QDir(dir_.filePath(sub)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // An archive written by another program, with entries of the given raw names.
    void writeForeignZip(const QString& archive, const std::vector<QByteArray>& entries) {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        for (const QByteArray& name : entries) {
            zip_source_t* src = zip_source_buffer(z, "evil", 4, 0);
            ASSERT_GE(zip_file_add(z, name.constData(), src, ZIP_FL_ENC_RAW), 0) << zip_strerror(z);
        }
        ASSERT_EQ(zip_close(z), 0);
    }

    QTemporaryDir dir_;
    QByteArray data_;
};

TEST_F(Zips, OneDeflateEntryRoundTrips) {
    os::Zip::create(path("BACKUP.ZIP"), path("TKMO.FDB"));
    QByteArray zip = ostest::readFile(path("BACKUP.ZIP"));
    ASSERT_TRUE(zip.startsWith("PK\x03\x04"));
    EXPECT_EQ(static_cast<unsigned char>(zip[8]), 8) << "compression method deflate";
    EXPECT_LT(zip.size(), data_.size() / 2);
    EXPECT_EQ(os::Zip::entries(path("BACKUP.ZIP")), QStringList{"TKMO.FDB"});

    QString written = os::Zip::extract(path("BACKUP.ZIP"), "TKMO.FDB", path("out"));
    EXPECT_EQ(written, path("out/TKMO.FDB"));
    EXPECT_EQ(ostest::readFile(written), data_);
    EXPECT_EQ(names(), (QStringList{"BACKUP.ZIP", "TKMO.FDB"})) << "no temporary file is left";
    EXPECT_EQ(names("out"), QStringList{"TKMO.FDB"});
}

TEST_F(Zips, ExtractFindsTheEntryWithoutAsciiCaseAndReplacesTheFileWhole) {
    os::Zip::create(path("BACKUP.ZIP"), path("TKMO.FDB"));
    ostest::writeFile(path("out/TKMO.FDB"), "older and different");
    os::Zip::extract(path("backup.zip"), "tkmo.fdb", path("OUT"));
    EXPECT_EQ(ostest::readFile(path("out/TKMO.FDB")), data_);
}

TEST_F(Zips, MissingEntryRaisesAndWritesNothing) {
    os::Zip::create(path("BACKUP.ZIP"), path("TKMO.FDB"));
    try {
        os::Zip::extract(path("BACKUP.ZIP"), "OTHER.FDB", path("out"));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("OTHER.FDB"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(names("out").isEmpty());
}

TEST_F(Zips, FailedCreateLeavesTheOlderArchive) {
    os::Zip::create(path("BACKUP.ZIP"), path("TKMO.FDB"));
    QByteArray before = ostest::readFile(path("BACKUP.ZIP"));
    EXPECT_THROW(os::Zip::create(path("BACKUP.ZIP"), path("MISSING.FDB")), std::runtime_error);
    EXPECT_EQ(ostest::readFile(path("BACKUP.ZIP")), before);
    EXPECT_EQ(names(), (QStringList{"BACKUP.ZIP", "TKMO.FDB"}));
}

TEST_F(Zips, ABrokenArchiveIsAClearError) {
    ostest::writeFile(path("BROKEN.ZIP"), "this is no zip archive");
    try {
        os::Zip::entries(path("BROKEN.ZIP"));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("BROKEN.ZIP"), std::string::npos) << e.what();
    }
    EXPECT_THROW(os::Zip::entries(path("NONE.ZIP")), std::runtime_error);
}

TEST_F(Zips, ForeignEntryNamesAreDecodedAndCannotLeaveTheFolder) {
    writeForeignZip(path("FOREIGN.ZIP"), {"\x95\x5C.txt", "../../escape.txt"});
    EXPECT_EQ(os::Zip::entries(path("FOREIGN.ZIP")), (QStringList{"表.txt", "../../escape.txt"}));
    EXPECT_EQ(os::Zip::extract(path("FOREIGN.ZIP"), "表.txt", path("out")), path("out/表.txt"));
    EXPECT_EQ(os::Zip::extract(path("FOREIGN.ZIP"), "../../escape.txt", path("out")), path("out/escape.txt"));
    EXPECT_EQ(names("out"), (QStringList{"escape.txt", "表.txt"}));
    EXPECT_FALSE(QFile::exists(QDir(dir_.path()).absoluteFilePath("../escape.txt")));
}

}  // namespace
