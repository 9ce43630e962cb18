#pragma once

#include <QString>

namespace benchdata {

// The pages the embedded engine wrote through to a database file: every write on a file the engine opened
// with O_DSYNC (forced writes on), each of which waits for the disk. Counted for every benchmark program
// (bench/page_writes.cpp defines the engine's pwrite64 for the process). With TAKUMO_PAGE_WRITE_LOG naming a
// file, each such write is also logged there with its page's number and kind, beside the engine calls that
// run statements and end transactions (each logged once it returns) and the marks below
// (bench/page-writes reads the log).
long long syncPageWrites(const QString& databasePath);

// The names of the file's tables and indexes in the log, for its pages (nothing without a log).
void pageWriteNames(const QString& databasePath);

// A line of its own in the log, to tell the steps of a command apart (nothing without a log).
void pageWriteMark(const QString& text);

}  // namespace benchdata
