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
