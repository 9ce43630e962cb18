#include "db/icu_lookup.h"

#include <dlfcn.h>
#include <link.h>

namespace db {

namespace {

constexpr std::string_view kIcuNames[] = {"libicuuc.so.", "libicui18n.so."};

std::string_view baseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int findLoadedIcu(dl_phdr_info* info, size_t, void* out) {
    const std::string_view name = baseName(info->dlpi_name ? info->dlpi_name : "");
    if (!name.starts_with(kIcuNames[0])) return 0;
    std::string_view suffix = name.substr(kIcuNames[0].size());
    suffix = suffix.substr(0, suffix.find('.'));  // "72.1" as loaded by its full name
    *static_cast<std::string*>(out) = std::string(suffix);
    return 1;
}

}  // namespace

std::string loadedIcuSuffix() {
    std::string suffix;
    dl_iterate_phdr(findLoadedIcu, &suffix);
    return suffix;
}

bool skipsIcuName(std::string_view name, std::string_view loadedSuffix) {
    if (loadedSuffix.empty() || name.find('/') != std::string_view::npos) return false;
    for (std::string_view prefix : kIcuNames) {
        if (!name.starts_with(prefix)) continue;
        const std::string_view suffix = name.substr(prefix.size());
        if (suffix == loadedSuffix) return false;
        return !(suffix.starts_with(loadedSuffix) && suffix.substr(loadedSuffix.size()).starts_with('.'));
    }
    return false;
}

}  // namespace db

// Every dlopen of the process comes here (the executable's definition comes first in the lookup, and the
// link exports it for the libraries). Only the engine's ICU misses are answered here; dlerror() is not set
// for them, which the engine's loader does not read.
extern "C" void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (file && db::skipsIcuName(file, db::loadedIcuSuffix())) return nullptr;
    return next(file, mode);
}
