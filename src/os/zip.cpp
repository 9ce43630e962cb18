#include "os/zip.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "os/ascii.h"
#include "os/atomic_file.h"
#include "os/cp932.h"
#include "os/path.h"

namespace os {
namespace {

[[noreturn]] void fail(const QString& archive, const QString& why) {
    throw std::runtime_error(QStringLiteral("Zip archive \"%1\": %2").arg(archive, why).toStdString());
}

QString zipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    QString t = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return t;
}

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive openForReading(const QString& archive) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) fail(archive, zipErrorText(err));
    return Archive(z);
}

// Entry names as stored: UTF-8 when they are valid UTF-8, else the CP932 of Windows archivers.
QString entryName(zip_t* z, zip_uint64_t i) {
    const char* raw = zip_get_name(z, i, ZIP_FL_ENC_RAW);
    if (!raw) return {};
    QByteArray bytes(raw);
    QStringDecoder utf8(QStringConverter::Utf8);
    QString name = utf8(bytes);
    return utf8.hasError() ? text::Cp932::decode(bytes) : name;
}

}  // namespace

void Zip::create(const QString& archive, const QString& file) {
    QString target = Path::resolve(archive);
    QString source = Path::resolve(file);
    if (!QFileInfo(source).isFile()) fail(target, QStringLiteral("\"%1\" is not a file").arg(source));

    // The archive is built under a temporary name beside the target and renamed over it at the end.
    QFileInfo info(target);
    QByteArray temp = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() + ".XXXXXX");
    int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(target, QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    auto removeTemp = [&] { ::unlink(temp.constData()); };

    int err = 0;
    zip_t* z = zip_open(temp.constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        removeTemp();
        fail(target, zipErrorText(err));
    }
    auto abandon = [&](const QString& why) {
        zip_discard(z);
        removeTemp();
        fail(target, why);
    };
    zip_source_t* src = zip_source_file(z, QFile::encodeName(source).constData(), 0, -1);
    if (!src) abandon(QString::fromLocal8Bit(zip_strerror(z)));
    QByteArray name = QFileInfo(source).fileName().toUtf8();
    zip_int64_t index = zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(src);
        abandon(QString::fromLocal8Bit(zip_strerror(z)));
    }
    if (zip_set_file_compression(z, index, ZIP_CM_DEFLATE, 0) != 0)
        abandon(QString::fromLocal8Bit(zip_strerror(z)));
    if (zip_close(z) != 0) abandon(QString::fromLocal8Bit(zip_strerror(z)));

    if (::chmod(temp.constData(), replacementMode(target)) != 0 ||
        ::rename(temp.constData(), QFile::encodeName(target).constData()) != 0) {
        QString why = QString::fromLocal8Bit(std::strerror(errno));
        removeTemp();
        fail(target, why);
    }
}

QStringList Zip::entries(const QString& archive) {
    QString path = Path::resolve(archive);
    Archive z = openForReading(path);
    QStringList names;
    zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) names.append(entryName(z.get(), i));
    return names;
}

QString Zip::extract(const QString& archive, const QString& entry, const QString& folder) {
    QString path = Path::resolve(archive);
    Archive z = openForReading(path);
    zip_int64_t n = zip_get_num_entries(z.get(), 0);
    zip_int64_t found = -1;
    for (zip_int64_t i = 0; i < n && found < 0; ++i)
        if (entryName(z.get(), i) == entry) found = i;
    for (zip_int64_t i = 0; i < n && found < 0; ++i)
        if (equalsIgnoringAsciiCase(entryName(z.get(), i), entry)) found = i;
    if (found < 0) fail(path, QStringLiteral("there is no entry \"%1\"").arg(entry));

    // Only the entry's file name is used, so no name in an archive can reach outside the folder.
    QString stored = entryName(z.get(), found);
    QString fileName = stored.section(u'/', -1).section(u'\\', -1);
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        fail(path, QStringLiteral("the entry \"%1\" is not a file").arg(stored));
    QString target = Path::resolve(folder + u'/' + fileName);

    zip_file_t* in = zip_fopen_index(z.get(), found, 0);
    if (!in) fail(path, QString::fromLocal8Bit(zip_strerror(z.get())));
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(in, zip_fclose);
    AtomicFile out(target);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        zip_int64_t got = zip_fread(in, chunk.data(), chunk.size());
        if (got < 0) fail(path, QString::fromLocal8Bit(zip_file_strerror(in)));
        if (got == 0) break;
        out.write(chunk.constData(), got);
    }
    out.commit();
    return target;
}

}  // namespace os
