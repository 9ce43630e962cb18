#pragma once

#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "bare_engine.h"

namespace benchdata {

// The program's figure and the bare engine's, one pair per iteration of the same run: each reported as the
// median of those iterations, with their ratio.
class Figures {
  public:
    void add(double ownMs, double bareMs) {
        own_.push_back(ownMs);
        bare_.push_back(bareMs);
    }
    void report(benchmark::State& state) const {
        const double own = median(own_), bare = median(bare_);
        state.counters["own_median_ms"] = own;
        state.counters["bare_engine_median_ms"] = bare;
        state.counters["ratio"] = bare > 0 ? own / bare : 0;
    }

  private:
    std::vector<double> own_, bare_;
};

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
