#include "app/settings.h"

#include "os/settings_file.h"

ProgramSettings readSettings(const os::SettingsFile& file) {
    ProgramSettings s;
    s.databaseUser = file.value("database", "user", s.databaseUser);
    s.databasePassword = file.value("database", "password", s.databasePassword);
    s.sharedDatabase = file.value("database", "shared", s.sharedDatabase);
    s.handOffKeyWord = file.value("handoff", "keyword", s.handOffKeyWord);
    return s;
}
