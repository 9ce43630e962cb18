#pragma once

#include <functional>

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

// Starting other programs: by absolute path, never through a shell or the search path.
class QUrl;

namespace os {

enum class StartResult { Started, Missing, NotExecutable, Failed };

// A program name: relative names are taken in the program folder; then resolved like every file name.
QString programPath(const QString& program);
// A configured command split into words at blanks, double quotes grouping (and removed); nothing else is
// special: no expansion, no ";", "|" or "$".
QStringList splitCommand(const QString& command);

// Starts a program detached, working folder the program folder. `ref` names the program file itself, or is a
// command whose first word is the program.
StartResult startProgram(const QString& ref);
StartResult startProgram(const QString& program, const QStringList& args);

struct RunResult {
    StartResult start = StartResult::Failed;
    bool timedOut = false;  // it was killed
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;  // standard output and error together
    bool succeeded() const { return start == StartResult::Started && !timedOut && !crashed && exitCode == 0; }
};
// Runs a tool in the current folder and waits at most timeoutMs for it.
RunResult runAndWait(const QString& program, const QStringList& args, int timeoutMs);

// A program this process started and may ask to close (the print program). Its finished child is reaped on
// the next call; a running one is left alone when the handle goes.
class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    StartResult start(const QString& ref);
    StartResult start(const QString& program, const QStringList& args);
    bool isRunning();
    // Sends SIGTERM when the child is still running; returns at once.
    void requestClose();
    pid_t pid() const { return pid_; }
    // The close requests sent to the child started last.
    int closeRequests() const { return closeRequests_; }

  private:
    pid_t pid_ = 0;
    int closeRequests_ = 0;
};

// Through the desktop's opener; false when there is none, the file is missing, or the opener fails.
bool openDocument(const QString& path);
bool openUrl(const QString& url);

// What hands a document or address to the desktop (QDesktopServices by default); tests install their own,
// so nothing reaches the real desktop. Returns the opener installed before.
using DesktopOpener = std::function<bool(const QUrl& url)>;
DesktopOpener setDesktopOpener(DesktopOpener opener);

}  // namespace os
