#include "os/settings_file.h"

#include <stdexcept>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include "os/ascii.h"
#include "os/atomic_file.h"
#include "os/cp932.h"
#include "os/path.h"

namespace os {
namespace {

bool isComment(const QString& trimmed) {
    return trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// The section name of a "[name]" line, or a null string.
QString sectionOf(const QString& trimmed) {
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return {};
}

}  // namespace

SettingsFile::SettingsFile(const QString& path) : path_(Path::resolve(path)) {
    QFile f(path_);
    if (!QFileInfo::exists(path_)) {
        problem_ =
            QStringLiteral("The settings file \"%1\" was not found; built-in settings are used.").arg(path_);
        return;
    }
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        problem_ = QStringLiteral("The settings file \"%1\" cannot be read (%2); built-in settings are used.")
                       .arg(path_, f.errorString());
        return;
    }
    // Our own files are UTF-8; a file saved by a Windows editor is read as CP932.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = text::Cp932::decode(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    lines_ = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
}

qsizetype SettingsFile::find(const QString& section, const QString& key, qsizetype* sectionEnd) const {
    bool inSection = false;
    if (sectionEnd) *sectionEnd = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        QString t = lines_[i].trimmed();
        if (isComment(t)) continue;
        QString name = sectionOf(t);
        if (!name.isNull()) {
            inSection = equalsIgnoringAsciiCase(name, section);
            if (inSection && sectionEnd) *sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (sectionEnd) *sectionEnd = i + 1;
        qsizetype eq = t.indexOf(u'=');
        if (eq > 0 && equalsIgnoringAsciiCase(t.left(eq).trimmed(), key)) return i;
    }
    return -1;
}

QString SettingsFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
    qsizetype i = find(section, key);
    if (i < 0) return defaultValue;
    const QString& line = lines_[i];
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

bool SettingsFile::contains(const QString& section, const QString& key) const {
    return find(section, key) >= 0;
}

void SettingsFile::setValue(const QString& section, const QString& key, const QString& value) {
    if (value.contains(u'\n') || value.contains(u'\r'))
        throw std::invalid_argument("The setting " + key.toStdString() + " cannot hold a line break");
    QString line = key + u'=' + value;
    qsizetype end = -1;
    qsizetype i = find(section, key, &end);
    if (i >= 0) {
        lines_[i] =
            lines_[i].left(lines_[i].indexOf(u'=')).trimmed() + u'=' + value;  // keeps the key's spelling
    } else if (end >= 0) {
        lines_.insert(end, line);
    } else {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_.append(QString());
        lines_.append(u'[' + section + u']');
        lines_.append(line);
    }
}

void SettingsFile::save() const {
    QByteArray bytes;
    for (const QString& line : lines_) bytes += line.toUtf8() + '\n';
    AtomicFile out(path_, 0600);
    out.write(bytes);
    out.commit();
}

}  // namespace os
