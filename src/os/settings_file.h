#pragma once

#include <QString>
#include <QStringList>

namespace os {

// One INI file of the program's settings ("[section]" lines, "key=value" lines; sections and keys compare
// ASCII letters without case). It holds secrets: it is written owner-only (0600) and no value is ever
// logged or put in a message. Comments and the order of lines survive a save.
class SettingsFile {
  public:
    // A missing or unreadable file leaves every key at the caller's default; problem() then names the file.
    explicit SettingsFile(const QString& path);

    const QString& path() const { return path_; }
    bool loaded() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }

    QString value(const QString& section, const QString& key, const QString& defaultValue) const;
    bool contains(const QString& section, const QString& key) const;
    // A value holding a line break throws std::invalid_argument.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Replaces the file whole, mode 0600; throws std::runtime_error naming the file.
    void save() const;

  private:
    // Index of the key's line, or -1; *sectionEnd receives where a new key of the section would go (or -1
    // when the section is missing).
    qsizetype find(const QString& section, const QString& key, qsizetype* sectionEnd = nullptr) const;

    QString path_;
    QStringList lines_;
    QString problem_;
};

}  // namespace os
