#include "os/computer_name.h"

#include <gtest/gtest.h>
#include <ostream>

#include <QSysInfo>

namespace {

struct NameRow {
    const char* name;
    QString host;
    QString computer;
};
void PrintTo(const NameRow& row, std::ostream* os) { *os << row.name; }

class ComputerName : public ::testing::TestWithParam<NameRow> {};
TEST_P(ComputerName, IsTheShortHostNameUpperCased) {
    EXPECT_EQ(os::computerNameOf(GetParam().host), GetParam().computer);
}
INSTANTIATE_TEST_SUITE_P(Hosts, ComputerName,
                         ::testing::Values(NameRow{"domain_dropped", "ws-01.example.lan", "WS-01"},
                                           NameRow{"cut_to_15", "abcdefghijklmnopqrst", "ABCDEFGHIJKLMNO"},
                                           NameRow{"cut_after_domain_drop", "a234567890123456.lan",
                                                   "A23456789012345"},
                                           NameRow{"plain", "Host", "HOST"}, NameRow{"empty", "", ""},
                                           NameRow{"non_ascii_kept", "ｗｓ１.lan", "ｗｓ１"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComputerName, ComesFromThisMachinesHostName) {
    EXPECT_EQ(os::computerName(), os::computerNameOf(QSysInfo::machineHostName()));
}

}  // namespace
