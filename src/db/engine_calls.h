#pragma once

#include <cstdint>

namespace db {

// How often this process has asked the engine to prepare, execute and fetch, and to commit (retaining or
// not): a diagnostic for benchmarks that count the statements of one user action.
struct EngineCalls {
    int64_t prepares = 0;
    int64_t executes = 0;
    int64_t fetches = 0;
    int64_t commits = 0;
};

EngineCalls engineCalls();

// Changes whenever this process may have changed what a select reads: every execute but a plain select's,
// every transaction start and end, every statement run immediately. The same select read twice on one
// transaction with this unchanged in between reads the same rows, on a database no other program writes.
uint64_t dataGeneration();

namespace detail {
extern EngineCalls gEngineCalls;
}  // namespace detail

}  // namespace db
