#include "materials/working_copy.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <QFile>

#include "os/cp932.h"
#include "os/path.h"

namespace materials {

namespace {

[[noreturn]] void cannotRead(const QString& path, const QFile& f) {
    throw std::runtime_error("Cannot read \"" + path.toStdString() + "\": " + f.errorString().toStdString());
}

// Splits the CP932 bytes of the open file into lines through one reused buffer: the bytes of each line that
// `wanted` names go to `take`, the rest are only counted. Returns the number of lines.
template <class Wanted, class Take>
int splitLines(QFile& f, const QString& resolved, const Wanted& wanted, const Take& take) {
    // One buffer for every reading: its pages stay mapped from one key press to the next.
    static std::vector<char> buffer(1 << 20);
    // CP932 trail bytes are never CR or LF, so the breaks are found in the bytes.
    int count = 0;
    QByteArray line;
    bool collecting = wanted(0);
    bool open = false;     // bytes of line `count` have been read
    bool afterCr = false;  // the last byte read was a CR
    for (;;) {
        const qint64 n = f.read(buffer.data(), qint64(buffer.size()));
        if (n < 0) cannotRead(resolved, f);
        if (n == 0) break;
        const char* b = buffer.data();
        qint64 start = 0;
        for (qint64 i = 0; i < n; ++i) {
            const char c = b[i];
            if (c != '\r' && c != '\n') {
                afterCr = false;
                continue;
            }
            if (c == '\n' && afterCr && i == start && !open) {
                // The LF of a CR LF that the previous buffer ended in.
                afterCr = false;
                start = i + 1;
                continue;
            }
            if (collecting) {
                line.append(b + start, i - start);
                take(count, line);
                line.clear();
            }
            ++count;
            open = false;
            collecting = wanted(count);
            const bool crLf = c == '\r' && i + 1 < n && b[i + 1] == '\n';
            if (crLf) ++i;
            afterCr = c == '\r' && !crLf && i + 1 == n;
            start = i + 1;
        }
        if (start < n) {
            if (collecting) line.append(b + start, n - start);
            open = true;
        }
    }
    if (f.error() != QFileDevice::NoError) cannotRead(resolved, f);
    if (open) {
        if (collecting) take(count, line);
        ++count;
    }
    return count;
}

// The file opened; a byte-order mark gives the lines decoded whole.
std::optional<text::LineList> openCopy(const QString& path, const QString& resolved, QFile& f) {
    if (!f.open(QIODevice::ReadOnly)) cannotRead(resolved, f);
    const QByteArray head = f.peek(3);
    if (head.startsWith("\xEF\xBB\xBF") || head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return text::LineList::fromFile(path);
    return std::nullopt;
}

}  // namespace

WorkingCopy::WorkingCopy(const QString& path, std::initializer_list<int> wanted) {
    const QString resolved = os::Path::resolve(path);
    QFile f(resolved);
    decoded_ = openCopy(path, resolved, f);
    if (decoded_) {
        count_ = decoded_->count();
        return;
    }
    for (int i : wanted) kept_[i];
    count_ = splitLines(
        f, resolved, [this](int i) { return kept_.count(i) > 0; },
        [this](int i, const QByteArray& bytes) { kept_[i] = bytes; });
}

void WorkingCopy::forEachLine(const QString& path, int first, int end,
                              const std::function<void(int, const QString&)>& line) {
    const QString resolved = os::Path::resolve(path);
    QFile f(resolved);
    if (const std::optional<text::LineList> decoded = openCopy(path, resolved, f)) {
        for (int i = std::max(first, 0); i < std::min(end, decoded->count()); ++i) line(i, (*decoded)[i]);
        return;
    }
    splitLines(
        f, resolved, [first, end](int i) { return i >= first && i < end; },
        [&line](int i, const QByteArray& bytes) { line(i, text::Cp932::decode(bytes)); });
}

QString WorkingCopy::line(int i) const {
    if (decoded_) return i >= 0 && i < decoded_->count() ? (*decoded_)[i] : QString();
    const auto kept = kept_.find(i);
    return kept == kept_.end() || i >= count_ ? QString() : text::Cp932::decode(kept->second);
}

}  // namespace materials
