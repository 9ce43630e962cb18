#include "os/path.h"

#include <algorithm>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include "os/ascii.h"

namespace os {
namespace {

bool exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// The entry of `dir` spelled like `name` but for ASCII case, or "" when there is none.
QString findEntry(const QString& dir, const QString& name) {
    QStringList entries =
        QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList matches;
    for (const QString& e : entries)
        if (equalsIgnoringAsciiCase(e, name)) matches.append(e);
    if (matches.isEmpty()) return {};
    std::sort(matches.begin(), matches.end(),
              [](const QString& a, const QString& b) { return QFile::encodeName(a) < QFile::encodeName(b); });
    if (matches.size() > 1)
        qWarning().noquote() << "Several entries in" << (dir.isEmpty() ? QStringLiteral(".") : dir) << "match"
                             << name << "- using" << matches.first();
    return matches.first();
}

}  // namespace

bool Path::isServerName(const QString& name) {
    // "host:path" or "host/port:path"; a one-letter prefix is a drive letter, not a host.
    qsizetype colon = name.indexOf(u':');
    if (colon < 2) return false;
    QString prefix = name.left(colon);
    if (prefix.contains(u'\\')) return false;
    qsizetype slash = prefix.indexOf(u'/');
    return slash < 0 || (slash >= 2 && slash < prefix.size() - 1 && prefix.indexOf(u'/', slash + 1) < 0);
}

QString Path::resolve(const QString& name) {
    if (isServerName(name)) return name;
    QString path = name;
    path.replace(u'\\', u'/');
    const bool absolute = path.startsWith(u'/');
    const bool trailing = path.size() > 1 && path.endsWith(u'/');
    QString out = absolute ? QStringLiteral("/") : QString();
    bool found = true;  // every component so far exists
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (!out.isEmpty() && !out.endsWith(u'/')) out += u'/';
        QString spelled = part;
        if (found && part != QLatin1String(".") && part != QLatin1String("..")) {
            if (!exists(out + part)) {
                spelled = findEntry(out, part);
                if (spelled.isEmpty()) {
                    spelled = part;
                    found = false;
                }
            }
        }
        out += spelled;
    }
    if (trailing && !out.endsWith(u'/')) out += u'/';
    return out;
}

QString currentDir() { return QDir::currentPath(); }

bool setCurrentDir(const QString& dir) { return QDir::setCurrent(Path::resolve(dir)); }

QString programDir() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString programKey() {
    QString name = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0) name.truncate(dot);
    return name.toUpper();
}

}  // namespace os
