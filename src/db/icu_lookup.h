#pragma once

#include <string>
#include <string_view>

namespace db {

// The embedded engine finds its ICU library by loading "libicuuc.so.<v>" for every version from 4.0 to
// 79.19, three name forms each, until one loads; each miss walks every library folder. The program already
// holds the installed ICU (Qt links it), so dlopen, defined in icu_lookup.cpp for the whole process,
// answers a name of another ICU version as missing at once and passes every other name on. The file uses
// the C and C++ libraries alone (library takumo_icu_lookup), so a program without the rest of the layer,
// such as the bare-engine baselines, can take the same lookup.

// The version suffix ("72") of the libicuuc this process has loaded; empty when it has none.
std::string loadedIcuSuffix();
// Whether dlopen answers `name` as missing without a search: a bare libicuuc or libicui18n name whose
// version is not `loadedSuffix` (never while no ICU is loaded).
bool skipsIcuName(std::string_view name, std::string_view loadedSuffix);

}  // namespace db
