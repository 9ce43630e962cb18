#include "os/path.h"

#include <gtest/gtest.h>
#include <ostream>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "os_test_support.h"

namespace {

// A work area in a temporary folder: exe/ (the current folder) with DBGRIDA.FRM, x.csv and X.CSV, and LOCAL/.
class WorkArea : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath("exe"));
        ASSERT_TRUE(QDir(root_.path()).mkpath("LOCAL"));
        for (const char* f : {"exe/DBGRIDA.FRM", "exe/x.csv", "exe/X.CSV", "LOCAL/WORK.FDB"})
            ostest::writeFile(root_.filePath(f), "x");
        saved_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(root_.filePath("exe")));
    }
    void TearDown() override { QDir::setCurrent(saved_); }

    QTemporaryDir root_;
    QString saved_;
};

struct ResolveRow {
    const char* name;
    QString input;
    QString resolved;
};
void PrintTo(const ResolveRow& row, std::ostream* os) { *os << row.name; }

class Resolve : public WorkArea, public ::testing::WithParamInterface<ResolveRow> {};
TEST_P(Resolve, MatchesExistingEntriesIgnoringAsciiCase) {
    EXPECT_EQ(os::Path::resolve(GetParam().input), GetParam().resolved);
}
INSTANTIATE_TEST_SUITE_P(
    Names, Resolve,
    ::testing::Values(ResolveRow{"folder_in_other_case", "..\\local\\WORK.fdb", "../LOCAL/WORK.FDB"},
                      ResolveRow{"missing_file_keeps_spelling", "..\\local\\New.fdb", "../LOCAL/New.fdb"},
                      ResolveRow{"file_in_other_case", "DbgridA.frm", "DBGRIDA.FRM"},
                      ResolveRow{"dot_is_kept", ".\\dbgrida.frm", "./DBGRIDA.FRM"},
                      ResolveRow{"exact_spelling_wins", "x.csv", "x.csv"},
                      ResolveRow{"first_in_byte_order_when_no_exact", "X.csv", "X.CSV"},
                      ResolveRow{"new_folders_keep_spelling", "new\\Sub\\F.TXT", "new/Sub/F.TXT"},
                      ResolveRow{"trailing_separator_is_kept", "..\\local\\", "../LOCAL/"},
                      ResolveRow{"server_name_untouched", "host:/p/SHARED.FDB", "host:/p/SHARED.FDB"},
                      ResolveRow{"server_with_port_untouched", "host/3051:C:\\DB\\X.FDB",
                                 "host/3051:C:\\DB\\X.FDB"},
                      ResolveRow{"drive_letter_is_no_server", "C:\\dbgrida.frm", "C:/dbgrida.frm"},
                      ResolveRow{"non_ascii_must_match_exactly", "ＤＢＧＲＩＤＡ.FRM", "ＤＢＧＲＩＤＡ.FRM"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkArea, AbsoluteNamesResolveFromTheRoot) {
    QString root = QDir(root_.path()).canonicalPath();
    EXPECT_EQ(os::Path::resolve(root + "\\local\\work.fdb"), root + "/LOCAL/WORK.FDB");
}

TEST_F(WorkArea, RelativeNamesFollowTheCurrentFolder) {
    ASSERT_TRUE(os::setCurrentDir("..\\local"));
    EXPECT_EQ(os::currentDir(), QDir(root_.filePath("LOCAL")).canonicalPath());
    EXPECT_EQ(os::Path::resolve("work.fdb"), "WORK.FDB");
    EXPECT_FALSE(os::setCurrentDir("..\\missing"));
    EXPECT_EQ(os::currentDir(), QDir(root_.filePath("LOCAL")).canonicalPath());
}

struct ServerNameRow {
    const char* name;
    const char* databaseName;
    const char* server;  // nullptr: a local path
    const char* path;
};
void PrintTo(const ServerNameRow& r, std::ostream* os) { *os << r.name; }

class ServerNames : public ::testing::TestWithParam<ServerNameRow> {};
TEST_P(ServerNames, SplitIntoServerAndPathOrStayLocal) {
    QString server, path;
    const ServerNameRow& row = GetParam();
    ASSERT_EQ(os::Path::isServerName(row.databaseName, &server, &path), row.server != nullptr);
    if (!row.server) return;
    EXPECT_EQ(server, row.server);
    EXPECT_EQ(path, row.path);
}
INSTANTIATE_TEST_SUITE_P(
    Names, ServerNames,
    ::testing::Values(ServerNameRow{"host_and_absolute_path", "server01:/data/TKMO.FDB", "server01", "/data/TKMO.FDB"},
                      ServerNameRow{"host_port_and_path", "server01/3051:/data/TKMO.FDB", "server01/3051",
                                    "/data/TKMO.FDB"},
                      ServerNameRow{"loopback_with_windows_path", "localhost:C:\\DB\\TKMO.FDB", "localhost",
                                    "C:\\DB\\TKMO.FDB"},
                      ServerNameRow{"ipv6_loopback", "[::1]:/data/TKMO.FDB", "[::1]", "/data/TKMO.FDB"},
                      ServerNameRow{"ipv6_with_port", "[::1]/3051:/data/TKMO.FDB", "[::1]/3051", "/data/TKMO.FDB"},
                      ServerNameRow{"drive_letter_path", "C:\\DB\\TKMO.FDB", nullptr, nullptr},
                      ServerNameRow{"program_relative_path", "..\\TKMO.FDB", nullptr, nullptr},
                      ServerNameRow{"absolute_path", "/home/user/TKMO.FDB", nullptr, nullptr},
                      ServerNameRow{"folder_before_colon", "../data:x/TKMO.FDB", nullptr, nullptr},
                      ServerNameRow{"blank_in_host", "my host:/x.fdb", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyRow {
    const char* name;
    const char* path;
    const char* key;
};
void PrintTo(const KeyRow& r, std::ostream* os) { *os << r.name; }

class ProgramKeys : public ::testing::TestWithParam<KeyRow> {};
TEST_P(ProgramKeys, AreTheFileNameWithoutItsLastExtensionInCapitals) {
    EXPECT_EQ(os::programKeyOf(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().key));
}
INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramKeys,
    ::testing::Values(KeyRow{"two_extensions_keep_the_first", "/opt/tools/exe/Estimate.old.exe", "ESTIMATE.OLD"},
                      KeyRow{"no_extension", "/home/u/area/exe/takumo", "TAKUMO"},
                      KeyRow{"full_width_letters_stay", "/x/ｔａｋｕｍｏ.exe", "ｔａｋｕｍｏ"},
                      KeyRow{"digits_and_underscores", "/x/vexo_2021.bin", "VEXO_2021"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramDir, NamesTheRunningExecutable) {
    // This binary is os_tests: its key is its upper-cased name.
    EXPECT_EQ(os::programKey(), "OS_TESTS");
    EXPECT_TRUE(QFileInfo(os::programDir() + "/os_tests").isExecutable());
}

}  // namespace
