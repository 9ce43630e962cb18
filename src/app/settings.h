#pragma once

#include <QString>

namespace os {
class SettingsFile;
}

// The installation's settings, read from "settings.ini" in the program folder. They hold secrets: never log
// or show them.
struct ProgramSettings {
    QString databaseUser = QStringLiteral("sysdba");
    QString databasePassword = QStringLiteral("masterkey");
    // Eight upper-case letters that the sibling programs expect in "USER.inf"; none is built in.
    QString handOffKeyWord;
    // NET.TXT line 1: a file path, or "host:/path/TKMO.FDB" for a server.
    QString sharedDatabase = QStringLiteral("..\\TKMO.FDB");
};

inline constexpr const char* kSettingsFileName = "settings.ini";

ProgramSettings readSettings(const os::SettingsFile& file);

// The settings of this run, read by the entry before the forms are created.
inline ProgramSettings gSettings;
