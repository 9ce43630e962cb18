#pragma once

#include <functional>
#include <memory>

#include <QString>

class QLocalServer;
class QLockFile;

namespace os {

// One running instance per user and key: a lock file plus a local socket that only this user can reach.
// The first instance holds the lock and serves show requests inside its event loop; a later one asks it to
// show itself and exits.
class SingleInstance {
  public:
    explicit SingleInstance(const QString& key);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool isFirst() const { return first_; }
    // From a later instance: sends "SHOW" and waits at most one second for the answer; true when answered.
    bool askFirstToShow();
    // From a later instance whose show request found no answer: waits up to `ms` for the first to end (its
    // lock freed), asking it again to show itself meanwhile. True when this instance holds the lock now and
    // serves show requests; false when the first answered or still runs.
    bool waitToBeFirst(int ms);

    // First instance, at its close: show requests are no longer served, so a later start waits for this
    // one to end instead of asking a window that is going away.
    void stopAnswering();

    // First instance: runs on each show request (show maximised, then normal, raise, activate).
    std::function<void()> onShow;

    // Where the lock and the socket of a key live for this user.
    static QString lockPath(const QString& key);
    static QString serverName(const QString& key);

  private:
    void listen();
    void becomeFirst();

    QString key_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    bool first_ = false;
};

}  // namespace os
