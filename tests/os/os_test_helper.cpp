// A small program the os tests start as a real second process.
//   args <file> <arg>...   writes its working folder and then each argument, one a line, to <file>
//   term <file>            writes "ready", then on SIGTERM "TERM" and exits two seconds later
//   exit <code>            prints "out" and "err" on its two channels and exits with <code>
//   sleep <ms>
//   guard <key>            takes the instance guard: prints "first" and serves until a show request
//                          (prints "SHOW"), or asks the first instance and exits 1 ("answered"/"unanswered")
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "os/single_instance.h"

namespace {

const char* gTermFile = nullptr;

void onTerm(int) {
    int fd = ::open(gTermFile, O_WRONLY | O_APPEND);
    if (fd >= 0) {
        (void)!::write(fd, "TERM\n", 5);
        ::close(fd);
    }
    ::sleep(2);
    ::_exit(0);
}

void append(const char* file, const QByteArray& line) {
    QFile f(QString::fromLocal8Bit(file));
    if (f.open(QIODevice::Append)) f.write(line + '\n');
}

int guard(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    os::SingleInstance instance(QString::fromLocal8Bit(argv[2]));
    if (!instance.isFirst()) {
        bool answered = instance.askFirstToShow();
        std::printf("%s\n", answered ? "answered" : "unanswered");
        return 1;
    }
    instance.onShow = [] {
        std::printf("SHOW\n");
        std::fflush(stdout);
        QTimer::singleShot(100, qApp, &QCoreApplication::quit);
    };
    std::printf("first\n");
    std::fflush(stdout);
    QTimer::singleShot(30000, qApp, &QCoreApplication::quit);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const char* mode = argv[1];
    if (!std::strcmp(mode, "args")) {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::WriteOnly)) return 2;
        f.write(QDir::currentPath().toLocal8Bit() + '\n');
        for (int i = 3; i < argc; ++i) f.write(QByteArray(argv[i]) + '\n');
        return 0;
    }
    if (!std::strcmp(mode, "term")) {
        gTermFile = argv[2];
        ::signal(SIGTERM, onTerm);
        append(argv[2], "ready");
        for (int i = 0; i < 300; ++i) ::usleep(100000);
        return 3;
    }
    if (!std::strcmp(mode, "exit")) {
        std::printf("out\n");
        std::fflush(stdout);
        std::fprintf(stderr, "err\n");
        return std::atoi(argv[2]);
    }
    if (!std::strcmp(mode, "sleep")) {
        ::usleep(static_cast<useconds_t>(std::atoi(argv[2])) * 1000);
        return 0;
    }
    if (!std::strcmp(mode, "guard")) return guard(argc, argv);
    return 2;
}
