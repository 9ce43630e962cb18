// Stands in for the print program in the benchmarks' work areas: started as the print command starts it, it
// ends when asked to close (SIGTERM) or after a minute.
#include <csignal>
#include <unistd.h>

int main() {
    std::signal(SIGTERM, [](int) { _exit(0); });
    for (int i = 0; i < 60; ++i) sleep(1);
    return 0;
}
