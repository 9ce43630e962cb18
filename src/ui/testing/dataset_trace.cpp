#include "ui/testing/dataset_trace.h"

#include "db/dataset.h"
#include "ui/trace.h"

namespace ui::testing {

void traceDataset(db::Dataset& ds, const QString& name) {
    auto watch = [&name](db::Dataset::Event& slot, const char* event) {
        db::Dataset::Event previous = slot;
        const QString entry = name + QLatin1Char('.') + QLatin1String(event);
        slot = [previous, entry](db::Dataset& d) {
            Trace::note(entry);
            if (previous) previous(d);
        };
    };
    watch(ds.beforeOpen, "beforeOpen");
    watch(ds.afterOpen, "afterOpen");
    watch(ds.beforeClose, "beforeClose");
    watch(ds.afterClose, "afterClose");
    watch(ds.beforeScroll, "beforeScroll");
    watch(ds.afterScroll, "afterScroll");
    watch(ds.beforeInsert, "beforeInsert");
    watch(ds.afterInsert, "afterInsert");
    watch(ds.onNewRecord, "onNewRecord");
    watch(ds.beforeEdit, "beforeEdit");
    watch(ds.afterEdit, "afterEdit");
    watch(ds.beforePost, "beforePost");
    watch(ds.afterPost, "afterPost");
    watch(ds.beforeCancel, "beforeCancel");
    watch(ds.afterCancel, "afterCancel");
    watch(ds.beforeDelete, "beforeDelete");
    watch(ds.afterDelete, "afterDelete");
}

}  // namespace ui::testing
