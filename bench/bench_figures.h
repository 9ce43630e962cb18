#pragma once

#include <ctime>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "bare_engine.h"

namespace benchdata {

// The counters a pair of figures is reported under; processor times, for instance, go beside the clock's
// under names of their own.
struct FigureNames {
    const char* own = "own_median_ms";
    const char* bare = "bare_engine_median_ms";
    const char* ratio = "ratio";
};

// The program's figure and the bare engine's, one pair per iteration of the same run: each reported as the
// median of those iterations, with their ratio.
class Figures {
  public:
    void add(double ownMs, double bareMs) {
        own_.push_back(ownMs);
        bare_.push_back(bareMs);
    }
    void report(benchmark::State& state, const FigureNames& names = {}) const {
        const double own = median(own_), bare = median(bare_);
        state.counters[names.own] = own;
        state.counters[names.bare] = bare;
        state.counters[names.ratio] = bare > 0 ? own / bare : 0;
    }

  private:
    std::vector<double> own_, bare_;
};

// The processor time the process has used so far, every thread's (the embedded engine's among them).
inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs the benchmarks the command line names, then closeData while the client library is still up: data
// left to the static destructors would meet an engine already shut down at exit.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& closeData) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    closeData();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchdata
