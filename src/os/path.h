#pragma once

#include <QString>

namespace os {

// Program-style relative names ("..\LOCAL\X") resolved against the current folder, each existing
// component matched case-insensitively (ASCII folding); components that do not exist keep the caller's
// spelling. A server database name ("host:/path", "host/port:path") is returned unchanged.
class Path {
  public:
    static QString resolve(const QString& name);
    // A server database name: "host:path" or "host/port:path", where the host is two or more letters,
    // digits, ".", "-" or "_" (or a bracketed IPv6 address, "[::1]:/path"). A one-letter prefix is a drive;
    // "..\x:y" and "/a/b:c" are local paths. The server part ("host" or "host/port") and the path on the
    // server go to `server` and `path`.
    static bool isServerName(const QString& name, QString* server = nullptr, QString* path = nullptr);
};

QString currentDir();
bool setCurrentDir(const QString& dir);  // resolves dir first
QString programDir();                    // the executable's folder
// The executable's file name without its last extension, ASCII letters upper-cased (other characters stay).
QString programKeyOf(const QString& programPath);
QString programKey();  // of the running executable

}  // namespace os
