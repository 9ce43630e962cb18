#pragma once

#include <string>
#include <string_view>

namespace db {

// One-time set-up of the client library before the first call into it. Embedded files stay in the
// engine's default server mode: one process per database file.
class Environment {
  public:
    static void ensure();
    // "3.0.11" style version of the client library.
    static int clientMajorVersion();
};

// The embedded engine finds its ICU library by loading "libicuuc.so.<v>" for every version from 4.0 to
// 79.19, three name forms each, until one loads; each miss walks every library folder. The program already
// holds the installed ICU (Qt links it), so dlopen, defined in environment.cpp for the whole process,
// answers a name of another ICU version as missing at once and passes every other name on.

// The version suffix ("72") of the libicuuc this process has loaded; empty when it has none.
std::string loadedIcuSuffix();
// Whether dlopen answers `name` as missing without a search: a bare libicuuc or libicui18n name whose
// version is not `loadedSuffix` (never while no ICU is loaded).
bool skipsIcuName(std::string_view name, std::string_view loadedSuffix);

}  // namespace db
