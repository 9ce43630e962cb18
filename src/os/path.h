#pragma once

#include <QString>

namespace os {

// Program-style relative names ("..\LOCAL\X") resolved against the current folder, each existing
// component matched case-insensitively (ASCII folding); components that do not exist keep the caller's
// spelling. A server database name ("host:/path", "host/port:path") is returned unchanged.
class Path {
  public:
    static QString resolve(const QString& name);
    // True for "host:path" and "host/port:path": names only the database layer reads.
    static bool isServerName(const QString& name);
};

QString currentDir();
bool setCurrentDir(const QString& dir);  // resolves dir first
QString programDir();                    // the executable's folder
QString programKey();                    // the executable's file name without its last extension, upper-cased

}  // namespace os
