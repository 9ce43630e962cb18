#include "os/atomic_file.h"

#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

mode_t modeOf(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// A new file gets 0666 less the umask while another thread creates files of its own: those keep the umask
// too (reading the umask never sets it, not even for a moment).
TEST(AtomicFile, ANewFileGetsTheUmaskAndFilesOfOtherThreadsKeepIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t saved = ::umask(027);
    std::atomic<bool> writing{true};
    int others = 0, othersWrong = 0;
    std::thread other([&] {
        for (; writing.load() || others < 100; ++others) {
            const QByteArray name = QFile::encodeName(dir.filePath(QStringLiteral("other%1").arg(others)));
            const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY, 0666);
            if (fd < 0) continue;
            struct stat st;
            if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) != 0640) ++othersWrong;
            ::close(fd);
        }
    });
    int wrong = 0;
    for (int i = 0; i < 5000; ++i)
        if (os::replacementMode(dir.filePath(QStringLiteral("missing%1.txt").arg(i))) != 0640) ++wrong;
    const QString made = dir.filePath(QStringLiteral("new.txt"));
    {
        os::AtomicFile f(made);
        f.write("x", 1);
        f.commit();
    }
    writing = false;
    other.join();
    ::umask(saved);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(modeOf(made), 0640);
    EXPECT_EQ(othersWrong, 0) << "of " << others;

    // A file replaced keeps its own permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(made).constData(), 0604), 0);
    os::AtomicFile f(made);
    f.write("y", 1);
    f.commit();
    EXPECT_EQ(modeOf(made), 0604);
}

}  // namespace
