#include "os/files.h"

#include <exception>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "os/ascii.h"
#include "os/atomic_file.h"
#include "os/path.h"

namespace os {
namespace {

bool wildcardMatch(const QString& pattern, qsizetype p, const QString& name, qsizetype n) {
    while (p < pattern.size()) {
        char16_t c = pattern[p].unicode();
        if (c == '*') {
            for (qsizetype k = n; k <= name.size(); ++k)
                if (wildcardMatch(pattern, p + 1, name, k)) return true;
            return false;
        }
        if (n >= name.size()) return false;
        if (c != '?' && foldAscii(c) != foldAscii(name[n].unicode())) return false;
        ++p;
        ++n;
    }
    return n == name.size();
}

bool isFileEntry(const QFileInfo& info) { return info.isSymLink() || (info.exists() && !info.isDir()); }

}  // namespace

bool fileExists(const QString& name) { return QFileInfo(Path::resolve(name)).isFile(); }

bool directoryExists(const QString& name) { return QFileInfo(Path::resolve(name)).isDir(); }

bool deleteFile(const QString& name) {
    QFileInfo info(Path::resolve(name));
    if (!isFileEntry(info)) return !info.exists();
    return QFile::remove(info.filePath());
}

bool deleteMatching(const QString& pattern) {
    QString resolved = Path::resolve(pattern);
    qsizetype slash = resolved.lastIndexOf(u'/');
    QString folder =
        slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : resolved.left(slash));
    QString mask = resolved.mid(slash + 1);
    bool allGone = true;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries)
        if (wildcardMatch(mask, 0, e.fileName(), 0) && !QFile::remove(e.filePath())) allGone = false;
    return allGone;
}

bool copyFile(const QString& from, const QString& to, bool overwrite) {
    QFile in(Path::resolve(from));
    QString target = Path::resolve(to);
    struct stat st;
    if (::stat(QFile::encodeName(in.fileName()).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (QFileInfo(target).isDir() || (!overwrite && QFileInfo::exists(target))) return false;
    if (!in.open(QIODevice::ReadOnly)) return false;
    try {
        AtomicFile out(target, st.st_mode & 0777);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (;;) {
            qint64 n = in.read(chunk.data(), chunk.size());
            if (n < 0) return false;
            if (n == 0) break;
            out.write(chunk.constData(), n);
        }
        out.commit();
    } catch (const std::exception&) {
        return false;  // the target is left as it was; the caller reports the false
    }
    return true;
}

bool forceDirectories(const QString& name) {
    QString resolved = Path::resolve(name);
    return QDir().mkpath(resolved) && QFileInfo(resolved).isDir();
}

qint64 fileSize(const QString& name) {
    QFileInfo info(Path::resolve(name));
    return info.isFile() ? info.size() : -1;
}

}  // namespace os
