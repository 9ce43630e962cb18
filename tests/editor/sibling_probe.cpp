// Stands in for a sibling program: appends one line to "<its own path>.ran" naming its arguments, then ends.
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    std::ofstream out(std::string(self, static_cast<size_t>(n)) + ".ran", std::ios::app);
    out << "ran";
    for (int i = 1; i < argc; ++i) out << '\t' << argv[i];
    out << '\n';
    return out ? 0 : 1;
}
