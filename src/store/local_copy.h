#pragma once

#include <exception>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "cover/cover_record.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"

namespace store {

// The local copy of one registration on the working database, through a connection of its own: the
// working lines under the number, copied while the shared lines are stored (on a thread of its own if the
// caller likes: nothing else is touched), then the header, committed together once the shared store has
// committed; rolled back when it has not. A failure is kept, to be told after the registration's notice.
class LocalCopy {
  public:
    // The working database as `working` connects to it, with the transaction parameters given.
    LocalCopy(const db::Database& working, const QStringList& transactionParams);
    LocalCopy(const LocalCopy&) = delete;
    LocalCopy& operator=(const LocalCopy&) = delete;
    ~LocalCopy() { abandon(); }

    // The number's old local lines replaced by every working line, each carrying the number.
    void begin(int number);
    // The number's local header replaced, and the whole copy committed.
    void finish(int number, const std::vector<cover::RecordValue>& header);
    // What begin() wrote is undone.
    void abandon();
    // The text of the first failure; empty when there was none.
    QString failure() const;

  private:
    void fail();

    db::Database db_;
    db::Transaction tx_;
    db::Query q_;
    std::optional<db::AtomicScope> scope_;
    std::exception_ptr failure_;
};

}  // namespace store
