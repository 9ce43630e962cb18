#pragma once

#include <QString>

namespace testsupport {

// The faults a disk can give the engine, injected in the process (no file system of its own needed): the
// process's writes to the files under a folder, or to one file, fail from now on as they fail there.
enum class DiskFault {
    None,
    // A full disk: every write that needs new room (past a file's size when its first write met the full
    // disk) fails with ENOSPC; pages written in place go through.
    Full,
    // A file that cannot be written: its opening for writing fails with EPERM, as a file made immutable
    // (chattr +i) refuses it, and so does every write through a descriptor already open, as on a file
    // system turned read-only.
    ReadOnly,
};

// Replaces the fault in force; DiskFault::None (or an empty path) ends it. The engine's writes and the
// program's own go through the process's definitions of pwrite64, write, fallocate64 and open64
// (takumo_disk_faults, linked whole into the programs that use it), which pass every other call to the C
// library.
void setDiskFault(const QString& path, DiskFault fault);

// Ends the fault in force when it goes out of scope, also when a test fails.
class DiskFaultScope {
  public:
    DiskFaultScope(const QString& path, DiskFault fault) { setDiskFault(path, fault); }
    ~DiskFaultScope() { setDiskFault({}, DiskFault::None); }
    DiskFaultScope(const DiskFaultScope&) = delete;
    DiskFaultScope& operator=(const DiskFaultScope&) = delete;
};

}  // namespace testsupport

namespace testsupport {

// The next commit of any transaction fails as the engine fails one whose page write failed (the
// transaction marked invalid): with isc_trans_invalid, and so does every later commit of that engine
// transaction, until it is rolled back.
void invalidateNextCommit();

// Calls the observer after each commit of any transaction that went through (commit and commit retaining);
// null ends it.
void observeCommits(void (*observer)());

}  // namespace testsupport
