#pragma once

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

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
    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

  private:
    std::vector<double> own_, bare_;
};

}  // namespace benchdata
