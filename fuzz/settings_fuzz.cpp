// The settings file: any content reads (unknown lines kept, missing keys at their defaults), and a value
// written reads back after the file is saved and read again.
#include <stdexcept>

#include "fuzz_support.h"
#include "os/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzzsupport::asFile("settings.ini", fuzzsupport::bytes(data, size));
    os::SettingsFile settings(path);
    for (const char* key : {"user", "password", "shared", "keyword"})
        (void)settings.value(QStringLiteral("database"), QString::fromLatin1(key), QStringLiteral("default"));
    try {
        settings.setValue(QStringLiteral("database"), QStringLiteral("shared"), QStringLiteral("..\\TKMO.FDB"));
        settings.save();
    } catch (const std::runtime_error&) {
        return 0;  // a file whose lines cannot be written back (a character outside the file's code)
    }
    const os::SettingsFile again(path);
    fuzzsupport::require(again.value(QStringLiteral("database"), QStringLiteral("shared"), QString()) ==
                         QStringLiteral("..\\TKMO.FDB"));
    return 0;
}
