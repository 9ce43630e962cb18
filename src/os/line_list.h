#pragma once

#include <initializer_list>
#include <optional>
#include <sys/types.h>

#include <QString>
#include <QStringList>

namespace text {

// Whole files of lines. Names are resolved like every file name of the program (os::Path::resolve).
class LineList {
  public:
    LineList() = default;
    LineList(std::initializer_list<QString> lines) : lines_(lines) {}
    explicit LineList(QStringList lines) : lines_(std::move(lines)) {}

    // Replaces the lines with the file's. A UTF-8 or UTF-16 byte-order mark selects that encoding (and the
    // text is mapped to the Windows forms), otherwise CP932. Lines end at CR LF, LF or CR. A missing or
    // unreadable file throws std::runtime_error and leaves the lines as they were.
    void load(const QString& path);
    static LineList fromFile(const QString& path);

    // Writes every line in CP932 with CR LF after each, no byte-order mark, replacing the file whole (with
    // the mode given, else as os::AtomicFile gives it). A character CP932 cannot hold throws before anything
    // is written.
    void save(const QString& path, std::optional<mode_t> mode = {}) const;

    // Undecodable CP932 bytes met by the last load (each became U+FFFD).
    int badBytes() const { return badBytes_; }
    // False when the file of the last load ended inside its last line, without a line end after it (a file
    // cut short); an empty file counts as ended.
    bool lastLineEnded() const { return lastLineEnded_; }
    // What the last load found wrong with the text of a file without a byte-order mark, read as CP932:
    // - NotCp932: bytes that do not decode, or well-formed UTF-8 with characters of three bytes or more
    //   (Japanese saved as UTF-8 without a mark, whose bytes may also pass for other CP932 characters);
    // - Utf16WithoutMark: UTF-16 text without its mark (a zero byte in every second place of a large part of
    //   the file, ASCII characters and line ends in UTF-16);
    // - CutInCharacter: CP932 text whose last byte is the first half of a two-byte character, the file cut
    //   there.
    enum class Fault { None, NotCp932, Utf16WithoutMark, CutInCharacter };
    Fault fault() const { return fault_; }
    // The file holds no CP932 text (NotCp932 or Utf16WithoutMark).
    bool notCp932() const { return fault_ == Fault::NotCp932 || fault_ == Fault::Utf16WithoutMark; }

    QStringList& lines() { return lines_; }
    const QStringList& lines() const { return lines_; }
    int count() const { return static_cast<int>(lines_.size()); }
    QString& operator[](int i) { return lines_[i]; }
    const QString& operator[](int i) const { return lines_[i]; }
    void append(const QString& line) { lines_.append(line); }
    void clear() { lines_.clear(); }

  private:
    QStringList lines_;
    int badBytes_ = 0;
    bool lastLineEnded_ = true;
    Fault fault_ = Fault::None;
};

}  // namespace text
