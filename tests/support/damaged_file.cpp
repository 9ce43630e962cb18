#include "support/damaged_file.h"

#include <stdexcept>

#include <QByteArray>
#include <QFile>

namespace testsupport {
namespace {

constexpr qint64 kPage = 8192;
constexpr qint64 kPointerPage = 3;
// Where the overwritten body of a page starts: its header (16 bytes) and its first entries are kept.
constexpr qint64 kPageHeader = 64;
// The on-disk version word in the header page (the high bit marks the engine's own numbering).
constexpr qint64 kOdsVersionAt = 18;

void writeAt(const QString& path, qint64 at, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(at) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void replaceWith(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

void damageFile(const QString& path, Damage how) {
    const QByteArray line = QStringLiteral(u"見積番号,工事名称,金額\r\n1,山田邸新築工事,12000000\r\n").toUtf8();
    switch (how) {
        case Damage::HeaderZeroed:
            return writeAt(path, 0, QByteArray(kPage, '\0'));
        case Damage::NewerVersion:
            return writeAt(path, kOdsVersionAt, QByteArray("\x0d\x80", 2));  // 13, little-endian
        case Damage::CutToHalf: {
            QFile f(path);
            if (!f.resize(f.size() / 2)) throw std::runtime_error("cannot cut " + path.toStdString());
            return;
        }
        case Damage::PageZeroed:
            return writeAt(path, kPointerPage * kPage, QByteArray(kPage, '\0'));
        case Damage::PageOverwritten:
            return writeAt(path, kPointerPage * kPage, QByteArray(kPage, '\xa5'));
        case Damage::PageBodyOverwritten:
            return writeAt(path, kPointerPage * kPage + kPageHeader, QByteArray(kPage - kPageHeader, '\x5a'));
        case Damage::ShortText:
            return replaceWith(path, line);
        case Damage::LongText:
            return replaceWith(path, line.repeated(int(4 * kPage / line.size())));
        case Damage::Emptied:
            return replaceWith(path, {});
    }
}

}  // namespace testsupport
