#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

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
    // Commands of the sibling programs by file name ("RQ_SAFEKEEP.exe"); a program without one is that file
    // of the program folder.
    QMap<QString, QString> siblingCommands;
    // The web page of the video manuals; none is built in.
    QString videoManualAddress;
    // The second estimate database of the one user firm that keeps it on a remote server
    // ("host:/path/TAKUMO2.FDB"); none is built in, and without it that firm reads the ordinary one.
    QString secondRemoteDatabase;
    // Firebird's restore tool.
    QString gbakProgram = QStringLiteral("/usr/bin/gbak");
};

// The file names of the sibling programs, as the settings name their commands.
const QStringList& siblingProgramFiles();

inline constexpr const char* kSettingsFileName = "settings.ini";

ProgramSettings readSettings(const os::SettingsFile& file);

// The settings of this run, read by the entry before the forms are created.
inline ProgramSettings gSettings;
