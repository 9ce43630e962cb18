#pragma once

#include <QString>
#include <QStringList>

namespace os {

// Zip archives of one file each (backup and transfer archives), through libzip. Errors throw
// std::runtime_error naming the archive.
class Zip {
  public:
    // Writes `archive` holding `file` as one deflate entry named by the file's name. The archive appears
    // whole under its name, replacing an older one, or not at all.
    static void create(const QString& archive, const QString& file);
    static QStringList entries(const QString& archive);
    // Writes the entry named `entry` (exact spelling first, else ASCII letters without case) into `folder`
    // under the entry's file name, replacing a file of that name whole; returns the path written. A missing
    // entry throws.
    static QString extract(const QString& archive, const QString& entry, const QString& folder);
};

}  // namespace os
