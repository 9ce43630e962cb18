#include "os/line_list.h"

#include <stdexcept>

#include <QFile>
#include <QStringDecoder>

#include "os/atomic_file.h"
#include "os/cp932.h"
#include "os/path.h"

namespace text {
namespace {

QString decodeFile(const QByteArray& bytes, int& bad) {
    bad = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) return toWindowsForms(QString::fromUtf8(bytes.mid(3)));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes[0] == '\xFF' ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return toWindowsForms(utf16(bytes.mid(2)));
    }
    return Cp932::decode(bytes, &bad);
}

QStringList splitLines(const QString& t) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != u'\r' && t[i] != u'\n') continue;
        lines.append(t.mid(start, i - start));
        if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < t.size()) lines.append(t.mid(start));
    return lines;
}

}  // namespace

void LineList::load(const QString& path) {
    QString resolved = os::Path::resolve(path);
    QFile f(resolved);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read \"" + resolved.toStdString() +
                                 "\": " + f.errorString().toStdString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error("Cannot read \"" + resolved.toStdString() +
                                 "\": " + f.errorString().toStdString());
    int bad = 0;
    const QString text = decodeFile(bytes, bad);
    lines_ = splitLines(text);
    badBytes_ = bad;
    lastLineEnded_ = text.isEmpty() || text.back() == u'\r' || text.back() == u'\n';
}

LineList LineList::fromFile(const QString& path) {
    LineList l;
    l.load(path);
    return l;
}

void LineList::save(const QString& path) const {
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += Cp932::encode(line);
        bytes += "\r\n";
    }
    os::AtomicFile out(os::Path::resolve(path));
    out.write(bytes);
    out.commit();
}

}  // namespace text
