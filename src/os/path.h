#pragma once

#include <QString>

namespace os {

// Program-style relative names ("..\LOCAL\X") resolved against the current folder, each existing
// component matched case-insensitively (ASCII folding); components that do not exist keep the caller's
// spelling.
class Path {
public:
    static QString resolve(const QString& name);
};

QString currentDir();
bool setCurrentDir(const QString& dir);
QString programDir();
QString programKey();

}  // namespace os
