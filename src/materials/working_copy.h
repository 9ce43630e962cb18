#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QByteArray>
#include <QString>

#include "os/line_list.h"

namespace materials {

// The working copy "mitu_con.txt" as the header reading and the preview read it: the number of lines and
// the few lines asked for, read through one reused buffer without keeping or decoding the rest, so a key
// press on a large file costs one pass over its bytes. The lines are those text::LineList gives (CR LF, LF
// or CR; CP932, or UTF-8 and UTF-16 after a byte-order mark); a file that cannot be read throws as LineList
// does.
class WorkingCopy {
  public:
    WorkingCopy(const QString& path, std::initializer_list<int> wanted);
    int count() const { return count_; }
    // One of the lines asked for; empty for another.
    QString line(int i) const;
    // Each line numbered from `first` up to before `end`, decoded, in order, one at a time: the run reads a
    // working copy of any size holding one line.
    static void forEachLine(const QString& path, int first, int end,
                            const std::function<void(int, const QString&)>& line);

  private:
    int count_ = 0;
    std::map<int, QByteArray> kept_;
    std::optional<text::LineList> decoded_;  // a file with a byte-order mark, decoded whole
};

}  // namespace materials
