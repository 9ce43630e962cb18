#include "app/handoff.h"

#include <optional>
#include <sys/types.h>

#include "editor/settings.h"
#include "os/atomic_file.h"
#include "os/cp932.h"
#include "os/path.h"

namespace {

// Replaces the file whole; with a mode, the new file gets exactly those permissions.
void writeLines(const QString& name, const QStringList& lines, std::optional<mode_t> mode = {}) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += text::Cp932::encode(line) + "\r\n";
    os::AtomicFile out(os::Path::resolve(name), mode);
    out.write(bytes);
    out.commit();
}

}  // namespace

QString unwritableHandOffSetting(const ProgramSettings& s) {
    struct Carried {
        const char* setting;
        const char* file;
        const QString& value;
        bool secret;
    };
    const Carried carried[] = {{"[database] shared", "NET.TXT", s.sharedDatabase, false},
                               {"[handoff] keyword", "USER.inf", s.handOffKeyWord, false},
                               {"[database] password", "USER.inf", s.databasePassword, true}};
    for (const Carried& c : carried) {
        const QString bad = text::Cp932::firstUnfit(c.value);
        if (bad.isEmpty()) continue;
        const QString code = QString::number(bad.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0');
        const QString character = c.secret ? QString() : QStringLiteral(u"「%1」（U+%2）").arg(bad, code);
        return QStringLiteral(
                   u"設定ファイル %1 の %2 に、Shift-JIS で書けない文字%3があります。この値は関連プログラム"
                   u"が読む %4 に Shift-JIS で書き込むため、Shift-JIS の文字だけで設定してください。")
            .arg(QLatin1String(kSettingsFileName), QLatin1String(c.setting), character,
                 QLatin1String(c.file));
    }
    return {};
}

QStringList netTxtLines(const ProgramSettings& s) { return {s.sharedDatabase}; }

QStringList userInfLines(const ProgramSettings& s) {
    return {QStringLiteral("USER_ID ='KOVAN'"),
            QStringLiteral("3"),
            QStringLiteral("3"),
            QStringLiteral("3"),
            QStringLiteral("3"),
            QStringLiteral("3"),
            s.handOffKeyWord,
            s.databasePassword.toUpper()};
}

void writeHandOffFiles(const ProgramSettings& s) {
    writeLines(QStringLiteral("NET.TXT"), netTxtLines(s));
    // It holds the password: nobody but the user may read it.
    writeLines(QStringLiteral("USER.inf"), userInfLines(s), 0600);
    for (const char* name : {"vexo_title.inf", "zorv_title.inf", "gama_title.inf"})
        writeLines(QString::fromLatin1(name), {kApplicationTitle});
}
