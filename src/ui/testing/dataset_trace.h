#pragma once

#include <QString>

namespace db {
class Dataset;
}

namespace ui::testing {

// Adds a dataset's events to the current ui::Trace as "name.event" (beforeScroll, afterScroll, onNewRecord,
// ...), in their order among the controls' events. Handlers already set keep running after the entry; a
// handler set later replaces the tracing one.
void traceDataset(db::Dataset& ds, const QString& name);

}  // namespace ui::testing
