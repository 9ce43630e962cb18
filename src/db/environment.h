#pragma once

namespace db {

// One-time set-up of the client library before the first call into it. Embedded files stay in the
// engine's default server mode: one process per database file.
class Environment {
  public:
    static void ensure();
    // "3.0.11" style version of the client library.
    static int clientMajorVersion();
};

}  // namespace db
