#pragma once

#include <exception>
#include <optional>
#include <vector>

#include <QString>

#include "cover/cover_record.h"
#include "db/transaction.h"

namespace db {
class Query;
}

namespace store {

// The local copy of one registration on the working database: the working lines under the number, copied
// while the shared lines are stored, then the header, committed together once the shared store has
// committed; rolled back when it has not. A failure is kept, to be told after the registration's notice.
class LocalCopy {
  public:
    explicit LocalCopy(db::Query& q) : q_(q) {}
    LocalCopy(const LocalCopy&) = delete;
    LocalCopy& operator=(const LocalCopy&) = delete;
    ~LocalCopy() { abandon(); }

    // The number's old local lines replaced by every working line, each carrying the number.
    void begin(int number);
    // The number's local header replaced, and the whole copy committed.
    void finish(int number, const std::vector<cover::RecordValue>& header);
    // What begin() wrote is undone.
    void abandon();
    const QString& failure() const { return failure_; }

  private:
    void fail(const std::exception& e);

    db::Query& q_;
    std::optional<db::AtomicScope> scope_;
    QString failure_;
};

}  // namespace store
