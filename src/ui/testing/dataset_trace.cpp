#include "ui/testing/dataset_trace.h"

#include "db/dataset_events.h"
#include "ui/trace.h"

namespace ui::testing {

void traceDataset(db::Dataset& ds, const QString& name) {
    db::forEachEvent(ds, [&name](db::Dataset::Event& slot, const char* event) {
        db::Dataset::Event previous = slot;
        const QString entry = name + QLatin1Char('.') + QLatin1String(event);
        slot = [previous, entry](db::Dataset& d) {
            Trace::note(entry);
            if (previous) previous(d);
        };
    });
}

}  // namespace ui::testing
