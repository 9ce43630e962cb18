#pragma once

#include <stdexcept>

#include <QString>
#include <QStringList>

namespace schema {

// What a setup run made; an empty list means the area was complete already.
struct SetupReport {
    QStringList created;
};

// A failure to set a work area up, with a message for the user.
class SetupError : public std::runtime_error {
  public:
    explicit SetupError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The file name of the shared database in a work area.
inline constexpr const char* kSharedDatabaseFile = "TKMO.FDB";

// Makes the work area's folders (exe, LOCAL, LOCAL/mitumori, BACK_UP) that are missing, and creates the
// shared database TKMO.FDB from schema.sql and demo.sql of sqlFolder when it does not exist. An existing
// folder or database is left alone. The database is built under a temporary name and renamed into place
// only when both scripts ran, so a failed run leaves no half-made database behind.
SetupReport setupWorkArea(const QString& area, const QString& sqlFolder);

// Creates a shared database at path from the scripts of sqlFolder (schema.sql, then demo.sql when
// withDemo). Fails when the file exists. The tests' prepared copies are made without forced writes.
void createSharedDatabase(const QString& path, const QString& sqlFolder, bool withDemo = true,
                          bool forcedWrites = true);

}  // namespace schema
