#include "os/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

const QString kHelper = QStringLiteral(OS_TEST_HELPER);
const QString kKey = QStringLiteral("TAKUMO_TEST");

// Guard processes of one user, with their lock and socket in a private runtime folder.
class Guard : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(runtime_.isValid()); }

    std::unique_ptr<QProcess> start() {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.insert("TMPDIR", runtime_.path());
        p->setProcessEnvironment(env);
        p->start(kHelper, {"guard", kKey});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    // Reads the process's output until a line arrives.
    static QByteArray nextLine(QProcess& p) {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(10000)) return "<no line>";
        return p.readLine().trimmed();
    }
    QString lockFile() const { return runtime_.filePath(kKey + ".lock"); }

    QTemporaryDir runtime_;
};

TEST_F(Guard, SecondInstanceAsksTheFirstToShowAndExitsOne) {
    auto first = start();
    ASSERT_EQ(nextLine(*first), "first");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(lockFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto second = start();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_EQ(second->readAllStandardOutput().trimmed(), "answered");

    EXPECT_EQ(nextLine(*first), "SHOW");
    EXPECT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitCode(), 0);
}

TEST_F(Guard, LockOfAVanishedInstanceIsTakenOver) {
    auto crashed = start();
    ASSERT_EQ(nextLine(*crashed), "first");
    crashed->kill();  // SIGKILL: lock file and socket stay behind
    ASSERT_TRUE(crashed->waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(lockFile()));

    auto next = start();
    ASSERT_EQ(nextLine(*next), "first");
    // It also serves show requests on the socket the crashed one left.
    auto asker = start();
    ASSERT_TRUE(asker->waitForFinished(10000));
    EXPECT_EQ(asker->readAllStandardOutput().trimmed(), "answered");
    EXPECT_EQ(nextLine(*next), "SHOW");
    EXPECT_TRUE(next->waitForFinished(10000));
}

TEST_F(Guard, SecondInstanceExitsEvenWhenNobodyAnswers) {
    // A lock held by a live process that serves no socket: the asker gives up within its second.
    QProcess holder;
    holder.start(kHelper, {"sleep", "20000"});
    ASSERT_TRUE(holder.waitForStarted(10000));
    QFile lock(lockFile());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lock file format: process id, application name, host name.
    lock.write(QByteArray::number(holder.processId()) + "\nos_test_helper\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    auto asker = start();
    ASSERT_TRUE(asker->waitForFinished(10000));
    EXPECT_EQ(asker->exitCode(), 1);
    EXPECT_EQ(asker->readAllStandardOutput().trimmed(), "unanswered");
    holder.kill();
    holder.waitForFinished(10000);
}

TEST(GuardNames, ArePerUser) {
    QString uid = QString::number(::getuid());
    EXPECT_EQ(os::SingleInstance::serverName("TAKUMO"), "TAKUMO-" + uid);
    qputenv("XDG_RUNTIME_DIR", "");
    EXPECT_TRUE(os::SingleInstance::lockPath("TAKUMO").endsWith("/TAKUMO-" + uid + ".lock"));
}

}  // namespace
