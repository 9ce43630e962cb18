#pragma once

#include <QString>
#include <QStringList>

#include "db/dataset.h"

namespace testsupport {

// Records the names of a dataset's events in the order they fire.
class EventTrace {
  public:
    explicit EventTrace(db::Dataset& ds);
    QString text() const { return names_.join(' '); }
    void clear() { names_.clear(); }
    // Adds a marker (say, from inside a handler).
    void mark(const QString& what) { names_ << what; }

  private:
    QStringList names_;
};

}  // namespace testsupport
