#include "support/set_up_times.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

double processorMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Times {
    Clock::time_point start;
    double startProcessor = 0;
    std::string fixture;
    double setUpMs = -1;
    double setUpProcessorMs = -1;
};

Times gTimes;
bool gRecording = false;

class Listener : public ::testing::EmptyTestEventListener {
  public:
    explicit Listener(std::string file) : file_(std::move(file)) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        gTimes = Times{Clock::now(), processorMs(), "-", -1, -1};
    }

    void OnTestEnd(const ::testing::TestInfo& info) override {
        const double whole = msSince(gTimes.start);
        const double wholeProcessor = processorMs() - gTimes.startProcessor;
        const bool marked = gTimes.setUpMs >= 0;
        // One short write per line in append mode: the processes ctest runs side by side do not interleave.
        if (FILE* f = std::fopen(file_.c_str(), "a")) {
            std::fprintf(f, "%s %s.%s %.1f %.1f %.1f\n", gTimes.fixture.c_str(), info.test_suite_name(),
                         info.name(), marked ? gTimes.setUpMs : whole,
                         marked ? gTimes.setUpProcessorMs : wholeProcessor, whole);
            std::fclose(f);
        } else {
            std::fprintf(stderr, "set-up times: cannot append to %s\n", file_.c_str());
        }
    }

  private:
    std::string file_;
};

}  // namespace

void recordSetUpTimes() {
    const char* file = std::getenv("TAKUMO_SET_UP_TIMES");
    if (!file || !*file) return;
    gRecording = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener(file));
}

void setUpDone(const char* fixture) {
    if (!gRecording) return;
    gTimes.fixture = fixture;
    gTimes.setUpMs = msSince(gTimes.start);
    gTimes.setUpProcessorMs = processorMs() - gTimes.startProcessor;
}

}  // namespace testsupport
