#pragma once

#include <cstdint>

#include "db/engine_calls.h"
#include "db/query.h"

namespace cover {

// What a select of the working database's lines read, kept for the next time the same query asks while
// nothing changed what a select on that database reads (db::dataGeneration of the database): the start-up
// and the calculations the cover's edits start ask again with only the shared database written, or
// nothing at all.
class KeptRead {
  public:
    bool holds(const db::Query& q) const {
        return query_ == &q && q.database() && database_ == q.database() &&
               generation_ == db::dataGeneration(*q.database());
    }
    // Right after the read (its open may have started the transaction).
    void keep(const db::Query& q) {
        query_ = &q;
        database_ = q.database();
        generation_ = database_ ? db::dataGeneration(*database_) : 0;
    }
    void forget() { query_ = nullptr; }

  private:
    const db::Query* query_ = nullptr;
    const db::Database* database_ = nullptr;
    uint64_t generation_ = 0;
};

}  // namespace cover
