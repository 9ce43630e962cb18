#include "os/process.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>
#include <signal.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "os/path.h"
#include "os_test_support.h"

namespace os {
void PrintTo(StartResult r, std::ostream* os) {
    const char* names[] = {"Started", "Missing", "NotExecutable", "Failed"};
    *os << names[static_cast<int>(r)];
}
}  // namespace os

namespace {

const QString kHelper = QStringLiteral(OS_TEST_HELPER);

// Waits up to ten seconds for a file to hold the wanted line.
bool waitForLine(const QString& file, const QByteArray& line) {
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly) && f.readAll().split('\n').contains(line)) return true;
        QThread::msleep(20);
    }
    return false;
}

struct SplitRow {
    const char* name;
    QString command;
    QStringList words;
};
void PrintTo(const SplitRow& row, std::ostream* os) { *os << row.name; }

class SplitCommand : public ::testing::TestWithParam<SplitRow> {};
TEST_P(SplitCommand, SplitsAtBlanksAndQuotesOnly) {
    EXPECT_EQ(os::splitCommand(GetParam().command), GetParam().words);
}
INSTANTIATE_TEST_SUITE_P(
    Commands, SplitCommand,
    ::testing::Values(SplitRow{"words", "prog a b", {"prog", "a", "b"}},
                      SplitRow{"repeated_blanks", "  prog \t a  ", {"prog", "a"}},
                      SplitRow{"quoted_blank", "\"/opt/my prog\" \"a b\"", {"/opt/my prog", "a b"}},
                      SplitRow{"shell_characters_are_plain",
                               "prog a;b $HOME x|y `id`",
                               {"prog", "a;b", "$HOME", "x|y", "`id`"}},
                      SplitRow{"quotes_inside_a_word", "a\"b c\"d", {"ab cd"}},
                      SplitRow{"empty_quotes_are_a_word", "prog \"\"", {"prog", ""}},
                      SplitRow{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class Processes : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(Processes, StartReportsMissingAndNotExecutablePrograms) {
    EXPECT_EQ(os::startProgram("/nonexistent/TKMO_PRINT"), os::StartResult::Missing);
    EXPECT_EQ(os::startProgram("NO_SUCH_SIBLING"), os::StartResult::Missing)
        << "looked for in the program folder";
    EXPECT_EQ(os::startProgram(""), os::StartResult::Missing);
    ostest::writeFile(path("plain.txt"), "#!/bin/sh\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path("plain.txt")).constData(), 0644), 0);
    EXPECT_EQ(os::startProgram(path("plain.txt")), os::StartResult::NotExecutable);
    EXPECT_EQ(os::startProgram(dir_.path()), os::StartResult::NotExecutable);
}

TEST_F(Processes, StartPassesArgumentsVerbatimInTheProgramFolder) {
    QString command =
        QStringLiteral("\"%1\" args \"%2\" \"a;b\" $HOME \"x | y\"").arg(kHelper, path("args.txt"));
    ASSERT_EQ(os::startProgram(command), os::StartResult::Started);
    ASSERT_TRUE(waitForLine(path("args.txt"), "x | y"));
    EXPECT_EQ(QString::fromLocal8Bit(ostest::readFile(path("args.txt"))),
              os::programDir() + "\na;b\n$HOME\nx | y\n");
}

TEST_F(Processes, StartTakesARelativeProgramFromTheProgramFolder) {
    ASSERT_EQ(QFileInfo(kHelper).path(), os::programDir());
    QString name = QFileInfo(kHelper).fileName().toUpper();  // found whatever its case
    ASSERT_EQ(os::startProgram(name, {"args", path("rel.txt"), "ok"}), os::StartResult::Started);
    EXPECT_TRUE(waitForLine(path("rel.txt"), "ok"));
}

TEST_F(Processes, RunAndWaitGivesExitStatusAndOutput) {
    os::RunResult ok = os::runAndWait(kHelper, {"exit", "0"}, 10000);
    EXPECT_TRUE(ok.succeeded());
    EXPECT_EQ(ok.output, "out\nerr\n");

    os::RunResult failed = os::runAndWait(kHelper, {"exit", "3"}, 10000);
    EXPECT_EQ(failed.start, os::StartResult::Started);
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_FALSE(failed.succeeded());

    os::RunResult missing = os::runAndWait("/nonexistent/gbak", {}, 10000);
    EXPECT_EQ(missing.start, os::StartResult::Missing);
    EXPECT_FALSE(missing.succeeded());
}

TEST_F(Processes, RunAndWaitKillsAToolThatOutlivesTheTimeout) {
    os::RunResult r = os::runAndWait(kHelper, {"sleep", "20000"}, 200);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.succeeded());
}

TEST_F(Processes, RequestCloseSignalsTheLiveChildWithoutWaiting) {
    os::ChildProcess child;
    ASSERT_EQ(child.start(kHelper, {"term", path("term.txt")}), os::StartResult::Started);
    ASSERT_TRUE(waitForLine(path("term.txt"), "ready"));
    pid_t pid = child.pid();
    child.requestClose();
    // The helper lingers two seconds after SIGTERM: still running means requestClose did not wait.
    EXPECT_TRUE(child.isRunning());
    EXPECT_TRUE(waitForLine(path("term.txt"), "TERM"));
    QDeadlineTimer deadline(10000);
    while (child.isRunning() && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_FALSE(child.isRunning());
    EXPECT_EQ(::kill(pid, 0), -1) << "the finished child was reaped";
    EXPECT_EQ(errno, ESRCH);
    child.requestClose();  // nothing left to signal
}

TEST_F(Processes, RequestCloseOnAnExitedChildDoesNothing) {
    os::ChildProcess never;
    never.requestClose();
    EXPECT_FALSE(never.isRunning());

    os::ChildProcess child;
    ASSERT_EQ(child.start(kHelper, {"exit", "0"}), os::StartResult::Started);
    QDeadlineTimer deadline(10000);
    while (child.isRunning() && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_FALSE(child.isRunning());
    child.requestClose();
    EXPECT_EQ(child.pid(), 0);
    EXPECT_EQ(child.start("/nonexistent/TKMO_PRINT"), os::StartResult::Missing);
}

TEST_F(Processes, OpenersHandTheDesktopOnlyExistingFilesAndValidAddresses) {
    QList<QUrl> handed;
    bool answer = true;
    const os::DesktopOpener previous = os::setDesktopOpener([&](const QUrl& url) {
        handed << url;
        return answer;
    });
    ostest::writeFile(path("manual.pdf"), "%PDF-1.4\n");
    EXPECT_FALSE(os::openDocument(path("missing.pdf")));
    EXPECT_FALSE(os::openUrl("not a url"));
    EXPECT_TRUE(handed.isEmpty());

    EXPECT_TRUE(os::openDocument(path("manual.pdf")));
    EXPECT_TRUE(os::openUrl("https://example.invalid/manual"));
    answer = false;
    EXPECT_FALSE(os::openDocument(path("manual.pdf"))) << "the opener's failure is passed on";
    ASSERT_EQ(handed.size(), 3);
    EXPECT_EQ(handed[0], QUrl::fromLocalFile(QFileInfo(path("manual.pdf")).absoluteFilePath()));
    EXPECT_EQ(handed[1], QUrl("https://example.invalid/manual"));
    os::setDesktopOpener(previous);
}

}  // namespace
