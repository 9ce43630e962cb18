#pragma once

#include <optional>
#include <sys/types.h>

#include <QByteArray>
#include <QString>

namespace os {

// Writes a file whole or not at all: the bytes go to a temporary file in the target's folder, which
// commit() renames over the target. Without commit() the temporary file is removed and the target is left
// as it was. Errors throw std::runtime_error naming the target.
class AtomicFile {
  public:
    // mode: the new file's permissions; by default those of the file it replaces, else 0666 less the umask.
    explicit AtomicFile(const QString& target, std::optional<mode_t> mode = {});
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(const char* data, qsizetype size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void commit();

  private:
    [[noreturn]] void fail(int err);

    QByteArray target_;
    QByteArray temp_;
    int fd_ = -1;
    mode_t mode_ = 0;
};

// Moves a finished file made beside `target` (a database built by the engine or a tool) over it in one step.
// False when it cannot; the finished file is then removed and the target left as it was.
bool replaceFile(const QString& finished, const QString& target);

// The permissions a file replacing `target` gets: the target's own, else 0666 less the umask.
mode_t replacementMode(const QString& target);

// The permissions of the work files that hold estimate data (its lines, its cover) in the local folder: those
// the engine gives the databases, whatever the umask, so they are open to whoever may open the databases.
inline constexpr mode_t kEstimateDataMode = 0660;

}  // namespace os
