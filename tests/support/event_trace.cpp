#include "support/event_trace.h"

#include "db/dataset_events.h"

namespace testsupport {

EventTrace::EventTrace(db::Dataset& ds) {
    db::forEachEvent(ds, [this](db::Dataset::Event& e, const char* name) {
        db::Dataset::Event previous = e;
        e = [this, name, previous](db::Dataset& d) {
            names_ << QString::fromLatin1(name);
            if (previous) previous(d);
        };
    });
}

}  // namespace testsupport
