#include <cstdlib>
#include <gtest/gtest.h>

#include "os/process.h"
#include "support/set_up_times.h"

// Shared main of every test binary. Test discovery and direct runs do not see ctest's environment, so the
// offscreen platform is chosen here; binaries that need an application object create their own.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No test hands a document or address to the desktop; a test that checks one installs its own opener.
    os::setDesktopOpener([](const QUrl&) { return false; });
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::recordSetUpTimes();
    return RUN_ALL_TESTS();
}
