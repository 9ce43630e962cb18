#include "support/private_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern char** environ;

namespace testsupport {

namespace {

const char* const kServer = "/usr/sbin/firebird";
const char* const kIsql = "/usr/bin/isql-fb";

QString firebirdHome() {
    for (const QString& base : {QStringLiteral("/usr/lib/x86_64-linux-gnu"),
                                QStringLiteral("/usr/lib/aarch64-linux-gnu"), QStringLiteral("/usr/lib")}) {
        QString home = base + "/firebird/3.0";
        if (QFileInfo::exists(home + "/plugins/libEngine12.so")) return home;
    }
    return {};
}

int freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

bool listening(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// Starts argv with the extra environment, output to logPath; the child dies with this process.
int spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
          const QString& logPath) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        bool replaced = false;
        for (const auto& x : extraEnv)
            if (s.substr(0, s.find('=') + 1) == x.substr(0, x.find('=') + 1)) replaced = true;
        if (!replaced && s.rfind("ISC_", 0) != 0) env.push_back(s);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> cargv, cenv;
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    for (const auto& e : env) cenv.push_back(const_cast<char*>(e.c_str()));
    cenv.push_back(nullptr);
    QByteArray log = QFile::encodeName(logPath);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        int fd = open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, 0);
        execve(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    return pid;
}

int waitExit(int pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QString tail(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).right(600).trimmed();
}

// The server's and its tools' own folders under the root.
std::vector<std::string> serverEnvironment(const QString& r) {
    return {"FIREBIRD=" + r.toStdString(), "FIREBIRD_LOCK=" + (r + "/lock").toStdString(),
            "FIREBIRD_TMP=" + (r + "/tmp").toStdString()};
}

}  // namespace

PrivateServer* PrivateServer::shared(QString* why) {
    static std::unique_ptr<PrivateServer> server;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::unique_ptr<PrivateServer> s(new PrivateServer);
        if (s->start(&failure)) server = std::move(s);
    }
    if (!server && why) *why = failure;
    return server.get();
}

std::unique_ptr<PrivateServer> PrivateServer::startOwn(QString* why) {
    std::unique_ptr<PrivateServer> s(new PrivateServer);
    QString failure;
    if (s->start(&failure)) return s;
    if (why) *why = failure;
    return nullptr;
}

PrivateServer::~PrivateServer() { stop(); }

QString PrivateServer::nameFor(const QString& path) const {
    return QStringLiteral("localhost/%1:%2").arg(port_).arg(path);
}

QStringList PrivateServer::params() const { return {"user_name=SYSDBA", "password=" + password()}; }

bool PrivateServer::start(QString* why) {
    if (!QFileInfo(kServer).isExecutable()) {
        *why = QStringLiteral("%1 is missing (Debian package firebird3.0-server)").arg(kServer);
        return false;
    }
    if (!QFileInfo(kIsql).isExecutable()) {
        *why = QStringLiteral("%1 is missing (Debian package firebird3.0-utils)").arg(kIsql);
        return false;
    }
    const QString home = firebirdHome();
    if (home.isEmpty() || !root_.isValid()) {
        *why = "the Firebird engine files or a temporary folder are missing";
        return false;
    }
    const QString r = root_.path();
    for (const char* entry : {"plugins", "lib", "UDF", "firebird.msg", "plugins.conf"})
        QFile::link(home + "/" + entry, r + "/" + entry);
    // The server does not load character sets through a linked intl folder: copy it.
    QDir(r).mkpath("intl");
    for (const char* entry : {"libfbintl.so", "fbintl.conf"})
        QFile::copy(QFileInfo(home + "/intl/" + entry).canonicalFilePath(), r + "/intl/" + entry);
    QDir(r).mkpath("lock");
    QDir(r).mkpath("tmp");
    port_ = freePort();
    if (port_ == 0) {
        *why = "no free loopback port";
        return false;
    }
    {
        QFile conf(r + "/firebird.conf");
        conf.open(QIODevice::WriteOnly);
        conf.write(QStringLiteral("RemoteServicePort = %1\n"
                                  "RemoteBindAddress = 127.0.0.1\n"
                                  "SecurityDatabase = %2/security3.fdb\n"
                                  "AuthServer = Srp\n"
                                  "UserManager = Srp\n"
                                  "WireCrypt = Enabled\n"
                                  "ServerMode = Super\n")
                       .arg(port_)
                       .arg(r)
                       .toUtf8());
        QFile(r + "/databases.conf").open(QIODevice::WriteOnly);
        QFile init(r + "/init.sql");
        init.open(QIODevice::WriteOnly);
        init.write(QStringLiteral("create database '%1/security3.fdb';\n"
                                  "create user SYSDBA password '%2';\n"
                                  "commit;\n")
                       .arg(r, password())
                       .toUtf8());
    }
    const std::vector<std::string> env = serverEnvironment(r);
    const QString initLog = r + "/init.log";
    int rc = waitExit(
        spawn({kIsql, "-q", "-user", "SYSDBA", "-i", (r + "/init.sql").toStdString()}, env, initLog));
    if (rc != 0 || !QFileInfo::exists(r + "/security3.fdb")) {
        *why = QStringLiteral("the security database could not be made (isql-fb exit %1): %2")
                   .arg(rc)
                   .arg(tail(initLog));
        return false;
    }
    return launch(why);
}

bool PrivateServer::launch(QString* why) {
    const QString r = root_.path();
    const std::vector<std::string> env = serverEnvironment(r);
    const QString log = r + "/server.log";
    pid_ = spawn({kServer}, env, log);
    for (int i = 0; i < 300; ++i) {
        if (listening(port_)) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            *why = QStringLiteral("the server stopped at once: %1").arg(tail(log));
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop();
    *why = QStringLiteral("the server did not listen on port %1: %2").arg(port_).arg(tail(log));
    return false;
}

bool PrivateServer::restart(QString* why) {
    if (pid_ > 0) stop();
    return launch(why);
}

void PrivateServer::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

void PrivateServer::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

}  // namespace testsupport
