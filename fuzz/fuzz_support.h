#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// What the harnesses share: the input as a file in a folder of the harness's own, and a check that stops
// the run when a property fails (libFuzzer keeps the input that broke it).
namespace fuzzsupport {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The folder the harness works in, made once, current while it runs.
inline const QTemporaryDir& folder() {
    static QTemporaryDir dir;
    static const bool current = QDir::setCurrent(dir.path());
    (void)current;
    return dir;
}

// Writes the bytes into the named file of the harness's folder and returns its path.
inline QString asFile(const QString& name, const QByteArray& content) {
    const QString path = folder().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(content);
    f.close();
    return path;
}

// The log names the property that failed by its place in the harness.
inline void require(bool property, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (property) return;
    std::fprintf(stderr, "property failed: %s:%d\n", file, line);
    std::abort();
}

}  // namespace fuzzsupport
