#pragma once

// Programs a benchmark starts as processes of their own, their standard output on a pipe.
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchdata {

// A started program: its pid and the reading end of its standard output (pid 0 when it did not start).
struct Child {
    pid_t pid = 0;
    int out = -1;
};

// With a temporary folder, the program takes it for the system's (TMPDIR, and no XDG_RUNTIME_DIR), so what it
// leaves there, as a program ended at once leaves its instance lock and socket, stays in the caller's folder.
inline Child spawnWithOutput(const char* program, const std::vector<std::string>& args,
                             const std::string& temporaryFolder = {}) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> settings;
    std::vector<char*> environment;
    if (!temporaryFolder.empty()) {
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
                settings.push_back(entry);
        }
        settings.push_back("TMPDIR=" + temporaryFolder);
        for (std::string& entry : settings) environment.push_back(entry.data());
        environment.push_back(nullptr);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(),
                                    temporaryFolder.empty() ? environ : environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return {};
    }
    return {pid, out[0]};
}

}  // namespace benchdata
