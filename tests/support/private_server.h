#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A private Firebird server on loopback for one test process: its own port, configuration, lock and
// temporary folders, and security database with a known SYSDBA password. Started on first use and
// stopped when the process ends; the system's server is neither used nor needed.
class PrivateServer {
  public:
    // The running server, or nullptr with the reason in *why.
    static PrivateServer* shared(QString* why);
    // A server of the caller's own, which it may stop (a server lost under a running program); nullptr with
    // the reason in *why.
    static std::unique_ptr<PrivateServer> startOwn(QString* why);
    ~PrivateServer();
    // Ends the server process; its databases are unreachable from then on.
    void stop();
    // Kills the server process at once (SIGKILL), as a server lost to a crash or a power cut.
    void kill();
    // Starts the server again on the same port and folders after stop() or kill(); false with the reason.
    bool restart(QString* why);

    int port() const { return port_; }
    // "localhost/PORT:/abs/path"
    QString nameFor(const QString& path) const;
    QStringList params() const;
    static QString password() { return "private-test-pw"; }

  private:
    PrivateServer() = default;
    bool start(QString* why);
    // Starts the server process on port_ and waits until it listens.
    bool launch(QString* why);

    QTemporaryDir root_;
    int port_ = 0;
    int pid_ = 0;
};

}  // namespace testsupport
