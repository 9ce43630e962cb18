#pragma once

#include <QString>

// File work on the program's names: every name passes os::Path::resolve first.
namespace os {

bool fileExists(const QString& name);  // a file (not a folder)
bool directoryExists(const QString& name);
// True when the file is gone, or was never there; false when it could not be removed.
bool deleteFile(const QString& name);
// Deletes the files of a folder whose names match the last component ("..\LOCAL\TENSOU*": "*" any run,
// "?" one character, ASCII letters without case). True when none is left.
bool deleteMatching(const QString& pattern);
// Copies a file whole (the target is replaced at once or not at all); false when the source is missing,
// the target exists and overwrite is false, or the copy fails.
bool copyFile(const QString& from, const QString& to, bool overwrite);
// Creates the folder and any missing parents; true when it exists afterwards.
bool forceDirectories(const QString& name);
// The size in bytes, -1 when there is no such file.
qint64 fileSize(const QString& name);

}  // namespace os
