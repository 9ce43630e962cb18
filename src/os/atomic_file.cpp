#include "os/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace os {

bool replaceFile(const QString& finished, const QString& target) {
    const QByteArray from = QFile::encodeName(finished);
    if (::rename(from.constData(), QFile::encodeName(target).constData()) == 0) return true;
    ::unlink(from.constData());
    return false;
}

mode_t replacementMode(const QString& target) {
    struct stat st;
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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
    throw std::runtime_error("Cannot write \"" + target_.toStdString() + "\": " + std::strerror(err));
}

}  // namespace os
