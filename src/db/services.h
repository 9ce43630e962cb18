#pragma once

#include <QString>

namespace db {

class Database;

// Backup and restore through the engine's services manager, inside this process, so a database this
// process holds can be backed up. Names, user and password come from the Database object.
class Services {
  public:
    static void backup(const Database& db, const QString& backupPath);
    // The target database must not be attached by anyone; replace allows overwriting an existing file.
    static void restore(const QString& backupPath, const Database& db, bool replace);
};

}  // namespace db
