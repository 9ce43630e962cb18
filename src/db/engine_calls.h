#pragma once

#include <atomic>
#include <cstdint>

namespace db {

class Database;

// How often this process has asked the engine to prepare, execute and fetch, and to commit (retaining or
// not): a diagnostic for benchmarks that count the statements of one user action. Every thread's calls
// count; engineCalls() is a snapshot of the counters.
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
// A change made on another thread counts once that thread's call has returned.
uint64_t dataGeneration();
// The same for what a select on the database reads: it changes with every such change made through a
// connection of this process to the same file (and now and then with one to another file), not with
// changes to other databases.
uint64_t dataGeneration(const Database& db);

namespace detail {
// The counters behind engineCalls(), counted by whichever thread makes the call.
struct EngineCounters {
    std::atomic<int64_t> prepares{0};
    std::atomic<int64_t> executes{0};
    std::atomic<int64_t> fetches{0};
    std::atomic<int64_t> commits{0};
};
extern EngineCounters gEngineCalls;

// The counters only count: no other memory is ordered by them.
inline void countCall(std::atomic<int64_t>& counter) { counter.fetch_add(1, std::memory_order_relaxed); }
}  // namespace detail

}  // namespace db
