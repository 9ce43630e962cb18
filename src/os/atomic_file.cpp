#include "os/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace os {
namespace {

// umask() is read only by setting it, and a file another thread creates in between would get the
// permissions of the mask set meanwhile: it is read once before main (one thread), and afterwards from
// /proc, which tells the mask without changing it.
mode_t umaskByChanging() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
const mode_t kUmaskAtStart = umaskByChanging();

mode_t currentUmask() {
    FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return kUmaskAtStart;
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(f);
    return found ? static_cast<mode_t>(mask) : kUmaskAtStart;
}

// strerror's text; strerror itself may share one buffer between threads. The GNU strerror_r returns the
// text, in buf or in the library.
std::string errorText(int err) {
    char buf[256] = {};
    return strerror_r(err, buf, sizeof buf);
}

}  // namespace

bool replaceFile(const QString& finished, const QString& target) {
    const QByteArray from = QFile::encodeName(finished);
    if (::rename(from.constData(), QFile::encodeName(target).constData()) == 0) return true;
    ::unlink(from.constData());
    return false;
}

mode_t replacementMode(const QString& target) {
    struct stat st;
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) return st.st_mode & 07777;
    return 0666 & ~currentUmask();
}

AtomicFile::AtomicFile(const QString& target, std::optional<mode_t> mode)
    : target_(QFile::encodeName(target)) {
    mode_ = mode ? *mode : replacementMode(target);
    QFileInfo info(target);
    temp_ =
        QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    fd_ = ::mkstemp(temp_.data());  // created 0600: nothing is readable before commit sets the mode
    if (fd_ < 0) fail(errno);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.constData());
    }
}

void AtomicFile::write(const char* data, qsizetype size) {
    while (size > 0) {
        ssize_t n = ::write(fd_, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        data += n;
        size -= n;
    }
}

void AtomicFile::commit() {
    if (::fchmod(fd_, mode_) != 0) fail(errno);
    if (::fsync(fd_) != 0) fail(errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp_.constData());
        fail(err);
    }
    if (::rename(temp_.constData(), target_.constData()) != 0) {
        int err = errno;
        ::unlink(temp_.constData());
        fail(err);
    }
}

void AtomicFile::fail(int err) {
    throw std::runtime_error("Cannot write \"" + target_.toStdString() + "\": " + errorText(err));
}

}  // namespace os
