#include "os/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QtDebug>

namespace os {
namespace {

const QByteArray kShow = "SHOW\n";
const QByteArray kAnswer = "OK\n";

// Only a peer running as this user may ask; the socket's permissions say the same, this makes sure.
bool sameUser(const QLocalSocket* s) {
    struct ucred cred;
    socklen_t len = sizeof cred;
    if (::getsockopt(static_cast<int>(s->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

}  // namespace

QString SingleInstance::lockPath(const QString& key) {
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(QFile::decodeName(runtime)).isDir())
        return QFile::decodeName(runtime) + u'/' + key + QStringLiteral(".lock");
    return QDir::tempPath() + u'/' + key + u'-' + QString::number(::getuid()) + QStringLiteral(".lock");
}

QString SingleInstance::serverName(const QString& key) { return key + u'-' + QString::number(::getuid()); }

SingleInstance::SingleInstance(const QString& key)
    : key_(key), lock_(std::make_unique<QLockFile>(lockPath(key))) {
    // Only a lock whose process is gone is stale, however old it is.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        becomeFirst();
    } else if (lock_->error() != QLockFile::LockFailedError) {
        // No lock can be had at all: run unguarded rather than not at all.
        qWarning().noquote() << "Cannot create the instance lock" << lockPath(key);
        first_ = true;
    }
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::becomeFirst() {
    first_ = true;
    ::chmod(QFile::encodeName(lockPath(key_)).constData(), 0600);
    listen();
}

bool SingleInstance::waitToBeFirst(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (lock_->tryLock(100)) {
            becomeFirst();
            return true;
        }
        if (lock_->error() != QLockFile::LockFailedError) return false;
        // A first instance that was only busy answers once it is free again.
        if (askFirstToShow()) return false;
    }
    return false;
}

void SingleInstance::stopAnswering() { server_.reset(); }

void SingleInstance::listen() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket left by a crashed first instance is ours to remove.
    QLocalServer::removeServer(serverName(key_));
    if (!server_->listen(serverName(key_))) {
        qWarning().noquote() << "Cannot listen for show requests:" << server_->errorString();
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (!sameUser(s)) {
                s->abort();
                continue;
            }
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (!s->canReadLine()) {
                    if (s->bytesAvailable() > 64) s->abort();
                    return;
                }
                if (s->readLine(64) == kShow) {
                    if (onShow) onShow();
                    s->write(kAnswer);
                    s->flush();
                }
                s->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::askFirstToShow() {
    QDeadlineTimer deadline(1000);
    QLocalSocket s;
    s.connectToServer(serverName(key_));
    if (!s.waitForConnected(static_cast<int>(deadline.remainingTime()))) return false;
    s.write(kShow);
    if (!s.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
    while (!s.canReadLine()) {
        if (deadline.hasExpired() || !s.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return s.readLine(64) == kAnswer;
}

}  // namespace os
