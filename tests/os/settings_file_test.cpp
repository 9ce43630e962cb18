#include "os/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "os_test_support.h"

namespace {

class Settings : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const char* name = "TAKUMO.INI") const { return dir_.filePath(name); }
    mode_t mode(const QString& p) const {
        struct stat st;
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }

    QTemporaryDir dir_;
};

TEST_F(Settings, MissingFileGivesDefaultsAndAMessageNamingIt) {
    os::SettingsFile s(path());
    EXPECT_FALSE(s.loaded());
    EXPECT_TRUE(s.problem().contains(path())) << s.problem().toStdString();
    EXPECT_EQ(s.value("DB", "User", "sysdba"), "sysdba");
    EXPECT_FALSE(QFile::exists(path())) << "reading creates nothing";
}

TEST_F(Settings, UnreadableFileGivesDefaultsAndAMessageNamingIt) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("TAKUMO.INI"));
    os::SettingsFile s(path());
    EXPECT_FALSE(s.loaded());
    EXPECT_TRUE(s.problem().contains(path())) << s.problem().toStdString();
    EXPECT_EQ(s.value("DB", "Password", "masterkey"), "masterkey");
}

TEST_F(Settings, ReadsSectionsAndKeysWithoutAsciiCase) {
    ostest::writeFile(path(),
                      "; settings\r\n[DB]\r\nUser = admin \r\npassword=se=cret\r\n\r\n[Other]\r\nUser=x\r\n");
    os::SettingsFile s(path());
    EXPECT_TRUE(s.loaded());
    EXPECT_EQ(s.value("db", "USER", "sysdba"), "admin");
    EXPECT_EQ(s.value("DB", "Password", "masterkey"), "se=cret");
    EXPECT_EQ(s.value("DB", "Path", "..\\TKMO.FDB"), "..\\TKMO.FDB");
    EXPECT_EQ(s.value("Other", "user", ""), "x");
    EXPECT_EQ(s.value("Missing", "User", "d"), "d");
    EXPECT_TRUE(s.contains("DB", "user"));
    EXPECT_FALSE(s.contains("Other", "Password"));
}

TEST_F(Settings, ReadsAFileSavedInCp932) {
    ostest::writeFile(path(), "[Print]\nCommand=\x95\x5C.exe\n");
    EXPECT_EQ(os::SettingsFile(path()).value("Print", "Command", ""), "表.exe");
}

TEST_F(Settings, SaveIsOwnerOnlyAndKeepsCommentsAndOrder) {
    ostest::writeFile(path(), "; keep me\n[DB]\nUser=admin\n\n[Other]\nA=1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    os::SettingsFile s(path());
    s.setValue("db", "Password", "new secret");
    s.setValue("DB", "user", "sysdba");
    s.setValue("Video", "Url", "https://example.invalid/manual");
    s.save();
    EXPECT_EQ(mode(path()), 0600u);
    EXPECT_EQ(ostest::readFile(path()),
              QByteArray("; keep me\n[DB]\nUser=sysdba\nPassword=new secret\n\n[Other]\nA=1\n\n[Video]\n"
                         "Url=https://example.invalid/manual\n"));
    os::SettingsFile again(path());
    EXPECT_EQ(again.value("DB", "password", ""), "new secret");
    EXPECT_EQ(again.value("video", "url", ""), "https://example.invalid/manual");
}

TEST_F(Settings, NewFileIsCreatedOwnerOnly) {
    os::SettingsFile s(path());
    s.setValue("DB", "Password", "masterkey");
    s.save();
    EXPECT_EQ(mode(path()), 0600u);
    EXPECT_EQ(ostest::readFile(path()), QByteArray("[DB]\nPassword=masterkey\n"));
}

TEST_F(Settings, ErrorsNeverCarryTheValue) {
    os::SettingsFile s(path());
    try {
        s.setValue("DB", "Password", "top\nsecret");
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
    }
    s.setValue("DB", "Password", "topsecret");
    os::SettingsFile elsewhere(dir_.filePath("no/such/folder/TAKUMO.INI"));
    elsewhere.setValue("DB", "Password", "topsecret");
    try {
        elsewhere.save();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("TAKUMO.INI"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("topsecret"), std::string::npos) << e.what();
    }
}

}  // namespace
