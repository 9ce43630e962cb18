// The process's own pwrite64, write, fallocate64 and open64: the engine's libraries, loaded later, call these
// (the link exports them), so a test can make its writes fail as a full disk or an immutable file makes
// them fail. Without a fault in force each call goes straight to the C library's. The same for the client
// library's commits, which the program's own code calls (the executable's definitions come first).
#include "support/disk_faults.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <ibase.h>

namespace {

struct Fault {
    std::mutex lock;
    std::string path;  // a folder or a file, absolute
    testsupport::DiskFault kind = testsupport::DiskFault::None;
    std::map<ino64_t, off64_t> room;  // of a full disk: each file's size when its first write met it
};

Fault& fault() {
    static auto* f = new Fault;  // never destroyed: the engine's threads write until the process ends
    return *f;
}

std::atomic<bool> gArmed{false};

bool under(const std::string& file, const std::string& path) {
    return file == path ||
           (file.size() > path.size() && file.compare(0, path.size(), path) == 0 && file[path.size()] == '/');
}

// The fault that applies to a file, by its path.
testsupport::DiskFault faultFor(const char* file) {
    Fault& f = fault();
    const std::lock_guard<std::mutex> hold(f.lock);
    return under(file, f.path) ? f.kind : testsupport::DiskFault::None;
}

testsupport::DiskFault faultForDescriptor(int fd) {
    if (!gArmed.load(std::memory_order_acquire)) return testsupport::DiskFault::None;
    char link[64];
    char target[PATH_MAX + 1];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, PATH_MAX);
    if (n <= 0) return testsupport::DiskFault::None;
    target[n] = '\0';
    return faultFor(target);
}

int errorOf(testsupport::DiskFault kind) { return kind == testsupport::DiskFault::Full ? ENOSPC : EPERM; }

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

struct Invalid {
    std::mutex lock;
    bool next = false;
    std::set<isc_tr_handle> handles;
};

Invalid& invalid() {
    static auto* i = new Invalid;
    return *i;
}

// True when the commit of tr fails as one of an engine transaction marked invalid.
bool failsAsInvalid(isc_tr_handle* tr, ISC_STATUS* status) {
    if (!tr) return false;
    Invalid& i = invalid();
    const std::lock_guard<std::mutex> hold(i.lock);
    if (i.next) {
        i.next = false;
        i.handles.insert(*tr);
    }
    if (!i.handles.count(*tr)) return false;
    status[0] = isc_arg_gds;
    status[1] = isc_trans_invalid;
    status[2] = isc_arg_end;
    return true;
}

std::atomic<void (*)()> gCommitObserver{nullptr};

// A commit's status passed on, the observer told of one that went through.
ISC_STATUS committed(ISC_STATUS result) {
    if (result == 0)
        if (void (*observer)() = gCommitObserver.load(std::memory_order_acquire)) observer();
    return result;
}

}  // namespace

namespace testsupport {

void observeCommits(void (*observer)()) { gCommitObserver.store(observer, std::memory_order_release); }

void invalidateNextCommit() {
    Invalid& i = invalid();
    const std::lock_guard<std::mutex> hold(i.lock);
    i.next = true;
}

void setDiskFault(const QString& path, DiskFault kind) {
    Fault& f = fault();
    const std::lock_guard<std::mutex> hold(f.lock);
    f.kind = path.isEmpty() ? DiskFault::None : kind;
    f.room.clear();
    f.path = path.isEmpty() ? std::string()
                            : QFile::encodeName(QDir::cleanPath(QDir(path).absolutePath())).toStdString();
    gArmed.store(f.kind != DiskFault::None, std::memory_order_release);
}

}  // namespace testsupport

extern "C" {

// A full disk refuses the writes that need new room: of a file, what lies past its size when the disk
// was found full (the size its first write since then found). The engine's growth of the file ahead of its
// pages goes through, as on a disk that grants room it cannot give; the pages written there fail, at the
// commit that writes them. Pages written in place (a transaction's start) go through.
bool refused(int fd, off64_t end) {
    const testsupport::DiskFault k = faultForDescriptor(fd);
    if (k == testsupport::DiskFault::None) return false;
    if (k == testsupport::DiskFault::Full) {
        struct stat64 st {};
        if (::fstat64(fd, &st) != 0) return false;
        Fault& f = fault();
        const std::lock_guard<std::mutex> hold(f.lock);
        const auto room = f.room.emplace(st.st_ino, st.st_size).first->second;
        if (end <= room) return false;
    }
    errno = errorOf(k);
    return true;
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (refused(fd, offset + off64_t(count))) return -1;
    return next(fd, buf, count, offset);
}

// The program's own files (QFile writes at the file's offset): refused past the room as the engine's are.
ssize_t write(int fd, const void* buf, size_t count) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (gArmed.load(std::memory_order_acquire)) {
        const off64_t at = ::lseek64(fd, 0, SEEK_CUR);
        if (at >= 0 && refused(fd, at + off64_t(count))) return -1;
    }
    return next(fd, buf, count);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t len) {
    static const auto next = real<int (*)(int, int, off64_t, off64_t)>("fallocate64");
    if (faultForDescriptor(fd) == testsupport::DiskFault::ReadOnly) {
        errno = EPERM;
        return -1;
    }
    return next(fd, mode, offset, len);
}

int open64(const char* file, int flags, ...) {
    static const auto next = real<int (*)(const char*, int, ...)>("open64");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (gArmed.load(std::memory_order_acquire) && (flags & O_ACCMODE) != O_RDONLY) {
        char resolved[PATH_MAX + 1];
        const char* path = ::realpath(file, resolved) ? resolved : file;
        if (faultFor(path) == testsupport::DiskFault::ReadOnly) {
            errno = EPERM;
            return -1;
        }
    }
    return next(file, flags, mode);
}

ISC_STATUS ISC_EXPORT isc_commit_retaining(ISC_STATUS* status, isc_tr_handle* tr) {
    static const auto next = real<decltype(&isc_commit_retaining)>("isc_commit_retaining");
    if (failsAsInvalid(tr, status)) return status[1];
    return committed(next(status, tr));
}

ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    static const auto next = real<decltype(&isc_commit_transaction)>("isc_commit_transaction");
    if (failsAsInvalid(tr, status)) return status[1];
    return committed(next(status, tr));
}

ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    static const auto next = real<decltype(&isc_rollback_transaction)>("isc_rollback_transaction");
    if (tr) {
        Invalid& i = invalid();
        const std::lock_guard<std::mutex> hold(i.lock);
        i.handles.erase(*tr);
    }
    return next(status, tr);
}
}
