#include "os/path.h"

#include <algorithm>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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

bool Path::isServerName(const QString& name, QString* server, QString* path) {
    // One per thread: a shared expression is documented as reentrant only.
    static thread_local const QRegularExpression re(
        QStringLiteral("^([A-Za-z0-9][A-Za-z0-9._-]+|\\[[0-9A-Fa-f:.]+\\])(/[A-Za-z0-9_-]+)?:"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch()) return false;
    if (server) *server = name.left(m.capturedLength() - 1);
    if (path) *path = name.mid(m.capturedLength());
    return true;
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

QString programKeyOf(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0) name.truncate(dot);
    for (QChar& c : name)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return name;
}

QString programKey() { return programKeyOf(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))); }

}  // namespace os
