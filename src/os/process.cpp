#include "os/process.h"

#include <cerrno>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include "os/path.h"

extern char** environ;

namespace os {
namespace {

StartResult check(const QString& path) {
    QFileInfo info(path);
    if (!info.exists()) return StartResult::Missing;
    if (!info.isFile() || ::access(QFile::encodeName(path).constData(), X_OK) != 0)
        return StartResult::NotExecutable;
    return StartResult::Started;
}

// The program and its arguments of a reference: the whole text when it names a file, else its words.
bool splitReference(const QString& ref, QString& program, QStringList& args) {
    if (ref.trimmed().isEmpty()) return false;
    if (QFileInfo::exists(programPath(ref))) {
        program = ref;
        args.clear();
        return true;
    }
    QStringList words = splitCommand(ref);
    if (words.isEmpty()) return false;
    program = words.takeFirst();
    args = words;
    return true;
}

}  // namespace

QString programPath(const QString& program) {
    QString p = program;
    p.replace(u'\\', u'/');
    if (!p.startsWith(u'/')) p = programDir() + u'/' + p;
    return Path::resolve(p);
}

QStringList splitCommand(const QString& command) {
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    for (QChar c : command) {
        if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == u' ' || c == u'\t')) {
            if (inWord) words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.append(word);
    return words;
}

StartResult startProgram(const QString& ref) {
    QString program;
    QStringList args;
    if (!splitReference(ref, program, args)) return StartResult::Missing;
    return startProgram(program, args);
}

StartResult startProgram(const QString& program, const QStringList& args) {
    QString path = programPath(program);
    StartResult r = check(path);
    if (r != StartResult::Started) return r;
    return QProcess::startDetached(path, args, programDir()) ? StartResult::Started : StartResult::Failed;
}

RunResult runAndWait(const QString& program, const QStringList& args, int timeoutMs) {
    RunResult result;
    QString path = programPath(program);
    result.start = check(path);
    if (result.start != StartResult::Started) return result;
    QDeadlineTimer deadline(timeoutMs);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(path, args);
    if (!p.waitForStarted(static_cast<int>(deadline.remainingTime()))) {
        result.start = StartResult::Failed;
        return result;
    }
    if (!p.waitForFinished(static_cast<int>(deadline.remainingTime()))) {
        p.kill();
        p.waitForFinished(-1);
        result.timedOut = true;
    }
    result.output = p.readAll();
    result.crashed = !result.timedOut && p.exitStatus() == QProcess::CrashExit;
    if (!result.timedOut && !result.crashed) result.exitCode = p.exitCode();
    return result;
}

ChildProcess::~ChildProcess() { isRunning(); }

StartResult ChildProcess::start(const QString& ref) {
    QString program;
    QStringList args;
    if (!splitReference(ref, program, args)) return StartResult::Missing;
    return start(program, args);
}

StartResult ChildProcess::start(const QString& program, const QStringList& args) {
    isRunning();  // reap an earlier child that has finished
    QString path = programPath(program);
    StartResult r = check(path);
    if (r != StartResult::Started) return r;

    std::vector<QByteArray> words{QFile::encodeName(path)};
    for (const QString& a : args) words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    QByteArray dir = QFile::encodeName(programDir());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int err = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return StartResult::Failed;
    pid_ = pid;
    closeRequests_ = 0;
    return StartResult::Started;
}

bool ChildProcess::isRunning() {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    pid_ = 0;  // reaped, or no longer ours
    return false;
}

void ChildProcess::requestClose() {
    // While unreaped, the id cannot pass to another process: the signal reaches our child or nobody.
    if (isRunning() && ::kill(pid_, SIGTERM) == 0) ++closeRequests_;
}

namespace {

DesktopOpener& desktopOpener() {
    static DesktopOpener opener = [](const QUrl& url) {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QDesktopServices::openUrl(url);
    };
    return opener;
}

}  // namespace

DesktopOpener setDesktopOpener(DesktopOpener opener) {
    std::swap(opener, desktopOpener());
    return opener;
}

bool openDocument(const QString& path) {
    QString resolved = Path::resolve(path);
    if (!QFileInfo(resolved).isFile()) return false;
    return desktopOpener()(QUrl::fromLocalFile(QFileInfo(resolved).absoluteFilePath()));
}

bool openUrl(const QString& url) {
    QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty()) return false;
    return desktopOpener()(u);
}

}  // namespace os
