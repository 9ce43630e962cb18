// Stands in for the print program: appends "ran" and the bytes of the number file beside it, in hex, to
// "<its own path>.ran"; then a line "close" for every close request; it ends after a minute at most.
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

int record = -1;

void onTerm(int) {
    static const char line[] = "close\n";
    if (write(record, line, sizeof line - 1) < 0) _exit(2);
}

}  // namespace

int main() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    record = open((std::string(self, static_cast<size_t>(n)) + ".ran").c_str(), O_WRONLY | O_CREAT | O_APPEND,
                  0600);
    if (record < 0) return 1;
    std::signal(SIGTERM, onTerm);

    std::string folder(self, static_cast<size_t>(n));
    folder.erase(folder.rfind('/') + 1);
    std::string line = "ran";
    std::ifstream number(
        folder + "\xE8\xA6\x8B\xE7\xA9\x8D\xE5\x8D\xB0\xE5\x88\xB7\xE7\x95\xAA\xE5\x8F\xB7.TXT",
        std::ios::binary);
    if (number) {
        line += '\t';
        for (auto it = std::istreambuf_iterator<char>(number); it != std::istreambuf_iterator<char>(); ++it) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(*it));
            line += hex;
        }
    }
    line += '\n';
    if (write(record, line.data(), line.size()) < 0) return 1;
    for (int i = 0; i < 600; ++i) usleep(100000);
    return 0;
}
