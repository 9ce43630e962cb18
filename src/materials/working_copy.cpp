#include "materials/working_copy.h"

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

}  // namespace

WorkingCopy::WorkingCopy(const QString& path, std::initializer_list<int> wanted) {
    const QString resolved = os::Path::resolve(path);
    QFile f(resolved);
    if (!f.open(QIODevice::ReadOnly)) cannotRead(resolved, f);
    const QByteArray head = f.peek(3);
    if (head.startsWith("\xEF\xBB\xBF") || head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        decoded_ = text::LineList::fromFile(path);
        count_ = decoded_->count();
        return;
    }
    for (int i : wanted) kept_[i];
    // One buffer for every reading: its pages stay mapped from one key press to the next.
    static std::vector<char> buffer(1 << 20);
    // CP932 trail bytes are never CR or LF, so the breaks are found in the bytes.
    QByteArray* current = kept_.count(0) ? &kept_[0] : nullptr;
    bool open = false;     // bytes of line count_ have been read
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
            if (current) current->append(b + start, i - start);
            ++count_;
            open = false;
            auto next = kept_.find(count_);
            current = next == kept_.end() ? nullptr : &next->second;
            const bool crLf = c == '\r' && i + 1 < n && b[i + 1] == '\n';
            if (crLf) ++i;
            afterCr = c == '\r' && !crLf && i + 1 == n;
            start = i + 1;
        }
        if (start < n) {
            if (current) current->append(b + start, n - start);
            open = true;
        }
    }
    if (f.error() != QFileDevice::NoError) cannotRead(resolved, f);
    if (open) ++count_;
}

QString WorkingCopy::line(int i) const {
    if (decoded_) return i < decoded_->count() ? (*decoded_)[i] : QString();
    const auto kept = kept_.find(i);
    return kept == kept_.end() || i >= count_ ? QString() : text::Cp932::decode(kept->second);
}

}  // namespace materials
