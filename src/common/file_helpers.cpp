#include "common/file_helpers.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "os/files.h"
#include "os/line_list.h"
#include "os/path.h"

namespace {

constexpr int kMaxMissingLevels = 11;

bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

QString withoutTrailingSeparators(QString p) {
    while (p.size() > 1 && isSeparator(p.back())) p.chop(1);
    return p;
}

// The text before the last separator; an empty text when there is none.
QString parentOf(const QString& p) {
    for (qsizetype i = p.size() - 1; i >= 0; --i)
        if (isSeparator(p[i])) return p.left(i);
    return QString();
}

bool exists(const QString& name) { return os::directoryExists(name) || os::fileExists(name); }

}  // namespace

int FileSizeOf(const QString& path) {
    qint64 size = os::fileSize(path);
    if (size <= 0) return 0;
    return size > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(size);
}

int ForceFolder(const QString& path) {
    QString target = withoutTrailingSeparators(path);
    if (target.isEmpty() || exists(target)) return 1;
    // Count the missing levels up to the nearest existing ancestor (or the start of a relative path).
    int missing = 1;
    for (QString p = parentOf(target); !p.isEmpty() && !exists(p); p = parentOf(p)) ++missing;
    if (missing > kMaxMissingLevels) return 1;
    return os::forceDirectories(target) ? 0 : 1;
}

int ChangeDriveAndFolder(const QString& path) {
    return os::setCurrentDir(withoutTrailingSeparators(path)) ? 0 : -1;
}

QString sharedDatabaseName(const text::LineList& net) {
    if (net.count() == 0) throw std::runtime_error("NET.TXT: line 1 names no database");
    const QString name = net[0];
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; }))
        throw std::runtime_error(QStringLiteral(u"NET.TXT の1行目（共有データベースの場所）に使えない制御文字が"
                                                u"あります。NET.TXT を書き直してください。")
                                     .toStdString());
    return name;
}

text::LineList ReadUserTextFile(const QString& path) {
    text::LineList file = text::LineList::fromFile(path);
    const QString saveAgain =
        QStringLiteral(u"ファイルをShift-JIS、またはBOM付きのUTF-8で保存し直してから読み込んでください。");
    QString refusal;
    switch (file.fault()) {
        case text::LineList::Fault::None:
            return file;
        case text::LineList::Fault::NotCp932:
            refusal =
                QStringLiteral(u"ファイルの文字コードがShift-JISではないため読み込めません。") + saveAgain;
            break;
        case text::LineList::Fault::Utf16WithoutMark:
            refusal = QStringLiteral(
                          u"ファイルの文字コードがShift-JISではなく、BOMのないUTF-16のため読み込めません。") +
                      saveAgain;
            break;
        case text::LineList::Fault::CutInCharacter:
            refusal = QStringLiteral(
                          u"%1行目の最後の文字が途中で切れているため読み込めません。ファイルが途中で"
                          u"切れている可能性があります。")
                          .arg(file.count());
            break;
    }
    throw std::runtime_error(refusal.toStdString());
}
