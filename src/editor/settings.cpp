#include "editor/settings.h"

#include "os/settings_file.h"

ProgramSettings readSettings(const os::SettingsFile& file) {
    ProgramSettings s;
    s.databaseUser = file.value("database", "user", s.databaseUser);
    s.databasePassword = file.value("database", "password", s.databasePassword);
    s.sharedDatabase = file.value("database", "shared", s.sharedDatabase);
    s.secondRemoteDatabase = file.value("database", "second_remote", s.secondRemoteDatabase);
    s.handOffKeyWord = file.value("handoff", "keyword", s.handOffKeyWord);
    for (const QString& program : siblingProgramFiles()) {
        const QString command = file.value("programs", program, QString());
        if (!command.isEmpty()) s.siblingCommands.insert(program, command);
    }
    s.videoManualAddress = file.value("help", "video_manual", s.videoManualAddress);
    s.gbakProgram = file.value("tools", "gbak", s.gbakProgram);
    return s;
}

const QStringList& siblingProgramFiles() {
    static const QStringList files = {"RQ_01_VIEW.exe",   "RQ_02_CARE.exe",  "RQ_03_CLIENT.exe",
                                      "RQ_04_VENDOR.exe", "RQ_05_STAFF.exe", "RQ_06_STOCK.exe",
                                      "RQ_07_SHEET.exe",  "RQ_08_TIDY.exe",  "RQ_09_UPLD.exe",
                                      "RQ_HELPDESK.exe",  "RQ_REMOTE.exe",   "RQ_SAFEKEEP.exe"};
    return files;
}
